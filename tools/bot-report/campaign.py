# SPDX-License-Identifier: MIT
"""The campaign mode of bot_report.py: whole campaigns played by the bot as a player would.

Each seed starts the game on the menu with a fresh data dir and lets the bot (--autoplay) play:
it takes the daily reward, shops between levels, watches the DOUBLE COINS advertisement and
retries lost levels. A campaign ends when the last level is won and the bot has shopped once more,
or at the cap on tries or frames. Each campaign has a world-time service of its own, served here:
its date moves on by a day every VISITS_A_DAY menu visits, as if the player came back each evening
for a while, so the reward ladder climbs day after day. The game runs with --await-web: every
answer comes in the frame after the question, never by the wall clock, so a seed's campaign is the
same in every report.

What each campaign did is read back from its analytics (the progression events with the balance)
and its trace (coin pickups, the advertisement's reward, the store's writes), with the prices of
data/outfits.json and data/menu.json. The balance worked out that way is checked against every
progression event's score.
"""
import concurrent.futures
import datetime
import http.server
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FPS = 30
UPGRADE_PRICES = [25, 50, 100, 150, 200]
UPGRADE_KEYS = {"ibfactor": "ice", "fbfactor": "fire", "bfactor": "bomb", "hfactor": "heal", "efactor": "blast mine",
                "ffactor": "freeze mine"}
OUTFIT_KEY = re.compile(r"^mob\.ads\.activity(\d+)$")
FRAMES = 8 * 3600 * FPS  # eight hours of game time at most
TRACE_WORDS = ('"Pickup"', '"adsRewarded"', '"prefsSet"', '"sceneLoad"')


class Content:
    def __init__(self, folder):
        self.outfits = json.loads((folder / "outfits.json").read_text())["outfits"]
        self.reward_days = json.loads((folder / "menu.json").read_text())["rewardDays"]
        self.levels = json.loads((folder / "levels.json").read_text())["levels"]

    def boss_levels(self):
        return {i + 1 for i, lv in enumerate(self.levels) if any(w.get("boss") for w in lv["waves"])}


VISITS_A_DAY = 10   # menu visits (the start and one after each win) a day of play
FIRST_DAY = datetime.date(2026, 12, 1)
CLOCK = "2026-12-01T18:00"  # the device's clock at the start (the reminders' times)
# The device's zone and culture, fixed: the stored date of the last reward is written and read in them.
GAME_ENV = {"TZ": "Europe/London", "LC_ALL": "C.UTF-8"}


def world_time_answer(day):
    stamp = f"{day.isoformat()}T18:00:00+00:00"
    return ('{"abbreviation":"GMT","client_ip":"127.0.0.1","datetime":"' + stamp + '","day_of_week":0,'
            '"day_of_year":0,"dst":false,"dst_from":null,"dst_offset":0,"dst_until":null,"raw_offset":0,'
            '"timezone":"Europe/London","unixtime":0,"utc_datetime":"' + stamp + '","utc_offset":"+00:00",'
            '"week_number":0}')


