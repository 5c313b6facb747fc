"""The build steps of tools/art/build.py, in the order they run."""
import json
import plistlib
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

import fonts
import frames
import render
import svgkit
from packer import atlas_plist, pack


@dataclass
class Context:
    root: Path
    assets: Path
    work: Path
    fonts_ready: bool = False

    def ensure_fonts(self):
        if not self.fonts_ready:
            font_dir = fonts.copy_fonts(self.assets)
            render.use_fonts(font_dir, self.work)
            svgkit.FONT_FILES.update({svgkit.HAND: str(font_dir / "DreamOfMe.ttf"),
                                      svgkit.BOLD: str(font_dir / "Impact.ttf")})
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


ATLASES = ("ingame2", "ui_en/ui_en", "ui_th/ui_th", "ui_id/ui_id", "gameplay", "loading", "ingame", "star",
           "bubble")


def step_sheet(ctx):
    from contact_sheet import contact_sheet
    present = [a for a in ATLASES if (ctx.assets / f"{a}.plist").exists()]
    sheet = contact_sheet([(a, read_atlas(ctx.assets, a)) for a in present], ctx.assets / "fonts/Impact.ttf")
    out = ctx.root / "docs/contact-sheet.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    sheet.convert("RGB").save(out, optimize=True)
    print(f"   {out.relative_to(ctx.root)}: {sheet.width} x {sheet.height}")


STEPS["sheet"] = step_sheet


def localized_image(name, lang):
    """The picture an image key names in `lang`: "x.png" in English, "x_th.png" in Thai."""
    return name if lang == "en" else name.replace(".png", f"_{lang}.png")


def wrapped_height(words, font, width):
    """Lines times line height when `words` wrap at spaces (Thai, without spaces, by width)."""
    lines, line = 1, ""
    for word in words.split(" "):
        candidate = f"{line} {word}".strip()
        if font.getlength(candidate) <= width:
            line = candidate
            continue
        lines += 1
        line = word
        while font.getlength(line) > width:
            lines += 1
            line = line[len(line) // 2:]
    ascent, descent = font.getmetrics()
    return lines * (ascent + descent)


def step_texts(ctx):
    from PIL import ImageFont
    ctx.ensure_fonts()
    data = ctx.texts()
    font = ImageFont.truetype(str(ctx.assets / "fonts/DreamOfMe.ttf"), 30)
    for lang in data["languages"]:
        table = {key: texts[lang] for key, texts in data["texts"].items()}
        table.update({name: localized_image(name, lang) for name in data["images"]})
        for key, (w, h) in data["tutorial_boxes"].items():
            if wrapped_height(table[key], font, w) > h:
                print(f"   warning: {key} ({lang}) may not fit its {w} x {h} box")
        with open(ctx.assets / f"text_{lang}.plist", "wb") as f:
            plistlib.dump(table, f, sort_keys=True)


STEPS = {"fonts": step_fonts, "texts": step_texts, "atlases": step_atlases, "sheet": step_sheet}


def step_sounds(ctx):
    import sounds
    sounds.build(ctx.assets / "sound", ctx.work)


STEPS["sounds"] = step_sounds


def step_digits(ctx):
    import digits
    ctx.ensure_fonts()
    digits.build(ctx.assets, ctx.assets / "fonts/Impact.ttf")


STEPS["digits"] = step_digits


def step_images(ctx):
    import images
    import scenes
    ctx.ensure_fonts()
    frames_by_name = {}
    for atlas in ("ingame2", "ui_en/ui_en", "gameplay"):
        frames_by_name.update(read_atlas(ctx.assets, atlas))
    scenes.tutorial_still(frames_by_name, ctx.assets).save(ctx.assets / "tutorial_bg.jpg", quality=90)
    for name, art in images.files().items():
        image = render.render(art)
        if name.endswith(".jpg"):
            image.convert("RGB").save(ctx.assets / name, quality=92)
        else:
            image.save(ctx.assets / name, optimize=True)


STEPS["images"] = step_images
