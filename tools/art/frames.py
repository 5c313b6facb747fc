"""Every atlas frame of the game, by atlas, as SVG art (svgkit.Art)."""
from icons import icon
from svgkit import (BALL_COLOURS, BOLD, CORAL, CREAM, DEEP, HAND, LEAF, MINT, PLUM, SKY, SUN, TEAL,
                    WHITE, WOOD, Art, ball, blur, button, circle, darker, fitted, gloss, lighter, linear, panel,
                    rgb, rrect, shadow, solid, text, text_width)

# Widest screen the backdrops and bottom panels cover (a 19.5:9 phone is 2218 units wide).
SCREEN_W = 2240
SCREEN_H = 1024


# ---- button faces ----

def with_icon(name, fraction=0.6):
    def content(w, h, outline):
        s = min(w, h) * fraction
        return icon(name, (w - s) / 2, (h - s) / 2, s, outline)
    return content


def with_word(word, size, icon_name=None, face=BOLD):
    """A short word, optionally led by an icon, centred on the face."""
    def content(w, h, outline):
        if icon_name is None:
            return text(w / 2, h / 2 + size * 0.36, word, size, face, WHITE, outline, max_width=w * 0.84)
        # Icon, gap and word centred together, so the padding is even on both sides.
        s = h * 0.56
        gap = s * 0.3
        room = w * 0.84 - s - gap
        shown = fitted(word, size, face, room)
        word_width = min(text_width(word, shown, face) or room, room)
        left = (w - (s + gap + word_width)) / 2
        return (icon(icon_name, left, (h - s) / 2, s, outline)
                + text(left + s + gap + word_width / 2, h / 2 + size * 0.36, word, size, face, WHITE, outline,
                       max_width=room))
    return content


def pair(frames, normal, pressed, w, h, colour, content, shape="round"):
    """A normal and a pressed look of one button, of the same size."""
    frames[normal] = button(w, h, colour, content, False, shape)
    frames[pressed] = button(w, h, colour, content, True, shape)


# ---- large surfaces ----

def backdrop():
    """Light mint wall with a faint grid of pegs: light enough for the teal timer to read on it."""
    gid, g = linear((226, 248, 243), MINT, 0, 0, 0, 1)
    pid = "pegs"
    pattern = (f'<pattern id="{pid}" width="64" height="64" patternUnits="userSpaceOnUse">'
               f'<circle cx="16" cy="16" r="7" fill="{rgb(TEAL)}" opacity="0.10"/>'
               f'<circle cx="48" cy="48" r="7" fill="{rgb(TEAL)}" opacity="0.07"/></pattern>')
    vid = "vig"
    vignette = (f'<radialGradient id="{vid}" cx="0.5" cy="0.45" r="0.75">'
                f'<stop offset="0.6" stop-color="{rgb(DEEP)}" stop-opacity="0"/>'
                f'<stop offset="1" stop-color="{rgb(DEEP)}" stop-opacity="0.18"/></radialGradient>')
    return Art(SCREEN_W, SCREEN_H, f'{g}{pattern}{vignette}<rect width="100%" height="100%" fill="url(#{gid})"/>'
                                   f'<rect width="100%" height="100%" fill="url(#{pid})"/>'
                                   f'<rect width="100%" height="100%" fill="url(#{vid})"/>')


def shelf(h):
    """A teal shelf along the bottom of the screen, its top edge a soft wave."""
    w = SCREEN_W
    wave = " ".join(f"Q {x + 70} {22 if (x // 140) % 2 else 6} {x + 140} 14" for x in range(0, w, 140))
    edge = f"M 0 14 {wave} L {w} {h} L 0 {h} Z"
    gid, g = linear(lighter(TEAL, 0.15), darker(TEAL, 0.1), 0, 0, 0, 1)
    rim = " ".join(f"Q {x + 70} {38 if (x // 140) % 2 else 22} {x + 140} 30" for x in range(0, w, 140))
    outline = f"<path d='{edge}'/>"
    return Art(w, h, f'{g}{shadow(outline, 0, -4, 5, 0.25)}'
                     f'<path d="{edge}" fill="url(#{gid})" stroke="{rgb(DEEP)}" stroke-width="5"/>'
                     f'<path d="M 0 30 {rim}" fill="none" stroke="{rgb(lighter(TEAL, 0.5))}" stroke-width="4" '
                     f'opacity="0.7"/>')


