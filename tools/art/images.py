"""The game's image files (loaded by file name, not from an atlas), as SVG art."""
import frames
from icons import icon
from svgkit import (BALL_COLOURS, BOLD, CREAM, DEEP, HAND, PLUM, SUN, TEAL, WHITE, WOOD, Art, ball,
                    blur, darker, lighter, linear, rgb, shadow, solid, text, rrect)


def pixel_white():
    return Art(1, 1, '<rect width="1" height="1" fill="#fff"/>')


def round_rect():
    """The tutorial's text panel, nine-sliced with 30 px caps."""
    return Art(80, 80, '<rect x="1" y="1" width="78" height="78" rx="26" fill="#fff"/>')


def gradient_bar():
    """A window for the tutorial's veil: black in the middle, fading to white at both ends
    (nine-sliced with 20 px caps top and bottom)."""
    gid = "bar"
    return Art(10, 60, f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                       f'<stop offset="0" stop-color="#fff"/><stop offset="0.33" stop-color="#000"/>'
                       f'<stop offset="0.67" stop-color="#000"/><stop offset="1" stop-color="#fff"/>'
                       f'</linearGradient><rect width="10" height="60" fill="url(#{gid})"/>')


def spotlight():
    """A round window for the tutorial's veil: black in the middle, white at the rim."""
    gid = "spot"
    return Art(64, 64, f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">'
                       f'<stop offset="0" stop-color="#000"/><stop offset="0.55" stop-color="#000"/>'
                       f'<stop offset="1" stop-color="#fff"/></radialGradient>'
                       f'<circle cx="32" cy="32" r="31.5" fill="url(#{gid})"/>')


def studio_logo():
    """Ox Studio: a friendly ox face over the name. Shown 287 px across the screen's width, hanging
    from the top, so the mark keeps to the top 130 px."""
    w, h = 287, 230
    horns = (f'<path d="M 108 44 C 92 40 86 26 92 14 C 98 26 106 30 118 32 Z"/>'
             f'<path d="M 179 44 C 195 40 201 26 195 14 C 189 26 181 30 169 32 Z"/>')
    head = '<circle cx="143.5" cy="54" r="32"/>'
    snout = '<ellipse cx="143.5" cy="68" rx="20" ry="13"/>'
    face = (f'{solid(horns, CREAM, darker(WOOD, 0.3), 3)}{shadow(head, 2, 3, 2)}'
            f'{solid(head, WOOD, darker(WOOD, 0.35), 3)}{solid(snout, lighter(WOOD, 0.45), darker(WOOD, 0.3), 3)}'
            f'<circle cx="131" cy="46" r="4.5" fill="{rgb(DEEP)}"/><circle cx="156" cy="46" r="4.5" fill="{rgb(DEEP)}"/>'
            f'<circle cx="137" cy="68" r="3" fill="{rgb(darker(WOOD, 0.4))}"/>'
            f'<circle cx="150" cy="68" r="3" fill="{rgb(darker(WOOD, 0.4))}"/>')
    return Art(w, h, f'<rect width="{w}" height="{h}" fill="{rgb(CREAM)}"/>{face}'
                     f'{text(143.5, 114, "OX STUDIO", 24, BOLD, TEAL, DEEP, 4, spacing=2)}')


def publisher_logo():
    """Corvane Games: a round bird over the name, centred on the screen."""
    w, h = 287, 240
    body = '<circle cx="143.5" cy="98" r="34"/>'
    beak = '<path d="M 172 92 L 194 100 L 172 108 Z"/>'
    wing = '<path d="M 118 96 C 124 120 142 122 150 112 C 138 112 128 106 118 96 Z"/>'
    bird = (f'{shadow(body, 2, 3, 2)}{solid(body, PLUM, darker(PLUM, 0.35), 3)}'
            f'{solid(beak, SUN, darker(SUN, 0.35), 3)}'
            f'<circle cx="156" cy="88" r="7" fill="#fff"/><circle cx="158" cy="88" r="3.5" fill="{rgb(DEEP)}"/>'
            f'{solid(wing, lighter(PLUM, 0.4), darker(PLUM, 0.35), 2.5)}')
    return Art(w, h, f'<rect width="{w}" height="{h}" fill="{rgb((236, 250, 247))}"/>{bird}'
                     f'{text(143.5, 160, "CORVANE GAMES", 22, BOLD, PLUM, darker(PLUM, 0.45), 3, spacing=2)}')


