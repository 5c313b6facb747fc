#!/usr/bin/env python3
"""Writes the puzzle assets from the sources in tools/puzzles/<pack>/.

Each source "CC-slug.txt" is chapter CC of its pack:

    name: Heart
    palette:
    R 240 100 90
    D 170 50 60
    grid:
    .RR.RR.
    RRRRRRR

"." is an empty hole, every other character a palette colour; lines starting with "#" are
comments. Single puzzles are square, 3, 5, 8 or 12 a side (the only heights the board lays out):
3 x 3 and 5 x 5 are group 0, 8 x 8 and 12 x 12 group 1. 24 x 24 grids are four-part puzzles cut
into four 12 x 12 pieces (top-left, top-right, bottom-left, bottom-right).
Chapter numbers must follow the game's catalogue order: group 0, then group 1, then four-part.

For every grid it writes, into assets/<directory>/, the bitmap "pic-*.pbm" (plain P1), the colour
file "res-*.pbm" (plain P3) and the picture "puzzle-*.png", removing stale files of that kind.

Usage: generate.py [--root REPO]
"""

import argparse
import math
import pathlib
import re
import struct
import sys
import zlib

PACKS = [("free", "pic"), ("animal", "pic/animal"), ("symbol", "pic/symbol"), ("food", "pic/food")]
SINGLE_SIDES = (3, 5, 8, 12)  # the grid heights the board has a hole spacing for
SMALL_MAX_WIDTH = 7  # the game's size class 0
PIECE_SIDE = 12
FOUR_PART_GROUP = 2
GENERATED = re.compile(r"^(pic|res)-[0-9-]+\.pbm$|^puzzle-[0-9-]+\.png$")

# Board look: cream board with a soft wood rim, holes as soft insets, balls as glossy spheres lit
# from the top-left.
CREAM = (250, 240, 215)
WOOD = (205, 160, 110)
HOLE = (232, 216, 184)
PICTURE_SIDE = 240  # the grid area of every picture, in pixels, whatever the grid size


class SourceError(Exception):
    pass


class Puzzle:
    def __init__(self, path):
        self.path = path
        self.name = None
        self.palette = {}
        self.rows = []
        self.parse(path.read_text(encoding="utf-8"))

    def parse(self, text):
        section = None
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{self.path}:{number}"
            if line.startswith("name:"):
                self.name = line[5:].strip()
            elif line in ("palette:", "grid:"):
                section = line[:-1]
            elif section == "palette":
                parts = line.split()
                if len(parts) != 4 or len(parts[0]) != 1 or parts[0] == ".":
                    raise SourceError(f"{where}: palette lines are 'LETTER R G B'")
                rgb = tuple(int(v) for v in parts[1:])
                if any(not 0 <= v <= 255 for v in rgb) or rgb == (0, 0, 0):
                    raise SourceError(f"{where}: components 0..255, and not pure black (it reads as no colour)")
                self.palette[parts[0]] = rgb
            elif section == "grid":
                unknown = set(line) - set(self.palette) - {"."}
                if unknown:
                    raise SourceError(f"{where}: letters not in the palette: {''.join(sorted(unknown))}")
                self.rows.append(line)
            else:
                raise SourceError(f"{where}: expected 'name:', 'palette:' or 'grid:'")
        if not self.name or not self.rows:
            raise SourceError(f"{self.path}: needs a name and a grid")
        if len({len(r) for r in self.rows}) != 1:
            raise SourceError(f"{self.path}: grid rows differ in length")
        used = {c for r in self.rows for c in r} - {"."}
        if not 2 <= len(used) <= 6:
            raise SourceError(f"{self.path}: uses {len(used)} colours (2 to 6)")

    @property
    def width(self):
        return len(self.rows[0])

    @property
    def height(self):
        return len(self.rows)

    def group(self):
        if self.width == self.height == 2 * PIECE_SIDE:
            return FOUR_PART_GROUP
        if self.width == self.height and self.width in SINGLE_SIDES:
            return 0 if self.width <= SMALL_MAX_WIDTH else 1
        raise SourceError(f"{self.path}: {self.width} x {self.height}; singles 3 x 3, 5 x 5, 8 x 8 or 12 x 12, "
                          "four-part 24 x 24")

    def pieces(self):
        """The grids to write: the whole puzzle, or its four quarters in reading order."""
        if self.group() != FOUR_PART_GROUP:
            return [self.rows]
        return [[row[x:x + PIECE_SIDE] for row in self.rows[y:y + PIECE_SIDE]]
                for y in (0, PIECE_SIDE) for x in (0, PIECE_SIDE)]


