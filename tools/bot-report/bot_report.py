#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plays every level with the playtesting bot and reports how it fares.

Two modes. The floor (the default): each level's first try from a fresh store, no shopping.
The campaign (--campaign): each seed plays a whole campaign as a player would, from the menu with a
fresh store to the end of the last level, shopping between levels (see campaign.py).

Each run starts from a fresh data dir with the stored level set to the level under test, lets the
bot play it headless with one seed, and reads the first outcome of that level from analytics.jsonl:
won or lost, the fight's length (start to outcome) and the coin balance then, which in a fresh
store is the coins that level paid. Runs go to several processes at once.

Prints a markdown table of win rate, mean duration and mean coins per level (and writes it with
--table), and draws the same figures as a PNG with --plot (needs matplotlib).

  tools/bot-report/bot_report.py --build build --levels 1-56 --seeds 8 --jobs 4 \
      --table docs/bot-report.md --plot docs/bot-report.png
  tools/bot-report/bot_report.py --campaign --seeds 8 --jobs 4 \
      --table docs/campaign-report.md --plot docs/campaign-report.png
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

FPS = 30
ROOT = pathlib.Path(__file__).resolve().parents[2]


def parse_range(text):
    levels = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        levels.extend(range(int(first), int(last or first) + 1))
    return levels


def first_outcome(analytics, level):
    """(won, seconds, coins) of the level's first try, or None when it did not end in time."""
    name = f"level {level}"
    start = None
    for line in analytics.splitlines():
        event = json.loads(line)
        if event.get("event") != "progression":
            continue
        if event["status"] == "start" and event["progression"] == name and start is None:
            start = event["frame"]
        elif start is not None and event["status"] in ("complete", "fail"):
            # A win names the next level, a loss the one played.
            won = event["status"] == "complete"
            return won, (event["frame"] - start) / FPS, event.get("score", 0)
    return None


def run_one(build, level, seed, frames, content):
    with tempfile.TemporaryDirectory(prefix="bot-report-") as data:
        subprocess.run([str(build / "arrowguard-prefs"), "set", "activityplay", str(level - 1), "--int",
                        "--data-dir", data], check=True, cwd=ROOT, stdout=subprocess.DEVNULL)
        subprocess.run([str(build / "arrowguard"), "--headless", "--autoplay", "--scene", "main",
                        "--seed", str(seed), "--frames", str(frames), "--data-dir", data]
                       + (["--content-dir", content] if content else []),
                       cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        path = pathlib.Path(data) / "analytics.jsonl"
        text = path.read_text() if path.exists() else ""
    return level, seed, first_outcome(text, level)


def summarise(results, levels):
    rows = []
    for level in levels:
        runs = [r for (lv, _, r) in results if lv == level]
        ended = [r for r in runs if r is not None]
        wins = [r for r in ended if r[0]]
        rows.append({
            "level": level,
            "runs": len(runs),
            "win": 100.0 * len(wins) / len(runs) if runs else 0.0,
            "seconds": sum(r[1] for r in ended) / len(ended) if ended else 0.0,
            "won_seconds": sum(r[1] for r in wins) / len(wins) if wins else 0.0,
            "coins": sum(r[2] for r in wins) / len(wins) if wins else 0.0,
            "timeouts": len(runs) - len(ended),
        })
    total = 0.0
    for row in rows:
        total += row["coins"]
        row["coins_total"] = total
    return rows


def table(rows, seeds):
    lines = ["# Bot report", "",
             f"The playtesting bot's first try at each level from a fresh store, {seeds} seeds a level;",
             "fight length from START to the outcome; coins as the balance at a win. Made by",
             "`tools/bot-report/bot_report.py --table docs/bot-report.md --plot docs/bot-report.png`.", "",
             "![win rate, fight length and coins per level](bot-report.png)", "",
             "| level | win % | mean s | mean s (won) | coins (won) | coins so far | unfinished |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        lines.append(f"| {r['level']} | {r['win']:.0f} | {r['seconds']:.0f} | {r['won_seconds']:.0f} | "
                     f"{r['coins']:.1f} | {r['coins_total']:.0f} | {r['timeouts']} |")
    return "\n".join(lines) + "\n"


def plot(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    levels = [r["level"] for r in rows]
    fig, (top, mid, low) = plt.subplots(3, 1, figsize=(10, 9), sharex=True)
    top.plot(levels, [r["win"] for r in rows], "o-", color="#2a7ab8")
    top.set_ylabel("win %")
    top.set_ylim(0, 105)
    top.axhline(40, color="#bbbbbb", linestyle="--", linewidth=1)
    mid.plot(levels, [r["seconds"] for r in rows], "o-", color="#d9822b")
    mid.axhspan(60, 180, color="#d9822b", alpha=0.1)
    mid.set_ylabel("mean fight s")
    low.bar(levels, [r["coins"] for r in rows], color="#e0b526")
    low.set_ylabel("coins a won level")
    low.set_xlabel("level")
    top.set_title("Playtesting bot: first try of each level")
    for ax in (top, mid, low):
        ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build dir with arrowguard and arrowguard-prefs")
    parser.add_argument("--levels", default="1-56", help="levels to play, e.g. 1-10,20")
    parser.add_argument("--seeds", type=int, default=8, help="seeds a level (1..N)")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="processes at once")
    parser.add_argument("--frames", type=int, help="frames a run may last (9000 a level; eight hours a campaign)")
    parser.add_argument("--content", help="content folder instead of data/, to try a change")
    parser.add_argument("--table", help="write the markdown table here")
    parser.add_argument("--plot", help="draw the PNG plot here")
    parser.add_argument("--campaign", action="store_true", help="whole campaigns with shopping, one a seed")
    parser.add_argument("--max-tries", type=int, default=300, help="campaign: tries before a campaign is cut off")
    args = parser.parse_args()
    if args.campaign:
        import campaign
        campaign.main(args, ROOT)
        return
    levels = parse_range(args.levels)
    jobs = [(level, seed) for level in levels for seed in range(1, args.seeds + 1)]
    # The programs are copied first, so a rebuild while the report runs does not disturb it.
    with tempfile.TemporaryDirectory(prefix="bot-report-bin-") as copies:
        build = pathlib.Path(copies)
        for program in ("arrowguard", "arrowguard-prefs"):
            shutil.copy2(ROOT / args.build / program, build / program)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda job: run_one(build, job[0], job[1], args.frames or 9000, args.content), jobs))
    rows = summarise(results, levels)
    text = table(rows, args.seeds)
    sys.stdout.write(text)
    if args.table:
        pathlib.Path(args.table).write_text(text)
    if args.plot:
        plot(rows, args.plot)


if __name__ == "__main__":
    main()
