"""The lab's command line: what to play, how often, and against what."""

import argparse
import os
import re

# The game refuses longer runs, and a lab run this long is surely a typo.
MAX_SECONDS = 1_000_000
# Seeds are the game's unsigned 32-bit random seeds.
MAX_SEED = 2**32 - 1
BOTS = ("novice", "expert")


class OptionError(Exception):
    """A bad option; the message names it."""


class Tuning:
    """One way to play: the bot and what the game is started with."""

    def __init__(self, name, bot, settings, content):
        self.name = name
        self.bot = bot
        self.settings = list(settings)
        self.content = content

    def game_arguments(self):
        args = ["--bot", self.bot]
        for setting in self.settings:
            args += ["--set", setting]
        if self.content:
            args += ["--content", self.content]
        return args

    def describe(self):
        parts = [self.bot + " bot"]
        parts += self.settings
        if self.content:
            parts.append("content " + self.content)
        return ", ".join(parts)


def parse_seeds(text):
    """'1-100', '7' or '1-10,20,30-32' into a sorted list without repeats."""
    seeds = set()
    for part in text.split(","):
        match = re.fullmatch(r"(\d+)(?:-(\d+))?", part.strip())
        if not match:
            raise OptionError(f"--seeds needs FIRST-LAST or N (comma-separated), not '{text}'")
        first = int(match.group(1))
        last = int(match.group(2)) if match.group(2) is not None else first
        if last < first:
            raise OptionError(f"--seeds range '{part}' ends before it starts")
        if last > MAX_SEED:
            raise OptionError(f"--seeds '{part}' goes past the largest seed {MAX_SEED}")
        seeds.update(range(first, last + 1))
    return sorted(seeds)


def parse_seconds(text):
    try:
        seconds = float(text)
    except ValueError:
        seconds = -1
    if not (0 < seconds <= MAX_SECONDS):
        raise OptionError(f"--seconds needs a number of seconds above 0 and up to {MAX_SECONDS}, not '{text}'")
    return text


def check_setting(text, option):
    if "=" not in text or text.startswith("="):
        raise OptionError(f"{option} needs KEY=VALUE, not '{text}'")
    return text


def check_content(path, option):
    if not os.path.isdir(path):
        raise OptionError(f"{option} '{path}' is not a folder")
    return os.path.abspath(path)


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        raise OptionError(message)


def _parser():
    p = _Parser(prog="cannonfall-lab", add_help=True,
                description="Plays many headless games and draws what a tuning does to a player's first hour.")
    p.add_argument("--seeds", required=True, help="FIRST-LAST, N, or a comma-separated list of them")
    p.add_argument("--seconds", required=True, help="seconds of play per run")
    p.add_argument("--bot", default="expert", help="novice or expert (default expert)")
    p.add_argument("--set", dest="settings", action="append", default=[], metavar="KEY=VALUE",
                   help="a setting for every run (repeatable)")
    p.add_argument("--content", help="a folder of content files to play instead of assets/")
    p.add_argument("--against-set", dest="against_settings", action="append", default=[], metavar="KEY=VALUE",
                   help="the second tuning: these settings on top of the first's (repeatable)")
    p.add_argument("--against-content", help="the second tuning: this content folder")
    p.add_argument("--against-bot", help="the second tuning: this bot")
    p.add_argument("--out", required=True, help="the folder for runs.csv, summary.csv and report.html")
    p.add_argument("--jobs", default=str(os.cpu_count() or 1), help="game processes at once (default: all cores)")
    p.add_argument("--game", help="the cannonfall executable (default $CANNONFALL_GAME, else build/release/cannonfall)")
    return p


class Options:
    def __init__(self, args):
        self.seeds = parse_seeds(args.seeds)
        self.seconds = parse_seconds(args.seconds)
        for bot, option in ((args.bot, "--bot"), (args.against_bot, "--against-bot")):
            if bot is not None and bot not in BOTS:
                raise OptionError(f"{option} needs novice or expert, not '{bot}'")
        settings = [check_setting(s, "--set") for s in args.settings]
        content = check_content(args.content, "--content") if args.content else None
        self.tunings = [Tuning("A", args.bot, settings, content)]
        against = [check_setting(s, "--against-set") for s in args.against_settings]
        if against and args.against_content:
            raise OptionError("use --against-set or --against-content, not both")
        if against or args.against_content or args.against_bot:
            other_content = check_content(args.against_content, "--against-content") if args.against_content else content
            self.tunings.append(Tuning("B", args.against_bot or args.bot, settings + against, other_content))
        if not re.fullmatch(r"[1-9]\d*", args.jobs) or int(args.jobs) > 1024:
            raise OptionError(f"--jobs needs a whole number from 1 to 1024, not '{args.jobs}'")
        self.jobs = int(args.jobs)
        if not args.out:
            raise OptionError("--out needs a folder, not ''")
        if os.path.exists(args.out) and not os.path.isdir(args.out):
            raise OptionError(f"--out '{args.out}' is not a folder")
        self.out = args.out
        self.game = find_game(args.game)


def find_game(given):
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "build", "release", "cannonfall")
    path = given or os.environ.get("CANNONFALL_GAME") or default
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        if given:
            raise OptionError(f"--game '{given}' is not an executable")
        raise OptionError(f"there is no game at {os.path.normpath(path)}: build it with ./play or pass --game")
    return os.path.abspath(path)


def parse(argv):
    """The options, or OptionError naming the first bad one."""
    return Options(_parser().parse_args(argv))
