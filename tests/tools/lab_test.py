"""The balance lab against the real game: its runs are the game's own
timelines, the same inputs give the same files byte for byte, bad options
are refused with a message naming them, and the report opens in Chromium
with every plot loaded.

Needs CANNONFALL_GAME (the game executable); the build's test runner sets it."""

import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "lab"))

import lab_figures  # noqa: E402

LAB = os.path.join(SOURCE, "tools", "lab", "cannonfall-lab")
GAME = os.environ.get("CANNONFALL_GAME", "")
# Short runs: two minutes and a bit, so there is a last row of its own.
RUN = ["--seeds", "2-4", "--seconds", "130", "--bot", "novice", "--jobs", "3"]
AGAINST = ["--against-set", "headlessConsent=false"]


def lab(args, out):
    return subprocess.run([LAB, *args, "--out", out, "--game", GAME], capture_output=True, text=True)


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.reader(f))


class LabRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="cannonfall-lab-test-")
        cls.first = os.path.join(cls.scratch, "first")
        cls.result = lab(RUN + AGAINST, cls.first)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)

    def test_runs_are_the_games_own_timelines(self):
        rows = read_csv(os.path.join(self.first, "runs.csv"))
        self.assertEqual(rows[0][:2], ["tuning", "seed"])
        # Tuning A is the novice; B the novice with the other setting.
        cases = [("A", 2, []), ("B", 3, ["--set", "headlessConsent=false"])]
        for tuning, seed, extra in cases:
            with self.subTest(tuning=tuning, seed=seed):
                timeline = os.path.join(self.scratch, f"single-{tuning}-{seed}.csv")
                game = subprocess.run([GAME, "--headless", "--autoplay", "--seconds", "130", "--seed", str(seed),
                                       "--bot", "novice", *extra, "--timeline", timeline],
                                      capture_output=True, text=True)
                self.assertEqual(game.returncode, 0, game.stderr)
                single = read_csv(timeline)
                from_lab = [row[2:] for row in rows[1:] if row[0] == tuning and row[1] == str(seed)]
                self.assertEqual(from_lab, single[1:])
                self.assertEqual([row[0] for row in from_lab], ["60.00", "120.00", "130.00"])

    def test_the_same_inputs_give_the_same_files(self):
        second = os.path.join(self.scratch, "second")
        result = lab(RUN + AGAINST + ["--jobs", "2"], second)
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("runs.csv", "summary.csv"):
            with self.subTest(name=name):
                with open(os.path.join(self.first, name), "rb") as a, open(os.path.join(second, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_summary_has_a_row_per_run_ending_as_its_timeline(self):
        runs = read_csv(os.path.join(self.first, "runs.csv"))
        summary = read_csv(os.path.join(self.first, "summary.csv"))
        self.assertEqual(summary[0], lab_figures.SUMMARY_COLUMNS)
        self.assertEqual([row[:2] for row in summary[1:]], [[t, str(s)] for t in "AB" for s in (2, 3, 4)])
        width = len(runs[0])
        for row in summary[1:]:
            last = [r for r in runs if r[:2] == row[:2]][-1]
            self.assertEqual(row[:width], last)

    def test_the_report_opens_with_every_plot_loaded(self):
        report = os.path.join(self.first, "report.html")
        with open(report) as f:
            page = f.read()
        # Self-contained: every picture is in the page.
        sources = re.findall(r'src="([^"]*)"', page)
        self.assertEqual(len(sources), 6)
        self.assertTrue(all(s.startswith("data:image/png;base64,") for s in sources))
        self.assertNotIn("http", page)
        # Both tunings are named, and the table compares them.
        self.assertIn("novice bot, headlessConsent=false", page)
        self.assertIn("<th>B - A</th>", page)
        self.assertIn("game overs in the first 10 minutes", page)

        profile = tempfile.mkdtemp(prefix="cannonfall-lab-chromium-")
        try:
            command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       f"--user-data-dir={profile}", "--virtual-time-budget=10000", "--dump-dom",
                       "file://" + report]
            if os.geteuid() == 0:
                command.insert(1, "--no-sandbox")
            shown = subprocess.run(command, capture_output=True, text=True, timeout=120)
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn('data-plots-loaded="6 of 6"', shown.stdout)


class LabRefusals(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="cannonfall-lab-test-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def test_bad_options_are_refused_naming_them(self):
        broken = os.path.join(self.scratch, "broken")
        shutil.copytree(os.path.join(SOURCE, "assets"), broken)
        with open(os.path.join(broken, "blocks.json"), "w") as f:
            f.write('{ "blocks": [] }')
        missing = os.path.join(self.scratch, "missing")
        base = ["--seeds", "1-2", "--seconds", "10"]
        cases = [
            (["--seeds", "5-1", "--seconds", "10"], "--seeds range '5-1' ends before it starts"),
            (["--seeds", "one", "--seconds", "10"], "--seeds needs FIRST-LAST or N (comma-separated), not 'one'"),
            (["--seeds", "1-99999999999", "--seconds", "10"], "--seeds '1-99999999999' goes past the largest seed"),
            (["--seeds", "1-2", "--seconds", "0"], "--seconds needs a number of seconds above 0"),
            (["--seeds", "1-2", "--seconds", "soon"], "not 'soon'"),
            (base + ["--bot", "pro"], "--bot needs novice or expert, not 'pro'"),
            (base + ["--jobs", "0"], "--jobs needs a whole number from 1 to 1024, not '0'"),
            (base + ["--set", "noEquals"], "--set needs KEY=VALUE, not 'noEquals'"),
            (base + ["--against-set", "=1"], "--against-set needs KEY=VALUE, not '=1'"),
            (base + ["--content", missing], f"--content '{missing}' is not a folder"),
            (base + ["--against-content", missing], f"--against-content '{missing}' is not a folder"),
            (base + ["--against-set", "a=1", "--against-content", broken], "not both"),
            (base + ["--frobnicate"], "unrecognized arguments: --frobnicate"),
            (base + ["--set", "noSuchSetting=1"], 'there is no setting "noSuchSetting"'),
            (base + ["--against-content", broken], f"the content folder {broken}: blocks.json"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                out = os.path.join(self.scratch, "out")
                result = lab(args, out)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertTrue(result.stderr.startswith("cannonfall-lab: "), result.stderr)
                self.assertIn(message, result.stderr)
                # Nothing written for a refused run.
                self.assertFalse(os.path.exists(out))

    def test_a_missing_game_is_named(self):
        result = subprocess.run([LAB, "--seeds", "1", "--seconds", "10", "--out", self.scratch,
                                 "--game", os.path.join(self.scratch, "nothing")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--game '" + os.path.join(self.scratch, "nothing") + "' is not an executable", result.stderr)


class Milestones(unittest.TestCase):
    @staticmethod
    def rows(levels, overs, step=60):
        return [[f"{(i + 1) * step:.2f}", "0", str(level), "0", "0", "0", "0", str(over), "0", "0", "0", "0"]
                for i, (level, over) in enumerate(zip(levels, overs))]

    def test_levels_reached_and_early_game_overs(self):
        # Twelve minutes: level 1 in minute 3, level 5 never; game overs
        # through minute 10 count, the eleventh's do not.
        rows = self.rows([0, 0, 1, 1, 2, 3, 3, 3, 4, 4, 4, 4], [0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 6, 7])
        self.assertEqual(lab_figures.level_reached_at(rows, 1), "180.00")
        self.assertEqual(lab_figures.level_reached_at(rows, 3), "360.00")
        self.assertEqual(lab_figures.level_reached_at(rows, 5), "")
        self.assertEqual(lab_figures.early_game_overs(rows), "4")
        # A run shorter than ten minutes counts all of its game overs.
        self.assertEqual(lab_figures.early_game_overs(self.rows([0, 0], [1, 3])), "3")


if __name__ == "__main__":
    unittest.main()
