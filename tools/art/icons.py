"""Bold one-idea icons, drawn in a 100 x 100 box: filled white shapes with a thick outline."""
from svgkit import WHITE, rgb

# Each icon is markup in the 100 x 100 box; `o` is the outline colour, `f` the fill.
_ICONS = {
    "pause": lambda o, f: (f'<rect x="26" y="22" width="17" height="56" rx="6"/>'
                           f'<rect x="57" y="22" width="17" height="56" rx="6"/>'),
    "play": lambda o, f: '<path d="M34 20 L80 50 L34 80 Z"/>',
    "retry": lambda o, f: ('<path d="M50 18 A32 32 0 1 0 82 50 L70 50 A20 20 0 1 1 50 30 L50 42 L72 24 '
                           'L50 6 Z"/>'),
    "home": lambda o, f: '<path d="M50 14 L88 48 L76 48 L76 84 L58 84 L58 62 L42 62 L42 84 L24 84 L24 48 L12 48 Z"/>',
    "menu": lambda o, f: ''.join(f'<rect x="{x}" y="{y}" width="26" height="26" rx="7"/>'
                                  for x in (20, 54) for y in (20, 54)),
    "share": lambda o, f: ('<path d="M30 50 L68 28 M30 50 L68 72" fill="none" stroke-width="10" '
                           f'stroke="{rgb(f)}"/>'
                           '<circle cx="28" cy="50" r="13"/><circle cx="70" cy="27" r="13"/>'
                           '<circle cx="70" cy="73" r="13"/>'),
    "trophy": lambda o, f: ('<path d="M28 16 L72 16 L72 40 A22 22 0 0 1 56 61 L56 72 L68 72 L68 84 L32 84 '
                            'L32 72 L44 72 L44 61 A22 22 0 0 1 28 40 Z"/>'
                            '<path d="M28 24 L16 24 A14 16 0 0 0 30 48 M72 24 L84 24 A14 16 0 0 1 70 48" '
                            f'fill="none" stroke="{rgb(f)}" stroke-width="7"/>'),
    "sound": lambda o, f: ('<path d="M14 38 L30 38 L50 18 L50 82 L30 62 L14 62 Z"/>'
                           '<path d="M62 36 A18 18 0 0 1 62 64 M70 24 A32 32 0 0 1 70 76" fill="none" '
                           f'stroke="{rgb(f)}" stroke-width="8" stroke-linecap="round"/>'),
    "mute": lambda o, f: ('<path d="M14 38 L30 38 L50 18 L50 82 L30 62 L14 62 Z"/>'
                          '<path d="M62 36 L86 64 M86 36 L62 64" fill="none" '
                          f'stroke="{rgb(f)}" stroke-width="9" stroke-linecap="round"/>'),
    "left": lambda o, f: '<path d="M16 50 L50 18 L50 36 L84 36 L84 64 L50 64 L50 82 Z"/>',
    "right": lambda o, f: '<path d="M84 50 L50 18 L50 36 L16 36 L16 64 L50 64 L50 82 Z"/>',
    "lock": lambda o, f: ('<path d="M30 46 L30 34 A20 20 0 0 1 70 34 L70 46" fill="none" '
                          f'stroke="{rgb(f)}" stroke-width="11"/>'
                          '<rect x="18" y="44" width="64" height="46" rx="12"/>'),
    "unlock": lambda o, f: ('<path d="M30 46 L30 30 A20 20 0 0 1 70 30 L70 34" fill="none" '
                            f'stroke="{rgb(f)}" stroke-width="11" stroke-linecap="round"/>'
                            '<rect x="18" y="44" width="64" height="46" rx="12"/>'),
    "gear": lambda o, f: (''.join(f'<rect x="42" y="8" width="16" height="24" rx="4" transform="rotate({a} 50 50)"/>'
                                  for a in range(0, 360, 45))
                          + '<circle cx="50" cy="50" r="28"/>'
                          + f'<circle cx="50" cy="50" r="11" fill="{rgb(o)}" stroke="none"/>'),
    "question": lambda o, f: ('<path d="M30 36 A20 20 0 1 1 60 52 C54 56 56 60 56 66 L44 66 C44 56 44 52 52 46 '
                              'A8 8 0 1 0 42 36 Z"/><circle cx="50" cy="80" r="8"/>'),
    "grid": lambda o, f: ''.join(f'<circle cx="{x}" cy="{y}" r="10"/>' for x in (26, 50, 74) for y in (26, 50, 74)),
    "ball": lambda o, f: '<circle cx="50" cy="50" r="30"/>',
    "bulb": lambda o, f: ('<path d="M50 10 A28 28 0 0 1 66 61 L64 70 L36 70 L34 61 A28 28 0 0 1 50 10 Z"/>'
                          '<rect x="37" y="75" width="26" height="13" rx="5"/>'),
    "cross": lambda o, f: ('<path d="M28 20 L50 42 L72 20 L80 28 L58 50 L80 72 L72 80 L50 58 L28 80 L20 72 '
                           'L42 50 L20 28 Z"/>'),
    "check": lambda o, f: '<path d="M14 52 L26 40 L42 56 L76 20 L88 32 L42 80 Z"/>',
    "friends": lambda o, f: ('<circle cx="36" cy="34" r="14"/><path d="M12 80 A24 24 0 0 1 60 80 Z"/>'
                             '<circle cx="66" cy="30" r="12"/><path d="M50 56 A22 22 0 0 1 90 74 L62 74 Z"/>'),
    "globe": lambda o, f: ('<circle cx="50" cy="50" r="34"/>'
                           '<path d="M50 16 C34 30 34 70 50 84 M50 16 C66 30 66 70 50 84 M18 40 L82 40 '
                           f'M18 60 L82 60" fill="none" stroke="{rgb(o)}" stroke-width="5"/>'),
    "games": lambda o, f: ('<path d="M22 34 L78 34 A16 16 0 0 1 90 62 L86 74 A10 10 0 0 1 70 76 L62 66 L38 66 '
                           'L30 76 A10 10 0 0 1 14 74 L10 62 A16 16 0 0 1 22 34 Z"/>'
                           f'<path d="M30 44 L30 58 M23 51 L37 51" stroke="{rgb(o)}" stroke-width="5"/>'
                           f'<circle cx="66" cy="46" r="4" fill="{rgb(o)}" stroke="none"/>'
                           f'<circle cx="74" cy="54" r="4" fill="{rgb(o)}" stroke="none"/>'),
    "paw": lambda o, f: ('<ellipse cx="50" cy="66" rx="22" ry="18"/>'
                         '<ellipse cx="24" cy="44" rx="9" ry="12"/><ellipse cx="40" cy="28" rx="9" ry="12"/>'
                         '<ellipse cx="60" cy="28" rx="9" ry="12"/><ellipse cx="76" cy="44" rx="9" ry="12"/>'),
    "star": lambda o, f: ('<path d="M50 10 L61 37 L90 39 L68 58 L75 87 L50 71 L25 87 L32 58 L10 39 L39 37 Z"/>'),
    "apple": lambda o, f: ('<path d="M50 32 C64 20 88 26 86 52 C84 76 66 90 50 82 C34 90 16 76 14 52 '
                           'C12 26 36 20 50 32 Z"/>'
                           '<path d="M50 30 C50 20 54 14 60 10" fill="none" '
                           f'stroke="{rgb(o)}" stroke-width="6" stroke-linecap="round"/>'
                           '<path d="M56 22 C62 10 76 10 80 14 C74 24 64 26 56 22 Z"/>'),
}


def icon(name, x, y, size, outline, fill=WHITE, width=None):
    """The icon `name` fitted in the square (x, y, size); outline `width` in canvas px."""
    s = size / 100
    w = (width if width is not None else max(3, size * 0.05)) / s
    return (f'<g transform="translate({x},{y}) scale({s})" fill="{rgb(fill)}" stroke="{rgb(outline)}" '
            f'stroke-width="{w}" stroke-linejoin="round" paint-order="stroke">'
            f'{_ICONS[name](outline, fill)}</g>')
