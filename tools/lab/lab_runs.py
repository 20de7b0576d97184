"""Plays the runs: one headless game process per seed and tuning, many at once."""

import concurrent.futures
import csv
import os
import subprocess
import sys
import tempfile

# The timeline the game writes with --timeline: one row per minute of play.
TIMELINE_COLUMNS = [
    "seconds", "game_clock", "level", "money", "waves", "blocks_destroyed", "blocks_at_bottom", "game_overs",
    "upgrades_bought", "quests_collected", "interstitials_shown", "rewarded_videos_completed",
]


class RunError(Exception):
    """A game process failed; the message names the run and what the game said."""


def game_command(game, tuning, seed, seconds, timeline):
    return [game, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
            *tuning.game_arguments(), "--timeline", timeline]


def read_timeline(path):
    """The rows of a timeline file as lists of the game's own texts."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != TIMELINE_COLUMNS:
        raise RunError(f"{path} does not start with the timeline header")
    return rows[1:]


def check_tuning(game, tuning):
    """Starts the game once for no time at all, so that a bad setting or
    content folder is named once, before a hundred runs fail on it."""
    with tempfile.TemporaryDirectory(prefix="cannonfall-lab-") as scratch:
        command = game_command(game, tuning, 1, 0, os.path.join(scratch, "check.csv"))
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        said = result.stderr.strip().splitlines()
        raise RunError(f"the game refused tuning {tuning.name} ({tuning.describe()}): "
                       + (said[0] if said else f"exit status {result.returncode}"))


class Progress:
    """A bar on a terminal; a line every tenth of the way otherwise."""

    def __init__(self, total, stream=sys.stderr):
        self.total = total
        self.done = 0
        self.stream = stream
        self.tty = stream.isatty()
        self.shown_tenths = -1

    def step(self):
        self.done += 1
        if self.tty:
            width = 40
            filled = width * self.done // self.total
            self.stream.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total} runs")
            if self.done == self.total:
                self.stream.write("\n")
        else:
            tenths = 10 * self.done // self.total
            if tenths != self.shown_tenths:
                self.shown_tenths = tenths
                self.stream.write(f"{self.done}/{self.total} runs\n")
        self.stream.flush()


def play_all(options, progress=None):
    """Every (tuning, seed) run; returns {(tuning name, seed): timeline rows}."""
    for tuning in options.tunings:
        check_tuning(options.game, tuning)
    jobs = [(tuning, seed) for tuning in options.tunings for seed in options.seeds]
    progress = progress or Progress(len(jobs))
    results = {}
    with tempfile.TemporaryDirectory(prefix="cannonfall-lab-") as scratch:
        def play(job):
            tuning, seed = job
            timeline = os.path.join(scratch, f"{tuning.name}-{seed}.csv")
            command = game_command(options.game, tuning, seed, options.seconds, timeline)
            result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if result.returncode != 0:
                raise RunError(f"seed {seed} of tuning {tuning.name} failed with exit status "
                               f"{result.returncode}: {result.stderr.strip()}")
            return job, read_timeline(timeline)

        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            futures = [pool.submit(play, job) for job in jobs]
            try:
                for future in concurrent.futures.as_completed(futures):
                    (tuning, seed), rows = future.result()
                    results[(tuning.name, seed)] = rows
                    progress.step()
            except BaseException:
                for future in futures:
                    future.cancel()
                raise
    return results


def write_runs(path, options, results):
    """runs.csv: every run's timeline, tuning by tuning, seed by seed."""
    with open(path, "w", newline="") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["tuning", "seed"] + TIMELINE_COLUMNS)
        for tuning in options.tunings:
            for seed in options.seeds:
                for row in results[(tuning.name, seed)]:
                    out.writerow([tuning.name, seed] + row)
