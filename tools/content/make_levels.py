#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/levels.json: the 56 levels of the battle, tuned with the playtesting bot's campaign
report (tools/bot-report --campaign), where the bot plays from a fresh store and shops between
levels as a player would.

The first level is a gentle lesson. From the second on, a ramp: slow shamblers that pay well while
the first upgrades are bought, then ordinary zombies, fast ones and big ones mixed in, more of them
and coming quicker, so that what a level pays keeps up with the store's prices and its fight keeps
up with what the player has bought. From the fifth level on every third level ends with a boss in
its last wave: a young one first, the full boss later, a great one at the end.

Run it again after changing the ramp; the output is deterministic. Each level is fought in the arena
that its area of the menu's progress map names (data/menu.json, eight levels an area), so the map
shows where the next fight is. `--out DIR` writes DIR/levels.json instead, to try a change."""
import argparse
import json
import pathlib

BLOCKS = ["blockCrate", "blockStone", "blockHay", "blockMetal"]
LEVELS = 56
LEVELS_PER_AREA = 8
FIRST_BOSS = 5    # the first level (counted from 1) with a boss
BOSS_EVERY = 3
# How hard each level is, in shamblers: (level, strength) points, straight lines between them. The
# ninth level jumps, as the player wears the gift of the eighth from then on; the store's upgrades
# and outfits make each later level a little harder again.
STRENGTH = [(2, 15), (5, 18), (8, 20), (9, 55), (19, 100), (29, 112), (39, 138), (49, 145), (56, 170)]
RATE_FIRST, RATE_LAST = 2.8, 0.8  # seconds between two spawns
GIFT_LEVEL = 9  # from here on the player wears the gift of the eighth level
BOSS_EASE = 0.4   # a level with a boss has this share of the zombies of its neighbours
# Arenas that are harder to hold (the narrow causeway with open sides) get smaller waves.
ARENA_EASE = {"causeway": 0.85}
# Each level's share of the line above, set from the first-try wins of the campaign report over 96
# seeds: what an arena's spawn points, the shopping just before or the kinds of a wave make harder
# or easier than the line says (the later boss levels, with the store full, take more zombies).
# Levels not named keep the line.
CORRECTION = {
    6: 0.924, 7: 0.9, 20: 0.811, 21: 0.726, 22: 0.746, 23: 0.755, 24: 0.869, 25: 0.809, 26: 0.977,
    27: 0.871, 28: 0.865, 29: 0.922, 30: 0.935, 31: 0.927, 32: 0.949, 33: 0.928, 34: 0.952, 35: 1.35,
    36: 1.31, 37: 1.386, 38: 1.461, 39: 1.02, 40: 1.048, 41: 1.35, 42: 1.023, 43: 0.951, 44: 1.457,
    45: 1.056, 46: 0.996, 47: 1.407, 48: 1.029, 49: 0.918, 50: 1.306, 51: 0.911, 52: 0.864,
    53: 1.326, 54: 0.922, 55: 0.947, 56: 1.973
}
# How many of a kind stand for one shambler in a wave.
WEIGHT = {"shambler": 1.0, "zombie": 0.75, "zombieFast": 0.6, "zombieBig": 0.3}


def strength(n):
    """The strength of level n (counted from 1), on the lines between the points of STRENGTH."""
    for (n0, s0), (n1, s1) in zip(STRENGTH, STRENGTH[1:]):
        if n0 <= n <= n1:
            return s0 + (s1 - s0) * (n - n0) / (n1 - n0)
    return STRENGTH[-1][1]


def wave_enemy(t, w):
    """The kind of wave w at ramp position t (0 at the second level, 1 at the last)."""
    d = t + 0.05 * w
    if d < 0.1:
        return "shambler"
    if d < 0.3:
        return "zombie" if w % 2 == 1 else "shambler"
    if d < 0.5:
        return ["zombie", "zombieFast", "shambler"][w % 3]
    if d < 0.75:
        return ["zombie", "zombieFast", "shambler", "zombieBig"][w % 4]
    return ["zombie", "zombieFast", "zombieBig", "zombie", "zombieFast"][w % 5]


def boss_for(n):
    """The boss closing level n (counted from 1), or None."""
    if n < FIRST_BOSS or (n - FIRST_BOSS) % BOSS_EVERY:
        return None
    return "bossYoung" if n < 20 else "boss" if n < 50 else "bossGreat"


def waves_for(i, arena):
    """Waves of level index i."""
    if i == 0:
        return [{"name": "first steps", "enemy": "zombie", "count": 4, "rate": 6.0}]
    t = (i - 1) / (LEVELS - 2)
    boss = boss_for(i + 1)
    total = strength(i + 1) * ARENA_EASE.get(arena, 1.0) * (BOSS_EASE if boss else 1.0) * CORRECTION.get(i + 1, 1.0)
    rate = round(RATE_FIRST + (RATE_LAST - RATE_FIRST) * t, 2)
    # Three waves in the first outfit, then four: a stronger level has bigger waves, not more rests.
    count_waves = 3 if i + 1 < GIFT_LEVEL else 4
    shares = [1.0 + 0.25 * w for w in range(count_waves)]
    if boss:
        shares[-1] *= 0.5  # the boss's wave is smaller
    waves = []
    for w, share in enumerate(shares):
        enemy = wave_enemy(t, w)
        count = max(2, round(total * share / sum(shares) * WEIGHT[enemy]))
        wave = {"name": f"wave {w + 1}", "enemy": enemy, "count": count, "rate": rate}
        if boss and w == count_waves - 1:
            wave["boss"] = boss
        waves.append(wave)
    return waves


def level(i, area_arenas):
    arena = area_arenas[i // LEVELS_PER_AREA]
    kinds = [BLOCKS[(i + k) % len(BLOCKS)] for k in range(3 if i < 12 else 4)]
    return {
        "arena": arena,
        "obstracles": kinds,
        "timeBetwenWaves": 5.0 if i < 20 else 4.0,
        "waves": waves_for(i, arena),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", help="folder to write levels.json to (default: data/)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parents[2]
    menu = json.loads((root / "data" / "menu.json").read_text())
    area_arenas = [area["arena"] for area in menu["maps"]]
    levels = [level(i, area_arenas) for i in range(LEVELS)]
    out = pathlib.Path(args.out) if args.out else root / "data"
    (out / "levels.json").write_text(json.dumps({"levels": levels}, indent=1) + "\n")
    print(f"wrote {len(levels)} levels to {out / 'levels.json'}")


if __name__ == "__main__":
    main()
