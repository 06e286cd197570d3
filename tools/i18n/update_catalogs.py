#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Gathers the interface's texts into po/arrowguard.pot and merges them into every po/LANG.po.

Texts come from the content (labels, texts and names shown in data/menu.json, data/battle_hud.json
and data/outfits.json) and from the few set in src/game (`->text = "..."`, also followed by a
number). A {name} that the game fills with a number, and a number the code appends, become the
slot {}: the game finds "DAY 3" as "DAY {}". Translations already made are kept (msgmerge).
Usage: tools/i18n/update_catalogs.py
"""
import json
import pathlib
import re
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHOWN_KEYS = {"text", "label"}  # in any widget
SHOWN_LISTS = {("menu", "rows", "name"), ("menu", "maps", "name"), ("outfits", "outfits", "name")}


def slots(text):
    return re.sub(r"\{[A-Za-z]+\}", "{}", text)


def shown(text):
    return bool(re.search(r"[A-Za-z]", text)) and not text.startswith("#")


def content_texts():
    found = {}
    for name in ("menu", "battle_hud", "outfits"):
        path = f"data/{name}.json"

        def walk(node, trail):
            if isinstance(node, dict):
                for key, value in node.items():
                    walk(value, trail + [key])
            elif isinstance(node, list):
                for value in node:
                    walk(value, trail + ["[]"])
            elif isinstance(node, str) and shown(node):
                key = trail[-1]
                listed = len(trail) >= 3 and trail[-2] == "[]" and (name, trail[-3], key) in SHOWN_LISTS
                if key in SHOWN_KEYS or listed or key.endswith("Text") or any(t.lower().endswith("texts") for t in trail):
                    found.setdefault(slots(node), f"{path}: {'.'.join(t for t in trail if t != '[]')}")

        walk(json.loads((ROOT / path).read_text()), [])
    return found


def code_texts():
    found = {}
    pattern = re.compile(r'text\s*=\s*"((?:[^"\\]|\\.)*)"(\s*\+\s*std::to_string)?')
    for path in sorted((ROOT / "src/game").rglob("*.cpp")):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            for m in pattern.finditer(line):
                text = m.group(1) + ("{}" if m.group(2) else "")
                if shown(text):
                    found.setdefault(text, f"{path.relative_to(ROOT)}:{number}")
    return found


def po_string(text):
    text = text.replace("\\", "\\\\").replace('"', '\\"')
    parts = text.split("\n")
    if len(parts) == 1:
        return f'"{text}"'
    lines = [p + "\\n" for p in parts[:-1]] + [parts[-1]]
    return '""\n' + "\n".join(f'"{line}"' for line in lines if line)


def main():
    texts = {**code_texts(), **content_texts()}
    out = ['# The interface texts of Arrowguard. Made by tools/i18n/update_catalogs.py; do not edit.',
           '# SPDX-License-Identifier: MIT', 'msgid ""', 'msgstr ""',
           '"Content-Type: text/plain; charset=UTF-8\\n"', '']
    for text, where in sorted(texts.items(), key=lambda item: item[1]):
        if "{}" in text:
            out.append("#, no-c-format")
        out += [f"#: {where.replace(' ', '')}", f"msgid {po_string(text)}", 'msgstr ""', ""]
    pot = ROOT / "po/arrowguard.pot"
    pot.write_text("\n".join(out))
    for po in sorted((ROOT / "po").glob("*.po")):
        subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching", str(po), str(pot)],
                       check=True)
    print(f"{len(texts)} texts in {pot.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
