"""The build steps of tools/art/build.py, in the order they run."""
import json
import subprocess
import plistlib
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

import anims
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


def picture_words(texts, lang):
    return {key: texts["picture_words"][key][lang] for key in texts["picture_words"]}


def atlas_sources(ctx):
    """Atlas path (without extension) -> frame name -> Art."""
    texts = ctx.texts()
    explosion, _ = anims.explosion_frames()
    sources = {"ingame2": frames.ingame2(),
               "ui_en/ui_en": frames.ui_en(picture_words(texts, "en")),
               "gameplay": {**frames.gameplay(), **explosion},
               "loading": frames.loading()}
    for lang in ("th", "id"):
        sources[f"ui_{lang}/ui_{lang}"] = frames.localized(lang, picture_words(texts, lang))
    return sources


# Every atlas ships plain, at one and a half times and at twice the resolution ("NAME@1.5x.plist"
# with "NAME@1.5x.png", "NAME@2x..."), so a window up to twice the design height draws each frame
# at about a texel per pixel or finer, and a 1600-pixel window holds 2.25 rather than 4 times the
# plain texels.
ATLAS_DENSITIES = (1, 1.5, 2)
WHOLE_DENSITIES = tuple(d for d in ATLAS_DENSITIES if float(d).is_integer())


def density_name(name, density):
    """"a/b.png" for 1, "a/b@2x.png" for 2, "a/b@1.5x.png" for 1.5: the engine's name of a density
    variant."""
    if density == 1:
        return name
    stem, dot, ext = name.rpartition(".")
    number = f"{density:g}"
    return f"{stem}@{number}x{dot}{ext}" if dot else f"{name}@{number}x"


def write_atlas(ctx, atlas, images, aliases=None, density=1):
    # Gutters grow with the density, so a frame filtered at any scale still never shows a neighbour.
    sheet, rects = pack(images, gutter=round(2 * density))
    for alias, target in (aliases or {}).items():
        if target in rects:
            rects[alias] = rects[target]
    name = density_name(atlas, density)
    png = ctx.assets / f"{name}.png"
    png.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(png, optimize=True)
    (ctx.assets / f"{name}.plist").write_text(atlas_plist(png.name, rects))
    print(f"   {name}: {len(rects)} frames, {sheet.width} x {sheet.height}")


def write_atlas_densities(ctx, atlas, arts, aliases=None, densities=ATLAS_DENSITIES):
    for density in densities:
        write_atlas(ctx, atlas, render.render_all(arts, density), aliases, density)


def step_fonts(ctx):
    ctx.ensure_fonts()


def step_atlases(ctx):
    ctx.ensure_fonts()
    for atlas, arts in atlas_sources(ctx).items():
        write_atlas_densities(ctx, atlas, arts, frames.ALIASES)


def read_atlas(assets, atlas):
    """name -> PIL image of every frame of a committed atlas."""
    with open(assets / f"{atlas}.plist", "rb") as f:
        plist = plistlib.load(f)
    sheet = Image.open((assets / atlas).parent / plist["texture"]).convert("RGBA")
    return {name: sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
            for name, r in plist["frames"].items()}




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




def localized_image(name, lang):
    """The picture an image key names in `lang`: "x.png" in English, "x_th.png" in Thai."""
    stem, dot, extension = name.rpartition(".")
    return name if lang == "en" else f"{stem}_{lang}{dot}{extension}"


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




def step_sounds(ctx):
    import sounds
    sounds.build(ctx.assets / "sound", ctx.work)




def step_digits(ctx):
    import digits
    ctx.ensure_fonts()
    for density in ATLAS_DENSITIES:
        digits.build(ctx.assets, ctx.assets / "fonts/Impact.ttf", density, density_name)




def step_images(ctx):
    import images
    import scenes
    ctx.ensure_fonts()
    # The tutorial's still in every language, composed from the atlases of each whole density
    # (the timer's digit sheet has no 1.5x): the language's word pictures stand in for the
    # English ones.
    data = ctx.texts()
    for density in WHOLE_DENSITIES:
        for lang in data["languages"]:
            frames_by_name = {}
            for atlas in ("ingame2", "ui_en/ui_en", "gameplay"):
                frames_by_name.update(read_atlas(ctx.assets, density_name(atlas, density)))
            words = read_atlas(ctx.assets, density_name(f"ui_{lang}/ui_{lang}", density))
            for name in data["images"]:
                if localized_image(name, lang) in words:
                    frames_by_name[name] = words[localized_image(name, lang)]
            still = scenes.tutorial_still(frames_by_name, ctx.assets, density, lambda n: density_name(n, density))
            still.save(ctx.assets / density_name(localized_image("tutorial_bg.jpg", lang), density), quality=90)
    for name, art in images.files().items():
        for density in (1, *images.DENSITIES.get(name, ())):
            image = render.render(art, density)
            path = ctx.assets / density_name(name, density)
            if name.endswith(".jpg"):
                image.convert("RGB").save(path, quality=92)
            else:
                image.save(path, optimize=True)




