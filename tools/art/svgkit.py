"""Small SVG vocabulary for the game's art: palette, light, buttons, balls, words.

Every builder returns an `Art`: a canvas size and the SVG markup drawn on it. One light comes
from the top-left for every object; outlines are at least 3 px; corners are rounded.
"""
import itertools
from dataclasses import dataclass
from xml.sax.saxutils import escape

# ---- palette ----
TEAL = (57, 191, 188)
TIMER = (70, 180, 174)
DEEP = (22, 96, 100)
MINT = (190, 240, 232)
CORAL = (240, 100, 90)
SUN = (250, 200, 60)
LEAF = (110, 190, 80)
SKY = (70, 150, 230)
PLUM = (150, 90, 180)
CREAM = (250, 240, 215)
WOOD = (205, 160, 110)
INK = (40, 45, 60)
WHITE = (255, 255, 255)
BALL_COLOURS = (CORAL, SUN, LEAF, SKY)

HAND = "Purisa"  # the handwritten face (fonts/DreamOfMe.ttf)
BOLD = "Roboto Condensed"  # the bold condensed face (fonts/Impact.ttf)

_ids = itertools.count()


def uid(prefix):
    return f"{prefix}{next(_ids)}"


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def darker(c, amount=0.15):
    return mix(c, (0, 0, 0), amount)


def lighter(c, amount=0.35):
    return mix(c, WHITE, amount)


def rgb(c):
    return f"rgb({c[0]},{c[1]},{c[2]})"


@dataclass
class Art:
    w: int
    h: int
    body: str

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{self.body}</svg>')


# ---- paints and effects ----

def linear(c_top, c_bottom, x1=0, y1=0, x2=0.6, y2=1):
    """A gradient along the light: from the lit top-left to the shaded bottom-right."""
    gid = uid("g")
    return gid, (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                 f'<stop offset="0" stop-color="{rgb(c_top)}"/>'
                 f'<stop offset="1" stop-color="{rgb(c_bottom)}"/></linearGradient>')


def blur(std):
    fid = uid("f")
    return fid, (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                 f'<feGaussianBlur stdDeviation="{std}"/></filter>')


def shadow(shape, dx=3, dy=6, std=4, opacity=0.35):
    """A soft drop shadow bottom-right of `shape` (SVG markup without fill)."""
    fid, f = blur(std)
    return (f'{f}<g filter="url(#{fid})" opacity="{opacity}" transform="translate({dx},{dy})">'
            f'<g fill="{rgb(DEEP)}" stroke="none">{shape}</g></g>')


def rrect(x, y, w, h, r):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}"/>'


def circle(cx, cy, r):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}"/>'


def solid(shape, fill, stroke=None, width=0, extra=""):
    s = f' stroke="{rgb(stroke)}" stroke-width="{width}" stroke-linejoin="round"' if stroke else ' stroke="none"'
    f = f'url(#{fill})' if isinstance(fill, str) else rgb(fill)
    return f'<g fill="{f}"{s}{extra}>{shape}</g>'


def gloss(x, y, w, h, opacity=0.45):
    """The soft top-left highlight on a face."""
    gid = uid("h")
    return (f'<radialGradient id="{gid}" cx="0.3" cy="0.25" r="0.6">'
            f'<stop offset="0" stop-color="#fff" stop-opacity="{opacity}"/>'
            f'<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{min(w, h) / 2}" fill="url(#{gid})"/>')


# ---- words ----

# Face name -> font file, set once the fonts are in place; used to fit words to their room.
FONT_FILES = {}


def text_width(words, size, face):
    """How wide `words` are at `size` in `face`, or None when the face is not known."""
    from PIL import ImageFont
    if face not in FONT_FILES:
        return None
    return ImageFont.truetype(FONT_FILES[face], 100).getlength(words) * size / 100


def fitted(words, size, face, max_width):
    """`size`, made smaller until `words` fit in `max_width` px."""
    width = text_width(words, size, face) if max_width else None
    return size if width is None or width <= max_width else size * max_width / width


