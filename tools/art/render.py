"""Renders SVG markup to PNG with rsvg-convert, using only the fonts the game ships."""
import os
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from PIL import Image

_env = None


def use_fonts(font_dir, work_dir):
    """Makes every later render find exactly the faces in `font_dir` and nothing else."""
    global _env
    conf = Path(work_dir) / "fonts.conf"
    conf.write_text(f'<?xml version="1.0"?><fontconfig><dir>{Path(font_dir).resolve()}</dir>'
                    f'<cachedir>{Path(work_dir).resolve()}/fontcache</cachedir></fontconfig>')
    _env = dict(os.environ, FONTCONFIG_FILE=str(conf))


def scaled(side, density):
    """A side of `side` plain pixels at `density`, in whole pixels."""
    return int(side * density + 0.5)


def render(art, density=1):
    """An RGBA PIL image of `art` (an svgkit.Art) at its own size times `density` (the picture of a
    "NAME@2x" file has exactly twice the plain file's width and height; at 1.5 an odd side comes
    out rounded to the nearest pixel, half a pixel up)."""
    with tempfile.TemporaryDirectory() as tmp:
        src, out = Path(tmp) / "a.svg", Path(tmp) / "a.png"
        src.write_text(art.svg())
        w, h = scaled(art.w, density), scaled(art.h, density)
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", str(out), str(src)],
                       check=True, env=_env)
        image = Image.open(out).convert("RGBA")
        image.load()
        return image


def render_all(arts, density=1):
    """Renders a dict name -> Art in parallel; returns name -> image."""
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        images = pool.map(lambda art: render(art, density), arts.values())
        return dict(zip(arts.keys(), images))
