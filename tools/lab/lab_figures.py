"""What the runs add up to: per-run milestones (summary.csv) and the
figures the report compares."""

import csv

import numpy as np

from lab_runs import TIMELINE_COLUMNS

MILESTONE_LEVELS = (1, 5, 10)
# Game overs are counted over a new player's first ten minutes.
EARLY_SECONDS = 600.0

SUMMARY_COLUMNS = (["tuning", "seed"] + TIMELINE_COLUMNS
                   + [f"level_{level}_at" for level in MILESTONE_LEVELS] + ["game_overs_first_10_minutes"])


def level_reached_at(rows, level):
    """The seconds text of the first row at `level` or above, or '' when never."""
    column = TIMELINE_COLUMNS.index("level")
    for row in rows:
        if int(row[column]) >= level:
            return row[0]
    return ""


def early_game_overs(rows):
    """Game overs by the row at ten minutes (the last row of a shorter run)."""
    column = TIMELINE_COLUMNS.index("game_overs")
    count = "0"
    for row in rows:
        # The rows' seconds are printed to 1/100 s.
        if float(row[0]) <= EARLY_SECONDS + 0.005:
            count = row[column]
    return count


def summary_rows(options, results):
    for tuning in options.tunings:
        for seed in options.seeds:
            rows = results[(tuning.name, seed)]
            yield ([tuning.name, seed] + rows[-1] + [level_reached_at(rows, level) for level in MILESTONE_LEVELS]
                   + [early_game_overs(rows)])


def write_summary(path, options, results):
    with open(path, "w", newline="") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(SUMMARY_COLUMNS)
        out.writerows(summary_rows(options, results))


class TuningRuns:
    """One tuning's runs as arrays: runs x minutes for every timeline column."""

    def __init__(self, tuning, seeds, results):
        self.tuning = tuning
        timelines = [results[(tuning.name, seed)] for seed in seeds]
        length = min(len(rows) for rows in timelines)
        self.columns = {}
        for index, name in enumerate(TIMELINE_COLUMNS):
            self.columns[name] = np.array([[float(row[index]) for row in rows[:length]] for rows in timelines])
        self.minutes = self.columns["seconds"][0] / 60.0
        self.summaries = [list(summary) for summary in
                          summary_rows(_OneTuning(tuning, seeds), results)]

    def __getitem__(self, name):
        return self.columns[name]

    def runs(self):
        return self.columns["seconds"].shape[0]

    def milestone(self, level):
        """Seconds to `level` of the runs that reached it."""
        column = SUMMARY_COLUMNS.index(f"level_{level}_at")
        return np.array([float(s[column]) for s in self.summaries if s[column] != ""])

    def early_game_overs(self):
        column = SUMMARY_COLUMNS.index("game_overs_first_10_minutes")
        return np.array([float(s[column]) for s in self.summaries])


class _OneTuning:
    def __init__(self, tuning, seeds):
        self.tunings = [tuning]
        self.seeds = seeds


def differences(runs):
    """The table of the report: (what, [value per tuning], difference or None)."""
    table = []
    for level in MILESTONE_LEVELS:
        values, medians = [], []
        for tuning in runs:
            reached = tuning.milestone(level)
            if len(reached):
                median = float(np.median(reached))
                medians.append(median)
                values.append(f"{median / 60:.1f} min (mean {float(np.mean(reached)) / 60:.2f}; "
                              f"{len(reached)} of {tuning.runs()} runs)")
            else:
                medians.append(None)
                values.append(f"not reached (0 of {tuning.runs()} runs)")
        diff = None
        if len(runs) == 2 and None not in medians:
            diff = f"{(medians[1] - medians[0]) / 60:+.1f} min"
        table.append((f"time to level {level} (median)", values, diff))
    means = [float(np.mean(t.early_game_overs())) for t in runs]
    values = [f"{mean:.2f} (median {float(np.median(t.early_game_overs())):g})" for mean, t in zip(means, runs)]
    diff = f"{means[1] - means[0]:+.2f}" if len(runs) == 2 else None
    table.append(("game overs in the first 10 minutes (mean)", values, diff))
    return table
