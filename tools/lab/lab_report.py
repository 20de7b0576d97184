"""report.html: one self-contained page of plots, PNGs embedded as data URIs."""

import base64
import html
import io

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from lab_figures import differences  # noqa: E402

# One colour per tuning, told apart in print and by the colour-blind.
COLOURS = ("#1f77b4", "#d95f02")
LEVEL_STYLES = ("-", "--", ":", "-.", (0, (5, 1)), (0, (1, 3)))


def _png(figure):
    buffer = io.BytesIO()
    figure.savefig(buffer, format="png", dpi=96, metadata={"Software": None})
    plt.close(figure)
    return "data:image/png;base64," + base64.b64encode(buffer.getvalue()).decode("ascii")


def _axes(title, ylabel, xlabel="minutes of play"):
    figure, axes = plt.subplots(figsize=(7, 3.6), layout="constrained")
    axes.set_title(title)
    axes.set_xlabel(xlabel)
    axes.set_ylabel(ylabel)
    axes.grid(True, alpha=0.3)
    return figure, axes


def _band(axes, runs, column, log=False):
    for colour, tuning in zip(COLOURS, runs):
        values = tuning[column]
        low, median, high = np.percentile(values, [10, 50, 90], axis=0)
        if log:
            # Zero money has no place on a log axis.
            low, median, high = (np.maximum(v, 1) for v in (low, median, high))
        axes.fill_between(tuning.minutes, low, high, color=colour, alpha=0.2, linewidth=0)
        axes.plot(tuning.minutes, median, color=colour, label=f"{tuning.tuning.name}: median, 10-90 % band")
    if log:
        axes.set_yscale("log")
    axes.legend(loc="upper left", fontsize="small")


def level_over_time(runs):
    figure, axes = _axes("Level over time", "level")
    _band(axes, runs, "level")
    return figure


def share_reaching_levels(runs):
    figure, axes = _axes("Share of runs that reached each level", "share of runs (%)")
    top = int(max(t["level"].max() for t in runs))
    levels = [level for level in (1, 2, 3, 5, 10, 15, 20, 30, 40, 50) if level <= max(top, 1)][:len(LEVEL_STYLES)]
    for colour, tuning in zip(COLOURS, runs):
        for style, level in zip(LEVEL_STYLES, levels):
            share = 100.0 * (tuning["level"] >= level).mean(axis=0)
            axes.plot(tuning.minutes, share, color=colour, linestyle=style,
                      label=f"{tuning.tuning.name}: level {level}")
    axes.set_ylim(-2, 102)
    axes.legend(loc="lower right", fontsize="x-small", ncol=len(runs))
    return figure


def game_overs_per_ten_minutes(runs):
    figure, axes = _axes("Game overs per ten minutes", "game overs per run (mean)", "ten minutes of play")
    width = 0.8 / len(runs)
    for index, (colour, tuning) in enumerate(zip(COLOURS, runs)):
        seconds = tuning["seconds"][0]
        overs = tuning["game_overs"]
        edges = np.arange(600.0, seconds[-1] + 600.0, 600.0)
        previous = np.zeros(tuning.runs())
        means, labels = [], []
        for start, edge in enumerate(edges):
            # The last row of the ten minutes (or of the run).
            at = np.searchsorted(seconds, min(edge, seconds[-1]) + 0.005) - 1
            current = overs[:, at]
            means.append(float((current - previous).mean()))
            previous = current
            labels.append(f"{start * 10}-{start * 10 + 10}")
        x = np.arange(len(means))
        axes.bar(x + (index - (len(runs) - 1) / 2) * width, means, width, color=colour, label=tuning.tuning.name)
        axes.set_xticks(x, labels)
    axes.legend(loc="upper right", fontsize="small")
    return figure


def money_over_time(runs):
    figure, axes = _axes("Money over time", "money (log scale)")
    _band(axes, runs, "money", log=True)
    return figure


def upgrades_and_quests(runs):
    figure, axes = _axes("Upgrades bought and quests collected", "count (median of runs)")
    for colour, tuning in zip(COLOURS, runs):
        for column, style, what in (("upgrades_bought", "-", "upgrades"), ("quests_collected", "--", "quests")):
            axes.plot(tuning.minutes, np.median(tuning[column], axis=0), color=colour, linestyle=style,
                      label=f"{tuning.tuning.name}: {what}")
    axes.legend(loc="upper left", fontsize="small")
    return figure


