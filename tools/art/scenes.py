"""Pictures composed from the game's own frames: the tutorial's still of the board."""
from PIL import Image, ImageDraw, ImageFont

W, H = 2240, 1024  # the picture; it is shown centred, so it covers every screen shape
# The screen the left- and right-anchored parts are laid out for: the narrowest the game allows
# (4:3), so no screen cuts them off.
SCREEN_W = 1366
CX, CY = W / 2, H / 2
LEFT = (W - SCREEN_W) / 2
TIMER = (70, 180, 174)

# The still's puzzle: a heart, with the tutorial's places in it (a ball at column 4 of row 1, a
# cross at column 6 of row 2, row 4 and column 2 revealed by a hint).
HEART = ["...##..##...",
         "..####.####.",
         ".#####.#####",
         "############",
         "############",
         ".##########.",
         ".##########.",
         "..########..",
         "...######...",
         "....####....",
         ".....##.....",
         "............"]
PLAYED_ROWS = (0, 1, 4)
PLAYED_COLS = (2,)
CROSSES = ((6, 2), (6, 1), (0, 1), (11, 1))


def clue(line):
    runs, n = [], 0
    for c in line + ".":
        if c == "#":
            n += 1
        elif n:
            runs.append(n)
            n = 0
    return runs


def place(canvas, image, x, y, anchor=(0.5, 0.5), scale=1.0, tint=None, d=1):
    """Draws `image` with its anchor at design point (x, y), y up from the bottom, on a canvas of
    `d` pixels per design unit."""
    if scale != 1.0:
        image = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                             Image.LANCZOS)
    if tint:
        r, g, b, a = image.split()
        image = Image.merge("RGBA", (r.point(lambda v: v * tint[0] // 255), g.point(lambda v: v * tint[1] // 255),
                                     b.point(lambda v: v * tint[2] // 255), a))
    left = round(x * d - anchor[0] * image.width)
    top = round((H - y) * d - (1 - anchor[1]) * image.height)
    canvas.alpha_composite(image, (left, top))


def digit_glyphs(sheet_path, cell, text, turned=False, d=1):
    """An atlas label's picture: one cell per character from a digit sheet whose first cell is
    "0" (cells of `cell` design units, `d` pixels each); a turned label is given the board's
    quarter turn clockwise."""
    sheet = Image.open(sheet_path).convert("RGBA")
    w, h = cell[0] * d, cell[1] * d
    label = Image.new("RGBA", (max(1, w * len(text)), h), (0, 0, 0, 0))
    for i, c in enumerate(text):
        n = ord(c) - ord("0")
        label.alpha_composite(sheet.crop((n * w, 0, (n + 1) * w, h)), (i * w, 0))
    return label.rotate(-90, expand=True) if turned else label


def tutorial_still(frames, assets, d=1, sheet=lambda name: name):
    """The board as the tutorial talks about it: a 12 x 12 puzzle in play, `d` pixels per design
    unit from frames and digit sheets of that density (`sheet` names a sheet's file)."""
    canvas = Image.new("RGBA", (W * d, H * d), (0, 0, 0, 255))

    def put(image, x, y, anchor=(0.5, 0.5), scale=1.0, tint=None):
        place(canvas, image, x, y, anchor, scale, tint, d)

    put(frames["popup_bg_b.png"], CX, CY)
    put(frames["bg_star.png"], LEFT, H, (0, 1))
    title, box = frames["puzzle_text.png"], frames["box_level.png"]
    put(title, LEFT + 10, H * 0.85, (0, 0))
    put(box, LEFT + 10 + title.width / d, H * 0.85, (0, 0))
    font = ImageFont.truetype(str(assets / "fonts/DreamOfMe.ttf"), round(box.height * 0.7))
    ImageDraw.Draw(canvas).text(((LEFT + 10) * d + title.width + box.width / 2, (H - H * 0.85) * d - box.height / 2),
                                "1", font=font, fill=(255, 255, 255), anchor="mm")
    put(frames["button_pause.png"], LEFT + SCREEN_W, CY + 510, (1, 0.5))
    # Right of the tutorial's buttons (back, home and next, 200 apart at the top centre).
    put(digit_glyphs(assets / sheet("digit-4.png"), (27, 35), "00:42", d=d), CX + 360, H * 0.9, tint=TIMER)
    board = frames["pinboard.png"]
    put(board, CX + 50, CY, scale=460 * d / board.width)
    put(frames["bg_ingame.png"], CX, 0, (0.5, 0))
    put(frames["button_bubbles-b.png"], CX - 178, CY - 315)
    put(frames["button_hints-a.png"], CX - 12, CY - 318)
    put(frames["button_cross-a.png"], CX + 160, CY - 324)
    for row, line in enumerate(HEART):
        for col, cell in enumerate(line):
            x, y = CX - 150 + 36 * col, CY + 200 - 36 * row
            revealed = row in PLAYED_ROWS or col in PLAYED_COLS
            if revealed and cell == "#":
                put(frames["pin-ball-1.png"], x, y, scale=0.25)
            elif revealed or (col, row) in CROSSES:
                put(frames["item_x.png"], x, y, scale=0.25)
            else:
                put(frames["item_spot.png"], x, y)
    for col in range(12):
        runs = clue("".join(line[col] for line in HEART))
        label = digit_glyphs(assets / sheet("digit-2.png"), (40, 40), "".join(chr(48 + n) for n in runs), True, d)
        put(label, CX - 150 + 36 * col, CY + 240, (0.5, 0), scale=0.5)
    for row, line in enumerate(HEART):
        label = digit_glyphs(assets / sheet("digit-1.png"), (40, 40), "".join(chr(48 + n) for n in clue(line)), d=d)
        put(label, CX - 180, CY + 200 - 36 * row, (1, 0.5), scale=0.5)
    return canvas.convert("RGB")
