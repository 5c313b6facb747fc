#!/usr/bin/env python3
"""Splits the web version's assets into two packs: the first holds what the game reads before it
first asks whether an asset has arrived (the splash and the loading screen, traced by a headless
run: pegloom --trace-assets), the page waits for it; the rest downloads while those screens run.

A traced file brings along its siblings the trace could not see: the other density variants of
an image ("logo.jpg", "logo@5x.jpg", any "logo@...x.jpg") and the other languages' version of a
file named after the traced run's language ("text_en.plist" -> "text_th.plist"), since another
screen or a stored language reads those instead. Each pack is packed by Emscripten's
file_packager (its .data and .js.metadata; the page installs the files itself).

Usage: web-packs.py TRACE ASSETS-DIR OUT-DIR FILE_PACKAGER [EXTRA-SRC@DEST...]
    EXTRA files (outside the assets) go into the rest.
"""
import re
import subprocess
import sys
from pathlib import Path

DENSITY = re.compile(r"@[0-9.]+x(?=\.[^./]*$|$)")
TEXT_DICTIONARY = re.compile(r"^text_([a-z]+)\.plist$")


def plain_name(name: str) -> str:
    """The name without its density suffix: "ui_en/a@2x.png" -> "ui_en/a.png"."""
    return DENSITY.sub("", name)


def languages(assets: list) -> list:
    """The language codes the game has a text dictionary for."""
    return sorted({m.group(1) for m in (TEXT_DICTIONARY.match(a) for a in assets) if m})


def language_siblings(name: str, codes: list) -> set:
    """`name` with each language code standing as a word of its own swapped for every other."""
    found = {name}
    for code in codes:
        pattern = re.compile(rf"(?<![A-Za-z0-9]){code}(?![A-Za-z0-9])")
        if pattern.search(name):
            found |= {pattern.sub(other, name) for other in codes}
    return found


def first_pack(traced: list, assets: list) -> list:
    """The assets (relative names) of the first pack, sorted."""
    codes = languages(assets)
    wanted = {plain_name(s) for name in traced for s in language_siblings(name.strip(), codes) if name.strip()}
    return sorted(a for a in assets if plain_name(a) in wanted)


def pack(packager: str, out: Path, name: str, preloads: list) -> None:
    data = out / f"{name}.data"
    arguments = [sys.executable, packager, str(data), "--preload", *preloads,
                 f"--js-output={out / name}.js", "--separate-metadata", "--no-node"]
    # Its reminder about -sFORCE_FILESYSTEM (Web.cmake links with it) is shown only with a failure.
    done = subprocess.run(arguments, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit(f"web-packs: file_packager failed on {name}")


def main() -> int:
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    trace, assets_dir, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    packager, extras = sys.argv[4], sys.argv[5:]
    assets = sorted(str(p.relative_to(assets_dir)) for p in assets_dir.rglob("*") if p.is_file())
    traced = trace.read_text().splitlines()
    first = first_pack(traced, assets)
    if not first:
        print(f"web-packs: the trace {trace} names no asset of {assets_dir}", file=sys.stderr)
        return 1
    chosen = set(first)
    rest = [a for a in assets if a not in chosen]
    out.mkdir(parents=True, exist_ok=True)
    # file_packager reads "SOURCE@DESTINATION"; an "@" of a name itself is written "@@".
    escape = lambda text: str(text).replace("@", "@@")
    to_preload = lambda names: [f"{escape(assets_dir / a)}@{escape('/assets/' + a)}" for a in names]
    pack(packager, out, "pegloom-first", to_preload(first))
    pack(packager, out, "pegloom-rest", to_preload(rest) + extras)
    (out / "pegloom-first.txt").write_text("".join(a + "\n" for a in first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