def ads_per_hour(runs):
    figure, axes = _axes("Ads per hour of play", "per hour (mean of runs)", "")
    width = 0.8 / len(runs)
    kinds = (("interstitials_shown", "interstitials"), ("rewarded_videos_completed", "rewarded videos"))
    x = np.arange(len(kinds))
    for index, (colour, tuning) in enumerate(zip(COLOURS, runs)):
        hours = tuning["seconds"][:, -1] / 3600.0
        rates = [float((tuning[column][:, -1] / hours).mean()) for column, _ in kinds]
        bars = axes.bar(x + (index - (len(runs) - 1) / 2) * width, rates, width, color=colour,
                        label=tuning.tuning.name)
        axes.bar_label(bars, fmt="%.1f", fontsize="small")
    axes.set_xticks(x, [label for _, label in kinds])
    axes.margins(y=0.15)
    axes.legend(loc="best", fontsize="small")
    return figure


PLOTS = (level_over_time, share_reaching_levels, game_overs_per_ten_minutes, money_over_time,
         upgrades_and_quests, ads_per_hour)

_STYLE = """
body { font-family: sans-serif; margin: 2em auto; max-width: 1400px; color: #222; }
h1 { font-size: 1.5em; }
.tunings span { display: inline-block; width: 1em; height: 1em; vertical-align: middle; margin-right: .4em; }
table { border-collapse: collapse; margin: 1em 0; }
td, th { border: 1px solid #ccc; padding: .3em .7em; text-align: left; }
.plots { display: grid; grid-template-columns: repeat(auto-fill, minmax(640px, 1fr)); gap: 1em; }
.plots img { width: 100%; }
"""

# Marks the page once every plot has been decoded, for whoever opens it
# without eyes (a headless browser).
_LOADED_SCRIPT = """
window.addEventListener("load", function () {
  var images = Array.prototype.slice.call(document.querySelectorAll(".plots img"));
  var loaded = images.filter(function (i) { return i.complete && i.naturalWidth > 0; }).length;
  document.body.setAttribute("data-plots-loaded", loaded + " of " + images.length);
});
"""


def write_report(path, options, runs):
    e = html.escape
    seeds = options.seeds
    seed_text = f"{seeds[0]}-{seeds[-1]}" if seeds == list(range(seeds[0], seeds[-1] + 1)) else ",".join(map(str, seeds))
    lines = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
             "<title>Cannonfall balance lab</title>", f"<style>{_STYLE}</style>",
             f"<script>{_LOADED_SCRIPT}</script></head><body>",
             "<h1>Cannonfall balance lab</h1>",
             f"<p>{len(seeds)} seeds ({e(seed_text)}), {e(options.seconds)} s of play each.</p>",
             '<p class="tunings">']
    for colour, tuning in zip(COLOURS, runs):
        lines.append(f'<span style="background:{colour}"></span><b>{e(tuning.tuning.name)}</b>: '
                     f"{e(tuning.tuning.describe())}<br>")
    lines.append("</p><table><tr><th></th>")
    lines += [f"<th>{e(t.tuning.name)}</th>" for t in runs]
    if len(runs) == 2:
        lines.append(f"<th>{e(runs[1].tuning.name)} - {e(runs[0].tuning.name)}</th>")
    lines.append("</tr>")
    for what, values, diff in differences(runs):
        cells = "".join(f"<td>{e(v)}</td>" for v in values)
        if len(runs) == 2:
            cells += f"<td>{e(diff or '-')}</td>"
        lines.append(f"<tr><th>{e(what)}</th>{cells}</tr>")
    lines.append("</table><p>Levels are read once a minute: a time to a level is the minute by which it was "
                 "reached.</p>")
    lines.append('<div class="plots">')
    for plot in PLOTS:
        title = plot.__name__.replace("_", " ")
        lines.append(f'<img alt="{e(title)}" src="{_png(plot(runs))}">')
    lines.append("</div></body></html>")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
