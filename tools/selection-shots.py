#!/usr/bin/env python3
"""Makes the docs' selection screen shots, docs/selection-<pack>.png: for each pack the page that
holds its first four-part chapter, with solved, open and locked single boxes and four-part boxes
partly and fully solved. The game itself tells which chapters each pack has (from a dump), then a
fresh store is given those marks and the headless game takes the pictures.

    tools/selection-shots.py [BUILD_DIR]     (default: build)
"""

import json
import pathlib
import sqlite3
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PACKS = ["free", "animal", "symbol", "food"]
PER_PAGE = 9
WIDTH, HEIGHT = 1638, 1024
# The category icons stand on y = centre + 255 and are 136 high.
ICON_OFFSETS = [-210, -70, 70, 210]
# Below the boxes and clear of the go button.
SWIPE_FROM = (1400, 150)
BOOL_KIND = 2


def run_game(binary, data, script, work):
    (work / "run.txt").write_text(script)
    subprocess.run([str(binary), "--headless", "--data", str(data), "--scene", "6", "--script", "run.txt"],
                   cwd=work, check=True, stderr=subprocess.DEVNULL)


# The buttons grow in and the boxes fade in.
SHOWN = "wait 3\n"


def tap_category(pack):
    return f"tap {WIDTH / 2 + ICON_OFFSETS[pack]} {HEIGHT / 2 + 255 + 68}\nwait 3\n"


def turn_pages(count):
    x, y = SWIPE_FROM
    return f"down {x} {y}\nmove {x - 100} {y}\nmove {x - 200} {y}\nup {x - 200} {y}\nwait 0.5\n" * count


def find(node, name):
    if node.get("class") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def chapter_kinds(binary, work):
    """For each pack, True for every four-part chapter, False for a single one."""
    with tempfile.TemporaryDirectory() as data:
        script = SHOWN + "".join(tap_category(pack) + f"dump pack{pack}.json\n" for pack in range(len(PACKS)))
        run_game(binary, data, script, work)
    kinds = []
    for pack in range(len(PACKS)):
        dump = json.loads((work / f"pack{pack}.json").read_text())
        boxes = find(dump["scene"], "PieceMenu")["children"]
        kinds.append([box["class"] == "PLSelectionItem4" for box in boxes])
    return kinds


def marks(kinds):
    """Store keys for one pack: the singles before the first four-part chapter solved but the
    last two (one open, one locked), the first four-part chapter open with two pieces solved, the
    next one solved whole."""
    first = kinds.index(True) if True in kinds else len(kinds)
    unlocked, passed, pieces = set(), set(), {}
    for chapter in range(first - 2):
        unlocked.add(chapter)
        passed.add(chapter)
    if first >= 2:
        unlocked.add(first - 2)
    fourparts = [c for c in range(first, len(kinds)) if kinds[c]]
    if fourparts:
        unlocked.add(fourparts[0])
        pieces[fourparts[0]] = [0, 3]
    if len(fourparts) > 1:
        unlocked.add(fourparts[1])
        pieces[fourparts[1]] = [0, 1, 2, 3]
    return first, unlocked, passed, pieces


def seed(path, all_kinds):
    store = sqlite3.connect(path)
    store.execute("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
    for pack, kinds in enumerate(all_kinds):
        _, unlocked, passed, pieces = marks(kinds)
        keys = [f"UnlockKey_atLevel_{pack}_chapter_{c}" for c in unlocked]
        keys += [f"PassedKey_atLevel_{pack}_chapter_{c}" for c in passed]
        keys += [f"SubChapterPassedKey_atLevel_{pack}_chap_{c}_sub_{p}" for c, ps in pieces.items() for p in ps]
        store.executemany("INSERT INTO entries VALUES (?, ?, 1)", [(key, BOOL_KIND) for key in keys])
    store.commit()
    store.close()


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    binary = build / "pegloom"
    with tempfile.TemporaryDirectory() as work_name, tempfile.TemporaryDirectory() as data:
        work = pathlib.Path(work_name)
        kinds = chapter_kinds(binary, work)
        seed(pathlib.Path(data) / "pegloom.sqlite", kinds)
        for pack, name in enumerate(PACKS):
            first = marks(kinds[pack])[0]
            page = min(first, len(kinds[pack]) - 1) // PER_PAGE
            target = ROOT / "docs" / f"selection-{name}.png"
            run_game(binary, data, SHOWN + tap_category(pack) + turn_pages(page) + f"shot {target}\n", work)
            print(target.relative_to(ROOT))


if __name__ == "__main__":
    main()