def mini_board(x, y, size, angle, pattern):
    """A small tilted pin board with a few balls, for the title picture's corners."""
    step = size / 4.6
    cells = []
    for r, line in enumerate(pattern):
        for c, v in enumerate(line):
            cx, cy = x + step * (c + 0.8), y + step * (r + 0.8)
            if v == ".":
                cells.append(f'<circle cx="{cx}" cy="{cy}" r="{step * 0.18}" fill="rgb(190,156,118)"/>')
            else:
                b = ball(round(step), BALL_COLOURS[int(v)])
                cells.append(f'<g transform="translate({cx - step / 2},{cy - step / 2})">{b.body}</g>')
    frame = rrect(x, y, size, size, size * 0.14)
    inner = rrect(x + size * 0.05, y + size * 0.05, size * 0.9, size * 0.9, size * 0.1)
    return (f'<g transform="rotate({angle} {x + size / 2} {y + size / 2})">{shadow(frame, 6, 10, 8)}'
            f'{solid(frame, WOOD, darker(WOOD, 0.3), 5)}{solid(inner, CREAM, darker(WOOD, 0.15), 3)}'
            f'{"".join(cells)}</g>')


def title_picture():
    """The main menu's picture: the game's name over a teal table with boards and loose balls.
    The middle stays calm for the buttons; the bubble and the ball play above them."""
    w, h = frames.SCREEN_W, frames.SCREEN_H
    cx = w / 2
    gid, g = linear(lighter(TEAL, 0.25), TEAL, 0, 0, 0, 1)
    hid = "halo"
    halo = (f'<radialGradient id="{hid}" cx="0.5" cy="0.55" r="0.5"><stop offset="0" stop-color="#fff" '
            f'stop-opacity="0.35"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>'
            f'<ellipse cx="{cx}" cy="{h * 0.55}" rx="{h * 0.75}" ry="{h * 0.5}" fill="url(#{hid})"/>')
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#fff" opacity="0.12"/>'
                   for x in range(20, w, 72) for y in range(30, h, 72))
    boards = (mini_board(cx - 640, 620, 270, -12, ["0.1.", ".21.", "3..0", ".3.2"])
              + mini_board(cx + 380, 640, 260, 10, [".0.2", "13..", ".2.1", "0..3"]))
    loose = "".join(f'<g transform="translate({x},{y})">{ball(s, BALL_COLOURS[i % 4]).body}</g>'
                    for i, (x, y, s) in enumerate([(cx - 470, 420, 64), (cx - 380, 530, 48), (cx + 330, 430, 60),
                                                   (cx + 290, 540, 44), (cx - 600, 300, 56), (cx + 560, 250, 70),
                                                   (cx - 860, 760, 60), (cx + 820, 820, 56)]))
    sparkles = "".join(icon("star", x - s, y - s, 2 * s, darker(SUN, 0.3), c, 2)
                       for x, y, s, c in [(cx - 330, 90, 16, WHITE), (cx + 340, 70, 20, SUN), (cx - 420, 200, 12, SUN),
                                          (cx + 430, 190, 12, WHITE)])
    fid, f = blur(6)
    title = (f'{f}<g filter="url(#{fid})" opacity="0.35" transform="translate(6,10)">'
             f'{text(cx, 160, "Pegloom", 140, HAND, DEEP, DEEP, 20)}</g>'
             f'{text(cx, 160, "Pegloom", 140, HAND, WHITE, DEEP, 20)}')
    return Art(w, h, f'{g}<rect width="{w}" height="{h}" fill="url(#{gid})"/>{dots}{halo}{boards}{loose}'
                     f'{sparkles}{title}')


# Extra densities per image (see engine/gfx/ImageDensity.h). The logos fill the screen's width from
# 287 units: a 1280-pixel-wide window needs 4.5 texels per unit (so @5x), a 2560-pixel one 8.9
# (@8x keeps it within 1.25 pixels per texel). The rest are drawn near scale 1: @2x.
DENSITIES = {"ox-logo.jpg": (5, 8), "corvane-logo.jpg": (5, 8), "title_bg.jpg": (2,), "circle.png": (2, 4),
             "round-rect.png": (2,), "gradient.png": (2,),
             **{f"box_bg_a_{quarter}.png": (2,) for quarter in range(4)}}


def files():
    f = {"pixel-white.png": pixel_white(), "round-rect.png": round_rect(), "gradient.png": gradient_bar(),
         "circle.png": spotlight(), "ox-logo.jpg": studio_logo(), "corvane-logo.jpg": publisher_logo(),
         "title_bg.jpg": title_picture()}
    for quarter in range(4):
        f[f"box_bg_a_{quarter}.png"] = frames.box(selected=True, quarter=quarter)
    return f