def text(x, y, words, size, face=BOLD, fill=WHITE, outline=DEEP, outline_width=None, anchor="middle",
         weight="bold", spacing=0, max_width=None):
    """Words with an outline drawn under the fill, so the letters keep their full weight."""
    shrunk = fitted(words, size, face, max_width)
    y -= (size - shrunk) * 0.36
    size = shrunk
    ow = outline_width if outline_width is not None else max(3, round(size * 0.12))
    stroke = (f' stroke="{rgb(outline)}" stroke-width="{ow}" stroke-linejoin="round" paint-order="stroke"'
              if outline else "")
    return (f'<text x="{x}" y="{y}" font-family="{face}" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="{anchor}" letter-spacing="{spacing}" fill="{rgb(fill)}"{stroke}>'
            f'{escape(words)}</text>')


# ---- objects ----

def face_shape(shape, x, y, w, h):
    if shape == "round":
        return circle(x + w / 2, y + h / 2, min(w, h) / 2)
    if shape == "pill":
        return rrect(x, y, w, h, h / 2)
    return rrect(x, y, w, h, min(w, h) / 4)


def button(w, h, colour, content, pressed=False, shape="round", margin=8, drop=5):
    """A button: accent face, darker outline of the same hue, white content.

    The pressed look is darker by 15 %, its face sits `drop` px lower and its shadow is gone; both
    looks share the canvas size so nothing jumps when the frame changes. `content` is markup
    drawn in a box of the face's size with its origin at the face's top-left.
    """
    base = darker(colour) if pressed else colour
    fx, fy = margin, margin + (drop if pressed else 0)
    fw, fh = w - 2 * margin, h - 2 * margin - drop
    outline = darker(base, 0.3)
    gid, g = linear(lighter(base, 0.25), base)
    parts = [g]
    if not pressed:
        parts.append(shadow(face_shape(shape, fx, fy, fw, fh), dx=2, dy=drop, std=3))
    parts.append(solid(face_shape(shape, fx, fy, fw, fh), gid, outline, 4))
    parts.append(gloss(fx + 4, fy + 3, fw - 8, fh * 0.55, 0.5))
    parts.append(f'<g transform="translate({fx},{fy})">{content(fw, fh, outline)}</g>')
    return Art(w, h, "".join(parts))


def ball(size, colour, spot=True, shade=True):
    """A glossy sphere: lit top-left, shaded bottom-right, a small white specular spot."""
    c = size / 2
    r = size * 0.44
    parts = []
    if shade:
        parts.append(shadow(circle(c, c, r), dx=size * 0.03, dy=size * 0.05, std=size * 0.03, opacity=0.3))
        gid = uid("b")
        parts.append(f'<radialGradient id="{gid}" cx="0.38" cy="0.34" r="0.72">'
                     f'<stop offset="0" stop-color="{rgb(lighter(colour, 0.45))}"/>'
                     f'<stop offset="0.55" stop-color="{rgb(colour)}"/>'
                     f'<stop offset="1" stop-color="{rgb(darker(colour, 0.35))}"/></radialGradient>')
        parts.append(solid(circle(c, c, r), gid, darker(colour, 0.4), max(3, size * 0.025)))
    else:
        parts.append(solid(circle(c, c, r), colour))
    if spot:
        fid, f = blur(size * 0.012)
        parts.append(f'{f}<ellipse cx="{c - r * 0.36}" cy="{c - r * 0.42}" rx="{r * 0.24}" ry="{r * 0.16}" '
                     f'transform="rotate(-35 {c - r * 0.36} {c - r * 0.42})" fill="#fff" opacity="0.9" '
                     f'filter="url(#{fid})"/>')
    return Art(size, size, "".join(parts))


def panel(w, h, fill, outline, radius=None, shadowed=True, margin=8, body=""):
    """A rounded panel with the common light; `body` is drawn over it in canvas coordinates."""
    r = radius if radius is not None else min(w, h) / 4
    fw, fh = w - 2 * margin, h - 2 * margin
    gid, g = linear(lighter(fill, 0.2), fill)
    parts = [g]
    if shadowed:
        parts.append(shadow(rrect(margin, margin, fw, fh, r), dx=2, dy=4, std=3))
    parts.append(solid(rrect(margin, margin, fw, fh, r), gid, outline, 4))
    parts.append(body)
    return Art(w, h, "".join(parts))