def bitmap_text(rows):
    lines = ["P1", f"{len(rows[0])} {len(rows)}"]
    lines += [" ".join("0" if c == "." else "1" for c in row) for row in rows]
    return "\n".join(lines) + "\n"


def colour_text(rows, palette):
    # Empty holes carry the board colour, so the file also views as the picture.
    lines = ["P3", f"{len(rows[0])} {len(rows)}", "255"]
    for row in rows:
        lines.append("  ".join(" ".join(str(v) for v in (CREAM if c == "." else palette[c])) for c in row))
    return "\n".join(lines) + "\n"


# ---- picture rendering ----

def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(distance, radius):
    """Anti-aliased coverage of a pixel whose centre lies `distance` from a disc's centre."""
    return max(0.0, min(1.0, radius - distance + 0.5))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def blend(self, x, y, rgb, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        i = (y * self.width + x) * 4
        p = self.pixels
        a0 = p[i + 3] / 255.0
        a = alpha + a0 * (1 - alpha)
        for k in range(3):
            p[i + k] = clamp((rgb[k] * alpha + p[i + k] * a0 * (1 - alpha)) / a)
        p[i + 3] = clamp(a * 255)

    def stamp(self, sprite, left, top):
        size, texels = sprite
        for dy in range(size):
            for dx in range(size):
                rgb, alpha = texels[dy * size + dx]
                if alpha > 0:
                    self.blend(left + dx, top + dy, rgb, alpha)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 4:(y + 1) * self.width * 4])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def rounded_panel(canvas, inset, radius, rgb):
    """Fills the canvas minus `inset` pixels each side with a rounded rectangle."""
    w, h = canvas.width, canvas.height
    solid = bytes(rgb) + b"\xff"
    for y in range(inset, h - inset):
        py = y + 0.5
        if inset + radius <= py <= h - inset - radius:
            # Between the corners the row is fully covered.
            start, end = (y * w + inset) * 4, (y * w + w - inset) * 4
            canvas.pixels[start:end] = solid * (w - 2 * inset)
            continue
        cy = min(max(py, inset + radius), h - inset - radius)
        for x in range(inset, w - inset):
            px = x + 0.5
            cx = min(max(px, inset + radius), w - inset - radius)
            canvas.blend(x, y, rgb, coverage(math.hypot(px - cx, py - cy), radius))


_sprites = {}


def ball_sprite(cell, rgb):
    """A glossy ball in a cell: soft shadow bottom-right, shading, a white spot top-left."""
    key = ("ball", cell, rgb)
    if key in _sprites:
        return _sprites[key]
    r = cell * 0.45
    c = cell / 2.0
    shadow_offset = max(1.0, cell * 0.06)
    dark = mix(rgb, (20, 30, 40), 0.35)
    light = mix(rgb, (255, 255, 255), 0.35)
    texels = []
    for y in range(cell):
        for x in range(cell):
            px, py = x + 0.5 - c, y + 0.5 - c
            d = math.hypot(px, py)
            ball = coverage(d, r)
            shadow = 0.25 * coverage(math.hypot(px - shadow_offset, py - shadow_offset), r)
            if ball <= 0:
                texels.append(((90, 70, 50), shadow))
                continue
            # Shade by position along the light direction (top-left is lit).
            t = max(-1.0, min(1.0, (px + py) / (2 * r)))
            colour = mix(light, rgb, (t + 1) * 0.9) if t < 0.1 else mix(rgb, dark, (t - 0.1) / 0.9)
            spot = coverage(math.hypot(px + r * 0.38, py + r * 0.38), r * 0.2)
            colour = mix(colour, (255, 255, 255), 0.85 * spot)
            alpha = ball + shadow * (1 - ball)
            texels.append((colour, alpha))
    _sprites[key] = (cell, texels)
    return _sprites[key]


