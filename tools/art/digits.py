"""The digit sheets of the atlas labels: equal cells in one row, cell 0 showing the first glyph."""
from PIL import Image, ImageDraw, ImageFont

INK = (40, 45, 60, 255)
WHITE = (255, 255, 255, 255)
DEEP = (22, 96, 100, 255)
SUN = (250, 200, 60, 255)
SOFT_GREY = (150, 150, 150, 255)  # an outline that the label's tint darkens along with the fill

CLUES = [str(n) for n in range(13)]  # runs of 0..12 holes, one number per cell

# name -> (cell width, cell height, first character, glyphs, fill, outline, turned)
SHEETS = {
    "digit-1.png": (40, 40, "0", CLUES, INK, None, False),
    "digit-2.png": (40, 40, "0", CLUES, INK, None, True),
    "digit-9.png": (90, 90, "0", CLUES, INK, None, False),
    "digit-10.png": (90, 90, "0", CLUES, INK, None, True),
    "digit-3.png": (50, 65, "0", [str(n) for n in range(10)], WHITE, DEEP, False),
    "digit-4.png": (27, 35, "0", [str(n) for n in range(10)] + [":"], WHITE, SOFT_GREY, False),
    "digit-11.png": (148, 200, "1", [str(n) for n in range(1, 10)], SUN, DEEP, False),
}


def cell(glyph, w, h, font_path, fill, outline, turned):
    """One glyph centred in its cell; a turned glyph is laid on its side (a quarter turn
    anticlockwise) so that it stands upright once the label is turned a quarter clockwise."""
    stroke = max(2, round(h * 0.07)) if outline else 0
    room_w = (w - 2 * stroke) * (0.78 if len(glyph) > 1 else 0.9)
    room_h = h - 2 * stroke - h * 0.12
    size = h
    font = ImageFont.truetype(font_path, size)
    while size > 6:
        font = ImageFont.truetype(font_path, size)
        left, top, right, bottom = font.getbbox(glyph, stroke_width=stroke, anchor="mm")
        if right - left <= room_w and bottom - top <= room_h:
            break
        size -= 1
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((w / 2, h / 2), glyph, font=font, fill=fill, anchor="mm", stroke_width=stroke,
                               stroke_fill=outline)
    return image.rotate(90) if turned else image


def build(out_dir, font_path, density, density_name):
    """Every sheet with `density` times the cell size in pixels, saved as `density_name(name, density)`:
    the cells stay the plain sheet's in design units. A sheet whose cells would not come out in
    whole pixels at `density` gets no such variant (the window takes the next denser one)."""
    for name, (w, h, first, glyphs, fill, outline, turned) in SHEETS.items():
        if (w * density) % 1 or (h * density) % 1:
            continue
        w, h = int(w * density), int(h * density)
        sheet = Image.new("RGBA", (w * len(glyphs), h), (0, 0, 0, 0))
        for i, glyph in enumerate(glyphs):
            sheet.alpha_composite(cell(glyph, w, h, str(font_path), fill, outline, turned), (i * w, 0))
        sheet.save(out_dir / density_name(name, density), optimize=True)