def pin_board(size=460):
    """The board: cream surface in a slim wood frame; the holes are separate sprites, and the
    outer ones come within 16 units of the board's edge."""
    m, rim = 3, 9
    wid, wg = linear(lighter(WOOD, 0.2), darker(WOOD, 0.12))
    cid, cg = linear((255, 249, 232), CREAM)
    inner = size - 2 * (m + rim)
    fid, f = blur(4)
    bevel = (f'{f}<g filter="url(#{fid})"><path d="M {m + rim} {m + rim + inner} L {m + rim} {m + rim} '
             f'L {m + rim + inner} {m + rim}" fill="none" stroke="rgb(150,110,70)" stroke-width="7" '
             f'opacity="0.45"/></g>')
    return Art(size, size, f'{wg}{cg}{shadow(rrect(m, m, size - 2 * m, size - 2 * m, 40), 2, 3, 2)}'
                           f'{solid(rrect(m, m, size - 2 * m, size - 2 * m, 40), wid, darker(WOOD, 0.3), 4)}'
                           f'{solid(rrect(m + rim, m + rim, inner, inner, 32), cid, darker(WOOD, 0.15), 3)}'
                           f'{bevel}')


def hole(size=28):
    """An empty hole: a soft inset, shaded at its top-left rim."""
    c, r = size / 2, size * 0.42
    gid = "hole"
    return Art(size, size, f'<radialGradient id="{gid}" cx="0.62" cy="0.64" r="0.7">'
                           f'<stop offset="0" stop-color="rgb(236,222,196)"/>'
                           f'<stop offset="1" stop-color="rgb(176,140,104)"/></radialGradient>'
                           f'{solid(circle(c, c, r), gid, (196, 160, 120), 1.5)}')


def cross_mark(size=136):
    s = size
    arms = (f'<path d="M {s * 0.24} {s * 0.24} L {s * 0.76} {s * 0.76} M {s * 0.76} {s * 0.24} '
            f'L {s * 0.24} {s * 0.76}" stroke-linecap="round" fill="none"/>')
    under = f"<g stroke='{rgb(DEEP)}' stroke-width='{s * 0.2}'>{arms}</g>"
    return Art(s, s, f'{shadow(under, 2, 4, 3)}'
                     f'<g stroke="{rgb(darker(CORAL, 0.35))}" stroke-width="{s * 0.22}">{arms}</g>'
                     f'<g stroke="{rgb(CORAL)}" stroke-width="{s * 0.15}">{arms}</g>')


def tint_dot(size=136):
    """White, so the board can tint it with a picture colour; a slightly grey rim gives it volume."""
    c, r = size / 2, size * 0.44
    gid = "dot"
    return Art(size, size, f'<radialGradient id="{gid}" cx="0.4" cy="0.38" r="0.7">'
                           f'<stop offset="0.5" stop-color="#fff"/><stop offset="1" stop-color="rgb(214,214,214)"/>'
                           f'</radialGradient>{solid(circle(c, c, r), gid, (190, 190, 190), 3)}')


def countdown_number(digit, colour, w=220, h=260):
    fid, f = blur(5)
    return Art(w, h, f'{f}<g filter="url(#{fid})" opacity="0.35" transform="translate(4,8)">'
                     f'{text(w / 2, h * 0.84, digit, 250, BOLD, DEEP, DEEP, 24)}</g>'
                     f'{text(w / 2, h * 0.84, digit, 250, BOLD, WHITE, WHITE, 40)}'
                     f'{text(w / 2, h * 0.84, digit, 250, BOLD, colour, darker(colour, 0.45), 14)}')


def hanging_tab(w, h, colour, pressed):
    """The pause tab: it hangs from the top edge, only its lower half on screen."""
    def content(fw, fh, outline):
        s = fw * 0.5
        return icon("pause", (fw - s) / 2, fh * 0.62 - s / 2, s, outline)
    art = button(w, h, colour, content, pressed, "square", margin=8, drop=5)
    return art