def hole_sprite(cell):
    """An empty hole: a soft inset, darker at its top-left rim where the board shades it."""
    key = ("hole", cell)
    if key in _sprites:
        return _sprites[key]
    r = cell * 0.22
    c = cell / 2.0
    texels = []
    for y in range(cell):
        for x in range(cell):
            px, py = x + 0.5 - c, y + 0.5 - c
            alpha = coverage(math.hypot(px, py), r)
            t = max(-1.0, min(1.0, (px + py) / (2 * r)))
            texels.append((mix(HOLE, mix(HOLE, (150, 120, 90), 0.35), max(0.0, -t)), alpha))
    _sprites[key] = (cell, texels)
    return _sprites[key]


def render(rows, palette):
    cell = PICTURE_SIDE // max(len(rows), len(rows[0]))
    margin = cell // 2 + 4
    canvas = Canvas(len(rows[0]) * cell + 2 * margin, len(rows) * cell + 2 * margin)
    radius = margin + cell * 0.25
    rim = max(3, cell // 8)
    rounded_panel(canvas, 0, radius, WOOD)
    rounded_panel(canvas, rim, radius - rim, CREAM)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            sprite = hole_sprite(cell) if c == "." else ball_sprite(cell, palette[c])
            canvas.stamp(sprite, margin + x * cell, margin + y * cell)
    return canvas.png()


# ---- packs ----

def load_pack(source_dir):
    puzzles = []
    for path in sorted(source_dir.glob("*.txt")):
        match = re.match(r"^(\d+)-", path.name)
        if not match or int(match.group(1)) != len(puzzles):
            raise SourceError(f"{path}: expected the name to start with chapter number {len(puzzles):02d}-")
        puzzles.append(Puzzle(path))
    groups = [p.group() for p in puzzles]
    if groups != sorted(groups):
        raise SourceError(f"{source_dir}: chapters must run group 0 (3 x 3, 5 x 5), group 1, then four-part")
    return puzzles


def write_pack(puzzles, out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    for stale in out_dir.iterdir():
        if stale.is_file() and GENERATED.match(stale.name):
            stale.unlink()
    numbers = {}
    for puzzle in puzzles:
        group = puzzle.group()
        number = numbers.get(group, 0)
        numbers[group] = number + 1
        pieces = puzzle.pieces()
        for piece, rows in enumerate(pieces):
            ident = f"{group}-{number}" if len(pieces) == 1 else f"{group}-{number}-{piece}"
            (out_dir / f"pic-{ident}.pbm").write_text(bitmap_text(rows))
            (out_dir / f"res-{ident}.pbm").write_text(colour_text(rows, puzzle.palette))
            (out_dir / f"puzzle-{ident}.png").write_bytes(render(rows, puzzle.palette))
    return numbers


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    args = parser.parse_args()
    try:
        for source, directory in PACKS:
            puzzles = load_pack(args.root / "tools" / "puzzles" / source)
            numbers = write_pack(puzzles, args.root / "assets" / directory)
            print(f"{directory}: {len(puzzles)} chapters "
                  f"({numbers.get(0, 0)} small, {numbers.get(1, 0)} large, {numbers.get(2, 0)} four-part)")
    except SourceError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
