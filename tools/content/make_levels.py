#!/usr/bin/env python3
"""Writes data/levels.json: the 56 levels of the battle, a steady ramp from a few slow zombies to
crowded late levels. Run it again after changing the ramp; the output is deterministic."""
import json
import pathlib

ARENAS = ["courtyard", "graveyard", "crossroads", "orchard", "ruins", "causeway"]
BLOCKS = ["blockCrate", "blockStone", "blockHay", "blockMetal"]


def waves_for(i):
    """Waves of level index i."""
    if i == 0:
        return [{"name": "first steps", "enemy": "zombie", "count": 3, "rate": 3.0}]
    if i < 4:
        return [{"name": f"wave {w + 1}", "enemy": "zombie", "count": 3 + i + w, "rate": 2.5 - 0.2 * i}
                for w in range(2)]
    count_waves = min(2 + i // 8, 6)
    waves = []
    for w in range(count_waves):
        enemy = "zombieFast" if (i + w) % 3 == 0 and i >= 6 else ("zombieBig" if (i + w) % 4 == 0 and i >= 10 else "zombie")
        count = min(4 + i // 3 + 2 * w, 24)
        rate = round(max(0.5, 2.0 - i * 0.03 - w * 0.1), 2)
        wave = {"name": f"wave {w + 1}", "enemy": enemy, "count": count, "rate": rate}
        # Bosses come from the fifth level on, at the end of a level, later in more waves.
        if w == count_waves - 1 or (i >= 24 and w % 2 == 1):
            wave["boss"] = "boss"
        waves.append(wave)
    return waves


def level(i):
    arena = ARENAS[(i // 2) % len(ARENAS)] if i >= 2 else ARENAS[0]
    kinds = [BLOCKS[(i + k) % len(BLOCKS)] for k in range(3 if i < 12 else 4)]
    return {
        "arena": arena,
        "obstracles": kinds,
        "timeBetwenWaves": 5.0 if i < 20 else 4.0,
        "waves": waves_for(i),
    }


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    levels = [level(i) for i in range(56)]
    out = root / "data" / "levels.json"
    out.write_text(json.dumps({"levels": levels}, indent=1) + "\n")
    print(f"wrote {len(levels)} levels to data/levels.json")


if __name__ == "__main__":
    main()