def star_corner(w=330, h=270):
    """Top-left corner: a teal quarter disc sprinkled with stars, for the board's title."""
    gid, g = linear(lighter(TEAL, 0.1), TEAL)
    blob = f'<path d="M 0 0 L {w - 20} 0 A {w - 20} {h - 20} 0 0 1 0 {h - 20} Z"/>'
    stars = [(250, 40, 34, SUN), (40, 200, 26, WHITE), (200, 130, 18, WHITE), (286, 110, 14, SUN),
             (120, 225, 14, SUN), (150, 28, 12, WHITE)]
    body = "".join(icon("star", x - s, y - s, 2 * s, darker(c, 0.35), c, 3) for x, y, s, c in stars)
    return Art(w, h, f'{g}{shadow(blob, 3, 5, 5)}{solid(blob, gid, DEEP, 5)}{body}')


def ribbon(words, w, h, size):
    """A title banner hanging into the top-right corner, its left end rounded."""
    body = text(w / 2 + 14, h / 2 + size * 0.34, words, size, HAND, WHITE, DEEP, 8, max_width=w - 70)
    shape = rrect(8, -40, w + 40, h - 8 + 40, (h - 8) / 2)
    gid, g = linear(lighter(TEAL, 0.15), TEAL)
    return Art(w, h, f'{g}{shadow(shape, 2, 5, 4)}{solid(shape, gid, DEEP, 5)}'
                     f'{gloss(20, 6, w - 40, h * 0.5, 0.35)}{body}')


def caption(words, w, h, size, colour=WHITE):
    return Art(w, h, text(w / 2, h / 2 + size * 0.34, words, size, HAND, colour, DEEP, 8, max_width=w - 24))