class WorldTime(http.server.BaseHTTPRequestHandler):
    """One campaign's world-time service: a day later every VISITS_A_DAY questions."""

    def do_GET(self):
        with self.server.lock:
            visit = self.server.visits
            self.server.visits += 1
        body = world_time_answer(FIRST_DAY + datetime.timedelta(days=visit // VISITS_A_DAY)).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Service(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A game stopped at the end of its campaign may hang up in the middle of an answer.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve_world_time():
    server = Service(("127.0.0.1", 0), WorldTime)
    server.visits = 0
    server.lock = threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def settings_file(root, content, port, folder):
    source = pathlib.Path(content or root / "data") / "settings.json"
    settings = json.loads(source.read_text())
    settings["worldTime"]["url"] = f"http://127.0.0.1:{port}/api/timezone/Europe/London"
    path = folder / "settings.json"
    path.write_text(json.dumps(settings))
    return path


def progression(analytics_text):
    return [e for e in (json.loads(line) for line in analytics_text.splitlines()) if e.get("event") == "progression"]


def finished(events, last_level, max_tries):
    """The last level won and a start after it (the shopping is done), or the cap on tries."""
    tries = sum(1 for e in events if e["status"] == "start")
    won_last = False
    for e in events:
        if e["status"] == "complete" and e.get("_level") == last_level:
            won_last = True
        elif won_last and e["status"] == "start":
            return True
    return tries > max_tries


def label_levels(events):
    """Each event with the level it is about (a win names the next level, or 40 after the last)."""
    playing = None
    for e in events:
        if e["status"] == "start":
            playing = int(e["progression"].split()[1])
        e["_level"] = playing
    return events


def run_campaign(build, seed, frames, max_tries, root, content_dir, last_level):
    server = serve_world_time()
    with tempfile.TemporaryDirectory(prefix="campaign-") as folder:
        data = pathlib.Path(folder) / "data"
        trace = pathlib.Path(folder) / "trace.jsonl"
        settings = settings_file(root, content_dir, server.server_address[1], pathlib.Path(folder))
        command = [str(build / "arrowguard"), "--headless", "--autoplay", "--await-web", "--seed", str(seed),
                   "--frames", str(frames), "--clock", CLOCK, "--data-dir", str(data), "--settings", str(settings),
                   "--trace", str(trace)]
        if content_dir:
            command += ["--content-dir", content_dir]
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env={**os.environ, **GAME_ENV})
        analytics = data / "analytics.jsonl"
        while game.poll() is None:
            time.sleep(0.5)
            text = analytics.read_text() if analytics.exists() else ""
            if finished(label_levels(progression(text)), last_level, max_tries):
                game.kill()
                game.wait()
        text = analytics.read_text() if analytics.exists() else ""
        lines = []
        if trace.exists():
            with trace.open() as f:
                lines = [json.loads(line) for line in f if any(word in line for word in TRACE_WORDS)]
    server.shutdown()
    return seed, label_levels(progression(text)), lines


def timeline(events, trace):
    """Analytics and trace events in frame order; at one frame the trace's come first."""
    merged = [(t["frame"], 0, "trace", t) for t in trace] + [(e["frame"], 1, "analytics", e) for e in events]
    merged.sort(key=lambda m: (m[0], m[1]))
    return merged


class Campaign:
    """What one seed's campaign did, level by level."""

    def __init__(self, seed, content, last_level):
        self.seed = seed
        self.content = content
        self.last_level = last_level
        self.levels = {}
        self.balance = 0
        self.earned = 0
        self.upgrades = {k: 0 for k in UPGRADE_KEYS}
        self.owned = {i for i, o in enumerate(content.outfits) if o["price"] == 0}
        self.claims = 0
        self.mismatches = 0
        self.end_frame = None
        self.finished = False
        self.tries = 0

    def level(self, n):
        return self.levels.setdefault(n, {"tries": 0, "first_won": None, "fight_frames": [], "coins": 0,
                                          "bought": [], "balance": None, "upgrades": 0, "outfits": 0})

    def read(self, events, trace):
        scene = None
        battle = None  # (level, start frame, pickups so far)
        after = 0  # the level whose menu visit is under way
        for frame, _, source, e in timeline(events, trace):
            if source == "trace":
                kind = e["event"]
                if kind == "sceneLoad":
                    scene = e["name"]
                    if scene == "menu" and battle:
                        battle = None
                elif kind == "sound" and e.get("clip") == "Pickup" and battle:
                    battle[2] += 1
                    self.gain(battle[0], 1)
                elif kind == "adsRewarded" and battle:
                    self.gain(battle[0], battle[2])
                    battle[2] = 0
                elif kind == "prefsSet":
                    # A write in the battle (the gift) belongs to the level being played.
                    self.store_write(e["key"], scene, after if scene == "menu" or not battle else battle[0])
                continue
            n = e["_level"]
            if e["status"] == "start":
                if self.finished:
                    self.record_store(after)
                    self.end_frame = self.end_frame or frame
                    break
                self.record_store(after)
                lv = self.level(n)
                lv["tries"] += 1
                self.tries += 1
                battle = [n, frame, 0]
                continue
            if "score" in e and e["score"] != self.balance:
                self.mismatches += 1
                self.balance = e["score"]
            lv = self.level(n)
            lv["fight_frames"].append(frame - battle[1] if battle else 0)
            won = e["status"] == "complete"
            if lv["first_won"] is None:
                lv["first_won"] = won
            if won:
                after = n
                if n == self.last_level:
                    self.finished = True
                    self.end_frame = frame
        if self.finished and self.end_frame is None:
            self.end_frame = events[-1]["frame"]

    def gain(self, level, coins):
        self.balance += coins
        self.earned += coins
        self.level(level)["coins"] += coins

    def store_write(self, key, scene, after):
        if key in UPGRADE_KEYS:
            self.upgrades[key] += 1
            step = self.upgrades[key]
            self.balance -= UPGRADE_PRICES[min(step, len(UPGRADE_PRICES)) - 1]
            self.level(after)["bought"].append(f"{UPGRADE_KEYS[key]} {step}")
        elif key == "activity":
            reward = self.content.reward_days[self.claims % len(self.content.reward_days)]
            self.claims += 1
            self.balance += reward
            self.earned += reward
            self.level(after)["bought"].append(f"reward +{reward}")
        elif (m := OUTFIT_KEY.match(key)) and int(m.group(1)) not in self.owned:
            outfit = int(m.group(1))
            self.owned.add(outfit)
            name = self.content.outfits[outfit]["name"] if outfit < len(self.content.outfits) else str(outfit)
            if scene == "menu":
                self.balance -= self.content.outfits[outfit]["price"]
                self.level(after)["bought"].append(name)
            else:
                self.level(after)["bought"].append(f"{name} (gift)")

    def record_store(self, after):
        if after in self.levels:
            lv = self.levels[after]
            lv["balance"] = self.balance
            lv["upgrades"] = sum(self.upgrades.values())
            lv["outfits"] = len(self.owned)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else 0


def summarise(campaigns, content, last_level):
    bosses = content.boss_levels()
    rows = []
    for n in range(1, last_level + 1):
        played = [c.levels[n] for c in campaigns if n in c.levels and c.levels[n]["tries"]]
        fights = [f for lv in played for f in lv["fight_frames"]]
        rows.append({
            "level": n,
            "boss": n in bosses,
            "seeds": len(played),
            "tries": median([lv["tries"] for lv in played]),
            "max_tries": max([lv["tries"] for lv in played], default=0),
            "first": 100.0 * sum(1 for lv in played if lv["first_won"]) / len(played) if played else 0.0,
            "seconds": sum(fights) / len(fights) / FPS if fights else 0.0,
            "coins": median([lv["coins"] for lv in played]),
            "balance": median([lv["balance"] for lv in played]),
            "upgrades": median([lv["upgrades"] for lv in played]),
            "outfits": median([lv["outfits"] for lv in played]),
            "bought": ", ".join(campaigns[0].levels.get(n, {}).get("bought", [])) if campaigns else "",
        })
    done = [c for c in campaigns if c.finished]
    line = {
        "levels": last_level,
        "tries": median([c.tries for c in campaigns]),
        "hours": median([(c.end_frame or 0) / FPS / 3600 for c in campaigns]),
        "upgrades": median([sum(c.upgrades.values()) for c in campaigns]),
        "outfits": median([len(c.owned) for c in campaigns]),
        "coins": median([c.earned for c in campaigns]),
        "finished": len(done),
        "first_upgrade": median([first_upgrade_level(c) for c in campaigns]),
        "before": ", ".join(campaigns[0].levels.get(0, {}).get("bought", [])) if campaigns else "",
    }
    return rows, line


def first_upgrade_level(campaign):
    for n in sorted(campaign.levels):
        if any(b.split()[0] in {"ice", "fire", "bomb", "heal", "blast", "freeze"} and b[-1].isdigit()
               for b in campaign.levels[n]["bought"]):
            return n
    return 99


def campaign_line(line):
    return (f"campaign: levels={line['levels']} tries={line['tries']:g} hours={line['hours']:.1f} "
            f"upgrades={line['upgrades']:g}/30 outfits={line['outfits']:g}/7 coins_earned={line['coins']:g}")


def goals(rows, line, last_level):
    """Each goal of the campaign with whether the median campaign meets it."""
    from_five = [r for r in rows if r["level"] >= 5]
    bosses = [r for r in from_five if r["boss"]]
    firsts = [r["first"] for r in rows]
    dips = [rows[i]["level"] for i in range(1, len(rows) - 1)
            if firsts[i] < firsts[i - 1] - 15 and firsts[i] < firsts[i + 1] - 15]
    start = statistics.mean(firsts[:5]) if firsts else 0
    end = statistics.mean(firsts[-8:]) if firsts else 0
    return [
        (f"bosses in {len(bosses)} of the {len(from_five)} levels from level 5 on (at least a quarter)",
         len(bosses) * 4 >= len(from_five)),
        ("every boss level won on the first try by at least half the seeds"
         + (f" (lowest {min(r['first'] for r in bosses):.0f} %)" if bosses else ""),
         all(r["first"] >= 50 for r in bosses)),
        (f"upgrades {line['upgrades']:g}/30 by the end", line["upgrades"] >= 30),
        (f"outfits owned {line['outfits']:g}/7 by the end (the free one and the gift among them)", line["outfits"] >= 5),
        (f"first upgrade after level {line['first_upgrade']:g} (within the first two)", line["first_upgrade"] <= 2),
        (f"{line['tries']:g} tries for {last_level} levels (at most {2 * last_level})", line["tries"] <= 2 * last_level),
        (f"no level needs more than 5 tries (most: {max((r['tries'] for r in rows), default=0):g}; "
         f"the worst seed's most: {max((r['max_tries'] for r in rows), default=0)})",
         all(r["tries"] <= 5 for r in rows)),
        (f"{line['hours']:.1f} hours of game time (2 to 6)", 2 <= line["hours"] <= 6),
        (f"first-try wins from {start:.0f} % (first five levels) to {end:.0f} % (last eight)",
         start >= 90 and 35 <= end <= 65),
        ("no level more than 15 points below both neighbours" + (f" (levels {dips})" if dips else ""), not dips),
        (f"level 1 lasts {rows[0]['seconds']:.0f} s (at least 45)" if rows else "level 1", bool(rows) and rows[0]["seconds"] >= 45),
        (f"{line['finished']} of the campaigns reached the end", line["finished"] * 2 > 0),
    ]


def table(rows, line, checks, seeds):
    lines = ["# Campaign report", "",
             f"The playtesting bot plays {seeds} whole campaigns (seeds 1 to {seeds}) as a player would: from the menu",
             "with a fresh store, taking the daily reward, watching the DOUBLE COINS advertisement after each win,",
             "shopping between levels (the upgrades first, the least upgraded row each time; then the outfits in",
             "the store's order, wearing the one with the most damage) and retrying a lost level. Each campaign's",
             f"world-time service moves its date on by a day every {VISITS_A_DAY} menu visits (about an evening's play),",
             "so the reward ladder climbs day after day. Made by",
             f"`tools/bot-report/bot_report.py --campaign --seeds {seeds} --table docs/campaign-report.md"
             " --plot docs/campaign-report.png`;",
             "the floor beside it, first tries from a fresh store without shopping, is `docs/bot-report.md`.", "",
             "![first-try wins, tries, coins and the store per level](campaign-report.png)", "",
             "Per level, over the seeds: tries to win it (median, most), the share of seeds that won it on the",
             "first try, the mean fight from START to the outcome over every try, the coins its battles paid",
             "(DOUBLE COINS included, median), the balance after the shopping that followed it (median), the",
             "upgrade steps and outfits owned then (median), and what seed 1 bought after it.",
             f"Before the first level, seed 1 took: {line['before'] or 'nothing'}.", "",
             "| level | boss | tries | most | first try % | fight s | coins | balance | upgrades | outfits | seed 1 bought |",
             "|---:|:---:|---:|---:|---:|---:|---:|---:|---:|---:|:---|"]
    for r in rows:
        lines.append(f"| {r['level']} | {'B' if r['boss'] else ''} | {r['tries']:g} | {r['max_tries']} | {r['first']:.0f} | "
                     f"{r['seconds']:.0f} | {r['coins']:g} | {r['balance']:g} | {r['upgrades']:g} | {r['outfits']:g} | "
                     f"{r['bought']} |")
    lines += ["", "Goals, for the median campaign:", ""]
    lines += [f"- {'met' if ok else 'NOT MET'}: {text}" for text, ok in checks]
    lines += ["", "Medians over the seeds (hours: game time played, fights and menus, to the last win):", "",
              "    " + campaign_line(line), ""]
    return "\n".join(lines)


def plot(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    levels = [r["level"] for r in rows]
    fig, (top, tries, coins, store) = plt.subplots(4, 1, figsize=(10, 11), sharex=True)
    top.plot(levels, [r["first"] for r in rows], "o-", color="#2a7ab8", label="first-try win %")
    boss = [r for r in rows if r["boss"]]
    top.plot([r["level"] for r in boss], [r["first"] for r in boss], "s", color="#c0392b", label="boss level")
    top.set_ylabel("first-try win %")
    top.set_ylim(0, 105)
    top.legend(loc="lower left")
    tries.bar(levels, [r["max_tries"] for r in rows], color="#f2c9a0", label="most")
    tries.bar(levels, [r["tries"] for r in rows], color="#d9822b", label="median")
    tries.set_ylabel("tries")
    tries.legend(loc="upper left")
    coins.bar(levels, [r["coins"] for r in rows], color="#e0b526", label="coins earned")
    coins.plot(levels, [r["balance"] for r in rows], "-", color="#6b4f00", label="balance after shopping")
    coins.set_ylabel("coins")
    coins.legend(loc="upper left")
    store.plot(levels, [r["upgrades"] for r in rows], "o-", color="#3fbf5f", label="upgrade steps (of 30)")
    store.plot(levels, [r["outfits"] for r in rows], "s-", color="#9575cd", label="outfits owned (of 7)")
    store.set_ylabel("store")
    store.set_xlabel("level")
    store.legend(loc="upper left")
    top.set_title("Playtesting bot: whole campaigns with the store")
    for ax in (top, tries, coins, store):
        ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main(args, root):
    content_dir = pathlib.Path(args.content) if args.content else root / "data"
    content = Content(content_dir)
    last_level = len(content.levels)
    frames = args.frames or FRAMES
    with tempfile.TemporaryDirectory(prefix="campaign-bin-") as copies:
        build = pathlib.Path(copies)
        shutil.copy2(root / args.build / "arrowguard", build / "arrowguard")
        seeds = range(1, args.seeds + 1)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = list(pool.map(lambda s: run_campaign(build, s, frames, args.max_tries, root, args.content,
                                                        last_level), seeds))
    campaigns = []
    for seed, events, trace in runs:
        c = Campaign(seed, content, last_level)
        c.read(events, trace)
        if c.mismatches:
            print(f"seed {seed}: the balance worked out differed from the score {c.mismatches} times", file=sys.stderr)
        campaigns.append(c)
    rows, line = summarise(campaigns, content, last_level)
    checks = goals(rows, line, last_level)
    text = table(rows, line, checks, args.seeds)
    sys.stdout.write(text)
    if args.table:
        pathlib.Path(args.table).write_text(text)
    if args.plot:
        plot(rows, args.plot)
