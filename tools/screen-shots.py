#!/usr/bin/python3
"""Makes the docs' gallery of every screen in every language the settings offer,
docs/screens/<language>/<screen>.jpg: for each language a fresh launch chooses it in the settings
popup (as a player does), then walks the tutorial, the selection screen, the board with its pause
popup, a solve with its result popup and the log-in popup. JPEG keeps the gallery light; the
README's pictures are taken from the same runs as PNG.

    tools/screen-shots.py [BUILD_DIR]     (default: build)
"""

import pathlib
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parent.parent
WIDTH, HEIGHT = 1638, 1024
CX, CY = WIDTH / 2, HEIGHT / 2
# Settings: the language number and the place of its choice once the choices have slid in.
LANGUAGES = {"en": (1, (WIDTH / 3, 262.5)), "my": (2, (WIDTH * 2 / 3, 262.5)),
             "th": (3, (WIDTH / 3, 147.5)), "id": (4, (WIDTH * 2 / 3, 147.5))}
# Chapter 0 of the free pack: a 3 x 3 plus in the selection grid's first box; a hint on each
# hole of its diagonal solves it.
FIRST_BOX = (628.3, 686.7)
HINT_TOOL = (CX - 12, CY - 318)
DIAGONAL = [(CX - 96 + 144 * i, CY + 146 - 144 * i) for i in range(3)]
README = {"en": ["menu", "settings", "tutorial-4"], "th": ["tutorial-1", "result"]}


def tap(point):
    return f"tap {point[0]} {point[1]}\n"


def script(choice):
    # The settings popup is shot again after the choice, so its language button shows the choice;
    # a tap above its buttons closes it.
    settings = tap((CX - 123, CY - 173)) + "wait 1"
    lines = ["wait 8", "shot menu.png", settings, tap((774, 164)) + "wait 0.5", "shot languages.png",
             tap(choice) + "wait 2", settings, "shot settings.png", tap((CX, 700)) + "wait 1",
             tap((CX + 134, CY + 46)) + "wait 3", "shot tutorial-1.png"]
    for page in range(2, 7):
        lines += [tap((CX + 200, 950)) + "wait 2", f"shot tutorial-{page}.png"]
    lines += [tap((CX, 950)) + "wait 1", tap((CX - 126, CY + 54)) + "wait 3", "shot selection.png",
              tap(FIRST_BOX) + "wait 4.5", "shot board.png", tap((1630, 1015)) + "wait 1", "shot pause.png",
              tap((CX, 700)) + "wait 1"]
    for hole in DIAGONAL:
        lines += [tap(HINT_TOOL).rstrip(), tap(hole).rstrip()]
    lines += ["wait 10", "shot result.png", tap((1228, 188)) + "wait 0.6", "shot login.png"]
    return "\n".join(lines) + "\n"


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    binary = build / "pegloom"
    for language, (_, choice) in LANGUAGES.items():
        out = ROOT / "docs" / "screens" / language
        out.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            (work / "run.txt").write_text(script(choice))
            subprocess.run([str(binary), "--headless", "--data", data, "--script", "run.txt"],
                           cwd=work, check=True, stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            for shot in sorted(work.glob("*.png")):
                Image.open(shot).convert("RGB").save(out / (shot.stem + ".jpg"), quality=88, optimize=True)
                if shot.stem in README.get(language, []):
                    Image.open(shot).save(ROOT / "docs" / f"{shot.stem}-{language}.png", optimize=True)
        print(language, "done")


if __name__ == "__main__":
    main()