def box(size=184, selected=False, quarter=None):
    """A chapter box: a cream tile in a teal frame; selected, it glows sunflower."""
    m = 6
    fill = darker(CREAM, 0.08) if selected else CREAM
    edge = SUN if selected else TEAL
    body = ""
    if quarter is not None:
        half = (size - 2 * m - 16) / 2
        qx = m + 8 + (quarter % 2) * half
        qy = m + 8 + (quarter // 2) * half
        body = f'<rect x="{qx}" y="{qy}" width="{half}" height="{half}" rx="14" fill="{rgb(SUN)}" opacity="0.55"/>'
    art = panel(size, size, fill, darker(edge, 0.25), 40, not selected, m, body)
    ring = f'<rect x="{m + 5}" y="{m + 5}" width="{size - 2 * m - 10}" height="{size - 2 * m - 10}" rx="34" ' \
           f'fill="none" stroke="{rgb(edge)}" stroke-width="{9 if selected else 6}"/>'
    return Art(size, size, art.body + ring)


def medal(rank, size=(84, 96)):
    w, h = size
    metal = {1: SUN, 2: (196, 206, 214), 3: (214, 140, 84)}.get(rank, TEAL)
    ribbon_shape = (f'<path d="M {w * 0.3} 0 L {w * 0.46} {h * 0.45} L {w * 0.3} {h * 0.5} L {w * 0.14} 0 Z"/>'
                    f'<path d="M {w * 0.7} 0 L {w * 0.54} {h * 0.45} L {w * 0.7} {h * 0.5} L {w * 0.86} 0 Z"/>')
    r = w * 0.38
    cy = h - r - 6
    gid, g = linear(lighter(metal, 0.4), metal)
    return Art(w, h, f'{g}{solid(ribbon_shape, CORAL if rank <= 3 else PLUM, darker(CORAL, 0.35), 3)}'
                     f'{shadow(circle(w / 2, cy, r), 2, 3, 2)}{solid(circle(w / 2, cy, r), gid, darker(metal, 0.35), 4)}'
                     f'{text(w / 2, cy + r * 0.42, str(rank), r * 1.2, BOLD, WHITE, darker(metal, 0.45), 5)}')


def name_bar(w=355, h=53):
    return Art(w, h, f'{solid(rrect(2, 2, w - 4, h - 4, 22), WHITE, DEEP, 3)}'
                     f'<rect x="8" y="6" width="{w - 16}" height="8" rx="4" fill="{rgb(MINT)}" opacity="0.8"/>')


def language_name(code):
    return {"en": "English", "my": "Melayu", "th": "ไทย", "id": "Indonesia"}[code]


# ---- the atlases ----

def ingame2():
    """Language-neutral art shared by the menus, the popups and the board."""
    f = {"popup_bg_b.png": backdrop(),
         "bg_pause.png": shelf(340),
         "bg_setting.png": shelf(340),
         "box_level.png": panel(104, 104, CORAL, darker(CORAL, 0.3), 26),
         "box_bg.png": box(),
         "box_bg_a.png": box(selected=True),
         "icon_lock.png": Art(84, 96, icon("lock", 0, 8, 84, DEEP, SUN, 5)),
         "icon_unlock.png": Art(84, 96, icon("unlock", 0, 8, 84, DEEP, LEAF, 5)),
         "bar_name.png": name_bar()}
    f["button_sound-a.png"] = button(150, 150, LEAF, with_icon("sound"))
    f["button_sound-b.png"] = button(150, 150, CORAL, with_icon("mute"))
    pair(f, "button_retry.png", "button_retry_a.png", 150, 150, SUN, with_icon("retry"))
    pair(f, "button_menu.png", "button_menu_a.png", 150, 150, SKY, with_icon("home"))
    pair(f, "button_share.png", "button_share_a.png", 150, 150, SKY, with_icon("share"))
    pair(f, "button_leadboard.png", "button_leadboard_a.png", 150, 150, PLUM, with_icon("trophy"))
    pair(f, "button_moregames.png", "button_moregames_a.png", 150, 150, PLUM, with_icon("games"))
    pair(f, "button_back_to_menu.png", "button_back_to_menu_a.png", 240, 104, LEAF, with_icon("home", 0.7),
         "pill")
    pair(f, "button_back.png", "button_back_a.png", 112, 112, SKY, with_icon("left", 0.56))
    pair(f, "button_ok.png", "button_ok_a.png", 220, 104, LEAF, with_icon("check", 0.7), "pill")
    pair(f, "button_facebook.png", "button_facebook_a.png", 260, 104, SKY, with_icon("friends", 0.72), "pill")
    pair(f, "button_t_buttom_back.png", "button_t_buttom_back_a.png", 120, 120, LEAF, with_icon("left", 0.56))
    pair(f, "button_t_buttom_next.png", "button_t_buttom_next_a.png", 120, 120, LEAF, with_icon("right", 0.56))
    pair(f, "button_t_buttom_home.png", "button_t_buttom_home_a.png", 120, 120, SKY, with_icon("home", 0.6))
    pair(f, "button_puzzle_selection.png", "button_puzzle_selection_a.png", 236, 236, CORAL,
         with_icon("play", 0.52), "square")
    pair(f, "button_tutorial.png", "button_tutorial_a.png", 196, 196, SUN, with_icon("question", 0.56))
    pair(f, "button_settings.png", "button_settings_a.png", 156, 156, SKY, with_icon("gear", 0.6))
    f["ball_2_.png"] = rolling_ball(False)
    f["ball_2__a.png"] = rolling_ball(True)
    for name, colour, glyph in (("free", CORAL, "grid"), ("animal", LEAF, "paw"), ("symbol", SKY, "star"),
                                ("food", SUN, "apple")):
        f[f"button_{name}-b.png"] = button(136, 136, colour, with_icon(glyph, 0.64), False, "square")
    for rank in range(1, 6):
        f[f"ranking_{rank}.png"] = medal(rank)
    pair(f, "button-world-leader-a.png", "button-world-leader-b.png", 220, 96, SKY, with_icon("globe", 0.74),
         "pill")
    pair(f, "button-facebook-leader-a.png", "button-facebook-leader-b.png", 220, 96, PLUM,
         with_icon("friends", 0.74), "pill")
    pair(f, "button-back-a.png", "button-back-b.png", 220, 96, CORAL, with_icon("left", 0.6), "pill")
    return f


def rolling_ball(pressed, size=132):
    """The main menu's ball: a sunflower sphere with a star, so that its roll shows."""
    colour = darker(SUN) if pressed else SUN
    art = ball(size, colour)
    s = size * 0.42
    return Art(size, size, art.body + icon("star", (size - s) / 2, (size - s) / 2, s, darker(colour, 0.3),
                                           lighter(colour, 0.6), 3))


def localized(lang, words):
    """The word pictures in one language; `words` maps a key to its text. Thai is written in the
    handwritten face, the only one of the two that has its letters."""
    suffix = "" if lang == "en" else f"_{lang}"
    bold = HAND if lang == "th" else BOLD
    f = {f"title_leaderboard{suffix}.png": ribbon(words["title"], 560, 124, 60),
         f"text_bestrecord{suffix}.png": caption(words["best"], 420, 96, 50),
         f"puzzle_text{suffix}.png": caption(words["puzzle"], 250, 100, 64),
         f"title_puzzleselection{suffix}.png": ribbon(words["pick"], 560, 124, 60)}
    share = with_word(words["share"], 40, "share", HAND)
    pair(f, f"button_world_share{suffix}.png", f"button_world_share_a{suffix}.png", 300, 104, SKY, share, "pill")
    pair(f, f"button_next_stage{suffix}.png", f"button_next_stage_a{suffix}.png", 240, 104, CORAL,
         with_word(words["next"], 52, "play", bold), "pill")
    pair(f, f"button_go{suffix}.png", f"button_go_a{suffix}.png", 240, 112, CORAL, with_word(words["go"], 66, None, bold),
         "pill")
    return f


def ui_en(words):
    """English word pictures and the language buttons (which name each language in itself)."""
    f = {"label-leaderboard.png": caption("Leaderboard", 460, 110, 64),
         "label-topfive.png": caption("Top 5", 220, 90, 56, SUN)}
    f.update(localized("en", words))
    for code in ("en", "my", "th", "id"):
        word = with_word(language_name(code), 44, "globe", HAND)
        pair(f, f"button-lang{code}-a.png", f"button-lang{code}-b.png", 300, 110, SUN, word, "pill")
        f[f"button-lang{code}-c.png"] = button(300, 110, PLUM, with_word(language_name(code), 44, None, HAND),
                                               False, "pill")
    return f


def gameplay():
    """The board's own art: pins, marks, the board, its tools and the count-down."""
    f = {"pinboard.png": pin_board(),
         "item_spot.png": hole(),
         "item_x.png": cross_mark(),
         "pin-ball-0.png": tint_dot(),
         "bg_ingame.png": shelf(262),
         "bg_star.png": star_corner()}
    for i, colour in enumerate(BALL_COLOURS, 1):
        f[f"pin-ball-{i}.png"] = ball(136, colour)
    for digit, colour in (("3", CORAL), ("2", SUN), ("1", LEAF)):
        f[f"pegloom_t_{digit}.png"] = countdown_number(digit, colour)
    f["button_pause.png"] = hanging_tab(112, 184, PLUM, False)
    f["button_pause_a.png"] = hanging_tab(112, 184, PLUM, True)
    for tool, colour, glyph in (("bubbles", SKY, "ball"), ("hints", SUN, "bulb"), ("cross", CORAL, "cross")):
        f[f"button_{tool}-a.png"] = button(144, 144, colour, with_icon(glyph, 0.58))
        f[f"button_{tool}-b.png"] = chosen_tool(button(144, 144, colour, with_icon(glyph, 0.58), True))
    return f


def chosen_tool(pressed):
    """The chosen tool: its pressed face inside a bright ring, so which tool is on reads at a
    glance (the cue the tutorial's highlight gives)."""
    w, h = pressed.w, pressed.h
    ring = (f'<circle cx="{w / 2}" cy="{h / 2}" r="{w / 2 - 5}" fill="none" stroke="{rgb(WHITE)}" '
            f'stroke-width="5"/>')
    return Art(w, h, pressed.body + ring)


def loading():
    return {"loading-ball-2.png": ball(120, SUN)}


# Frames that the menus also ask for under a second naming pattern ("%s-a.png" / "%s-b.png").
ALIASES = {f"{base}-{suffix}.png": f"{base}{target}.png"
           for base in ("button_puzzle_selection", "button_tutorial", "button_settings", "ball_2_")
           for suffix, target in (("a", ""), ("b", "_a"))}
