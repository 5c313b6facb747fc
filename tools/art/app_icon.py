"""The application icon: a teal tile holding a 3 x 3 pin board, five holes filled with the game's
balls in a plus and the four corners crossed out, so it reads as the game at 16 px too.

Drawn once in a 512 x 512 box; the scalable SVG and every PNG size of the icon theme come from
the same markup. Filters are left out so small sizes stay crisp and the SVG renders anywhere.
"""
from svgkit import (BALL_COLOURS, CREAM, DEEP, TEAL, WOOD, Art, darker, lighter, linear, rgb, rrect,
                    solid)

BOX = 512
# The sizes the hicolor icon theme looks in, and the window icon's.
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
WINDOW_SIZE = 128


def _ball(cx, cy, r, colour):
    gid, g = linear(lighter(colour, 0.45), darker(colour, 0.2), 0.2, 0.1, 0.8, 0.9)
    spot = (f'<ellipse cx="{cx - r * 0.35}" cy="{cy - r * 0.38}" rx="{r * 0.3}" ry="{r * 0.2}" '
            f'transform="rotate(-35 {cx - r * 0.35} {cy - r * 0.38})" fill="#fff" opacity="0.85"/>')
    return g + solid(f'<circle cx="{cx}" cy="{cy}" r="{r}"/>', gid, darker(colour, 0.4), r * 0.14) + spot


def _cross(cx, cy, r):
    return (f'<path d="M{cx - r} {cy - r} L{cx + r} {cy + r} M{cx + r} {cy - r} L{cx - r} {cy + r}" '
            f'stroke="{rgb(darker(WOOD, 0.35))}" stroke-width="{r * 0.55}" stroke-linecap="round"/>')


def body():
    tile_id, tile = linear(lighter(TEAL, 0.2), darker(TEAL, 0.15))
    board_id, board = linear(CREAM, darker(CREAM, 0.08))
    parts = [tile, board,
             solid(rrect(16, 16, 480, 480, 104), tile_id, darker(DEEP, 0.2), 16),
             solid(rrect(72, 72, 368, 368, 56), board_id, darker(WOOD, 0.3), 10)]
    plus = {(1, 0): BALL_COLOURS[0], (0, 1): BALL_COLOURS[1], (1, 1): BALL_COLOURS[0],
            (2, 1): BALL_COLOURS[3], (1, 2): BALL_COLOURS[2]}
    for col in range(3):
        for row in range(3):
            cx, cy = 146 + col * 110, 146 + row * 110
            if (col, row) in plus:
                parts.append(_ball(cx, cy, 46, plus[(col, row)]))
            else:
                parts.append(_cross(cx, cy, 22))
    return "".join(parts)


def art(size):
    """The icon drawn at `size` x `size` pixels."""
    return Art(size, size, f'<g transform="scale({size / BOX})">{body()}</g>')


def scalable_svg():
    return Art(BOX, BOX, body()).svg() + "\n"
