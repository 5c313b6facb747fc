#!/usr/bin/env python3
"""Makes the web version's site from a web build: every file but the page under a content-hashed
name (so it may be cached for good), the page naming them (and their sizes before compression,
for the progress bar), and a precompressed .gz (and .br where
the brotli tool is installed) of each text or binary file worth compressing.

Usage: web-site.py BUILD-DIR PAGE-DIR SITE-DIR
"""
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

# The build's outputs the page loads (the code, and the two asset packs with their file tables);
# the worker file exists in a build with threads.
BUILT = ["pegloom.js", "pegloom.wasm", "pegloom.worker.js", "pegloom-first.data", "pegloom-first.js.metadata",
         "pegloom-rest.data", "pegloom-rest.js.metadata"]
COMPRESSED = {".js", ".wasm", ".data", ".html", ".metadata"}


def hashed_name(path: Path) -> str:
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:16]
    stem, dot, rest = path.name.partition(".")
    return f"{stem}.{digest}{dot}{rest}"


def compress(path: Path) -> None:
    """Writes path.gz (and path.br), each kept only when smaller than the file itself."""
    data = path.read_bytes()
    packed = Path(f"{path}.gz")
    packed.write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-f", "-q", "11", "-o", f"{path}.br", str(path)], check=True)
    for sibling in (packed, Path(f"{path}.br")):
        if sibling.exists() and sibling.stat().st_size >= len(data):
            sibling.unlink()


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    build, page, site = (Path(a) for a in sys.argv[1:])
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    files = {}
    sizes = {}
    for name in BUILT + ["loader.js", "icon.png"]:
        source = build / name
        if not source.exists():
            source = page / name
        if not source.exists():
            source = page.parent / "assets" / name
        if not source.exists():
            if name == "pegloom.worker.js":
                continue
            print(f"web-site: no {name} in {build} or {page}", file=sys.stderr)
            return 1
        target = hashed_name(source)
        shutil.copyfile(source, site / target)
        files[name] = target
        sizes[name] = source.stat().st_size
    html = (page / "index.html").read_text()
    html = html.replace("@FILES@", json.dumps(files, sort_keys=True)).replace("@SIZES@", json.dumps(sizes, sort_keys=True)).replace("@LOADER@", files["loader.js"])
    html = html.replace("@ICON@", files["icon.png"])
    (site / "index.html").write_text(html)
    for path in sorted(site.iterdir()):
        if path.suffix in COMPRESSED and path.stat().st_size > 1024:
            compress(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