def step_embedded(ctx):
    import embed
    images = render.render_all(embed.arts())
    sources = [ctx.root / "publisher/EmbeddedImages.h", ctx.root / "publisher/EmbeddedImages.cpp"]
    embed.write_sources(images, *sources)
    subprocess.run(["clang-format", "-i", *map(str, sources)], check=True, cwd=ctx.root)




def step_anims(ctx):
    _, animations = anims.explosion_frames()
    (ctx.assets / "explode_animation.plist").write_text(anims.animation_plist(animations))
    star, bubble = anims.star_frames(), anims.bubble_frames()
    # The armatures show their parts enlarged: @1.5x would be soft where @2x is not.
    write_atlas_densities(ctx, "star", star, densities=WHOLE_DENSITIES)
    write_atlas_densities(ctx, "bubble", bubble, densities=WHOLE_DENSITIES)
    write_atlas_densities(ctx, "ingame", {**star, **bubble}, densities=WHOLE_DENSITIES)
    anims.write_json(ctx.assets / "star.json", anims.star_armature())
    anims.write_json(ctx.assets / "bubble.json", anims.bubble_armature())




# ---- the manifest: every asset the game names, with its kind ----

SHADERS = {"grayscale": ("grayscale.vsh", "grayscale.fsh"), "gradient": ("gradient.vsh", "gradient.fsh")}
ARMATURES = {"star": ("star.json", "star"), "bubble": ("bubble.json", "bubble")}
FONT_FILES = ("fonts/DreamOfMe.ttf", "fonts/Impact.ttf")


def manifest_lines(ctx):
    import digits
    import embed
    import images
    import sounds
    data = ctx.texts()
    lines = ["# Every asset the game names, one a line: a kind, then its fields (see",
             "# tests/assets/ManifestTest.cpp). Made by tools/art/build.py (step \"manifest\").", ""]
    sources = atlas_sources(ctx)
    sources.update({"star": anims.star_frames(), "bubble": anims.bubble_frames()})
    sources["ingame"] = {**sources["star"], **sources["bubble"]}
    for atlas in ATLASES:
        lines.append(f"atlas {atlas}")
        names = set(sources[atlas]) | ({a for a, t in frames.ALIASES.items() if t in sources[atlas]})
        lines += [f"frame {atlas} {name}" for name in sorted(names)]
    lines.append("")
    lines += [f"image {name}" for name in sorted(images.files())] + ["image icon.png"]
    lines += [f"image {localized_image('tutorial_bg.jpg', lang)}" for lang in data["languages"]]
    lines += [f"digits {name} {w} {h} {first} {len(glyphs)}"
              for name, (w, h, first, glyphs, *_rest) in digits.SHEETS.items()]
    _, animations = anims.explosion_frames()
    lines += [f"animation explode_animation.plist {name} gameplay" for name in sorted(animations)]
    lines += [f"armature {json_file} {name} {atlas}" for atlas, (json_file, name) in ARMATURES.items()]
    lines += [f"armature {json_file} {name} ingame" for json_file, name in ARMATURES.values()]
    lines += [f"font {name}" for name in FONT_FILES]
    lines += [f"sound sound/{name}" for name in sounds.SOUNDS]
    lines += [f"text text_{lang}.plist ui_{lang}/ui_{lang}" for lang in data["languages"]]
    lines += [f"key {key}" for key in sorted(data["texts"])] + [f"key {name}" for name in data["images"]]
    lines += [f"shader {name} {v} {f}" for name, (v, f) in SHADERS.items()]
    lines += [f"embedded {name} {image.width} {image.height}"
              for name, image in render.render_all(embed.arts()).items()]
    return lines


def step_manifest(ctx):
    ctx.ensure_fonts()
    (ctx.assets / "manifest.txt").write_text("\n".join(manifest_lines(ctx)) + "\n")


def step_icon(ctx):
    """The application icon: the icon theme's sizes and SVG under dist/, the window's in assets/."""
    import app_icon
    themes = ctx.root / "dist/icons/hicolor"
    name = "io.pegloom.Pegloom"
    scalable = themes / "scalable/apps" / f"{name}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(app_icon.scalable_svg())
    for size in app_icon.THEME_SIZES:
        out = themes / f"{size}x{size}/apps" / f"{name}.png"
        out.parent.mkdir(parents=True, exist_ok=True)
        render.render(app_icon.art(size)).save(out, optimize=True)
    render.render(app_icon.art(app_icon.WINDOW_SIZE)).save(ctx.assets / "icon.png", optimize=True)


STEPS = {"fonts": step_fonts, "texts": step_texts, "atlases": step_atlases, "digits": step_digits,
         "images": step_images, "sounds": step_sounds, "embedded": step_embedded, "anims": step_anims,
         "manifest": step_manifest, "sheet": step_sheet,
         "icon": step_icon}
