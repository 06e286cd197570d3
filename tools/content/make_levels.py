#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/levels.json: the 56 levels of the battle. The first level is a short lesson; from
the second on a steady ramp, tuned with the playtesting bot's report (tools/bot-report): slow
shamblers that pay well while the first upgrade is saved for, then ordinary zombies, fast ones
and big ones mixed in, waves growing and coming quicker. Bosses are left to hand-made levels: the
first outfit cannot outlast one together with a wave. Run it again after changing the
ramp; the output is deterministic. Each level is fought in the arena that its area of the menu's
progress map names (data/menu.json, eight levels an area), so the map shows where the next fight
is."""
import json
import pathlib

BLOCKS = ["blockCrate", "blockStone", "blockHay", "blockMetal"]
LEVELS = 56
RAMP_TOP = 0.56   # how far along the kinds and sizes below the last level goes
TOP_PUSH = 0.03   # the last levels a step harder still, for the players who got that far
# Arenas that are harder to hold (the narrow causeway with open sides) get smaller waves.
ARENA_EASE = {"courtyard": 0.95, "graveyard": 0.95, "crossroads": 0.95, "orchard": 0.95, "causeway": 0.8}


def wave_enemy(t, w):
    """The kind of wave w at ramp position t (0 at the second level, 1 at the last)."""
    d = t + 0.08 * w
    if d < 0.25:
        return "shambler"
    if d < 0.5:
        return "zombie" if w % 2 == 1 else "shambler"
    if d < 0.8:
        return ["zombie", "zombieFast", "shambler"][w % 3]
    return ["zombie", "zombieFast", "zombieBig", "zombie"][w % 4]


def waves_for(i, arena):
    """Waves of level index i."""
    if i == 0:
        return [{"name": "first steps", "enemy": "zombie", "count": 3, "rate": 3.0}]
    along = (i - 1) / (LEVELS - 2)
    # Quick at first, gentle at the top, where a little more is a lot harder.
    t = RAMP_TOP * along ** 0.5 + TOP_PUSH * along ** 6
    count_waves = 3 if t < 0.4 else 4
    ease = ARENA_EASE.get(arena, 1.0)
    waves = []
    for w in range(count_waves):
        enemy = wave_enemy(t, w)
        size = {"shambler": 1.0, "zombie": 0.8, "zombieFast": 0.7, "zombieBig": 0.5}[enemy]
        count = max(2, round((3 + 3 * t + 0.5 * w) * size * ease))
        rate = round(max(1.2, 3.0 - 1.6 * t), 2)
        wave = {"name": f"wave {w + 1}", "enemy": enemy, "count": count, "rate": rate}
        waves.append(wave)
    return waves


LEVELS_PER_AREA = 8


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
    root = pathlib.Path(__file__).resolve().parents[2]
    menu = json.loads((root / "data" / "menu.json").read_text())
    area_arenas = [area["arena"] for area in menu["maps"]]
    levels = [level(i, area_arenas) for i in range(LEVELS)]
    out = root / "data" / "levels.json"
    out.write_text(json.dumps({"levels": levels}, indent=1) + "\n")
    print(f"wrote {len(levels)} levels to data/levels.json")


if __name__ == "__main__":
    main()
