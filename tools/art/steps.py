"""The build steps of tools/art/build.py, in the order they run."""
import json
import plistlib
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

import fonts
import frames
import render
from packer import atlas_plist, pack


@dataclass
class Context:
    root: Path
    assets: Path
    work: Path
    fonts_ready: bool = False

    def ensure_fonts(self):
        if not self.fonts_ready:
            render.use_fonts(fonts.copy_fonts(self.assets), self.work)
            self.fonts_ready = True

    def texts(self):
        return json.loads((self.root / "tools/art/texts.json").read_text())


def leaderboard_words(texts, lang):
    return {key: texts["leaderboard_words"][key][lang] for key in texts["leaderboard_words"]}


def atlas_sources(ctx):
    """Atlas path (without extension) -> frame name -> Art."""
    texts = ctx.texts()
    sources = {"ingame2": frames.ingame2(),
               "ui_en/ui_en": frames.ui_en(leaderboard_words(texts, "en")),
               "gameplay": frames.gameplay(),
               "loading": frames.loading()}
    for lang in ("th", "id"):
        sources[f"ui_{lang}/ui_{lang}"] = frames.localized(lang, leaderboard_words(texts, lang))
    return sources


def write_atlas(ctx, atlas, images, aliases=None):
    sheet, rects = pack(images)
    for alias, target in (aliases or {}).items():
        if target in rects:
            rects[alias] = rects[target]
    png = ctx.assets / f"{atlas}.png"
    png.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(png, optimize=True)
    (ctx.assets / f"{atlas}.plist").write_text(atlas_plist(png.name, rects))
    print(f"   {atlas}: {len(rects)} frames, {sheet.width} x {sheet.height}")


def step_fonts(ctx):
    ctx.ensure_fonts()


def step_atlases(ctx):
    ctx.ensure_fonts()
    for atlas, arts in atlas_sources(ctx).items():
        write_atlas(ctx, atlas, render.render_all(arts), frames.ALIASES)


def read_atlas(assets, atlas):
    """name -> PIL image of every frame of a committed atlas."""
    with open(assets / f"{atlas}.plist", "rb") as f:
        plist = plistlib.load(f)
    sheet = Image.open((assets / atlas).parent / plist["texture"]).convert("RGBA")
    return {name: sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
            for name, r in plist["frames"].items()}


STEPS = {"fonts": step_fonts, "atlases": step_atlases}
