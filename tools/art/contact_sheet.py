"""Draws every frame of every atlas into one picture, each with its name under it."""
from PIL import Image, ImageDraw, ImageFont

CELL_W, CELL_H, LABEL_H = 270, 200, 34
BACKGROUND = (236, 240, 238, 255)
CHECKER = ((255, 255, 255, 255), (222, 228, 226, 255))


def checker(w, h, step=12):
    tile = Image.new("RGBA", (w, h), CHECKER[0])
    draw = ImageDraw.Draw(tile)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, 2 * step):
            draw.rectangle((x, y, x + step - 1, y + step - 1), fill=CHECKER[1])
    return tile


def contact_sheet(atlases, font_path, columns=9):
    """atlases: list of (atlas name, {frame name: image}). Frames are shrunk to fit their cell."""
    font = ImageFont.truetype(str(font_path), 15)
    title_font = ImageFont.truetype(str(font_path), 28)
    rows = sum(1 + (len(f) + columns - 1) // columns for _, f in atlases)
    sheet = Image.new("RGBA", (columns * CELL_W, rows * (CELL_H + LABEL_H) + 20), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    y = 10
    for atlas, frames in atlases:
        draw.text((16, y + CELL_H // 2), f"{atlas}  ({len(frames)} frames)", font=title_font, fill=(22, 96, 100),
                  anchor="lm")
        y += CELL_H // 2 + LABEL_H
        for i, name in enumerate(sorted(frames)):
            image = frames[name]
            x = (i % columns) * CELL_W
            if i and i % columns == 0:
                y += CELL_H + LABEL_H
            scale = min(1.0, (CELL_W - 16) / image.width, (CELL_H - 16) / image.height)
            shown = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                                 Image.LANCZOS)
            left, top = x + (CELL_W - shown.width) // 2, y + (CELL_H - shown.height) // 2
            sheet.alpha_composite(checker(shown.width, shown.height), (left, top))
            sheet.alpha_composite(shown, (left, top))
            label = f"{name}  {image.width}x{image.height}"
            draw.text((x + CELL_W // 2, y + CELL_H + 4), label, font=font, fill=(40, 45, 60), anchor="mt")
        y += CELL_H + LABEL_H + LABEL_H // 2
    return sheet.crop((0, 0, sheet.width, y + 10))
