"""The explosion frame animations and the two armatures ("star", "bubble") with their frames."""
import json
import math

from icons import icon
from svgkit import BALL_COLOURS, DEEP, SUN, WHITE, Art, ball, blur, darker, lighter, rgb

EXPLOSION_FRAMES = 8
EXPLOSION_SIZE = 160  # a little larger than a ball frame (136), so the burst can spread


def explosion_frame(colour, k, size=EXPLOSION_SIZE):
    """Frame k of a ball bursting: it swells and flashes, then flies apart in shards."""
    c = size / 2
    if k < 2:
        swell = 1.06 + 0.08 * k
        b = ball(136, colour)
        flash = f'<circle cx="{c}" cy="{c}" r="{60 * swell}" fill="#fff" opacity="{0.25 + 0.35 * k}"/>'
        return Art(size, size, f'<g transform="translate({c},{c}) scale({swell}) translate(-68,-68)">{b.body}</g>'
                               f'{flash}')
    t = (k - 1) / (EXPLOSION_FRAMES - 1)
    fade = 1 - t ** 1.4
    parts = [f'<circle cx="{c}" cy="{c}" r="{28 + 46 * t}" fill="none" stroke="{rgb(lighter(colour, 0.5))}" '
             f'stroke-width="{10 * fade + 1}" opacity="{0.8 * fade:.2f}"/>']
    for i in range(8):
        angle = math.radians(i * 45 + 22.5 * (i % 2))
        distance = 18 + 52 * t ** 0.7
        r = (15 if i % 2 else 11) * (1 - 0.55 * t)
        x, y = c + distance * math.cos(angle), c + distance * math.sin(angle)
        shard = ball(round(2 * r / 0.88), colour)
        parts.append(f'<g opacity="{fade:.2f}" transform="translate({x - r / 0.88},{y - r / 0.88})">{shard.body}</g>')
    if k < 5:
        s = 26 * (1 - t)
        parts.append(icon("star", c - s, c - s, 2 * s, darker(SUN, 0.3), WHITE, 2))
    return Art(size, size, "".join(parts))


def explosion_frames():
    """Frame name -> Art, and animation name -> its frame names, for the four ball colours."""
    arts, animations = {}, {}
    for n, colour in enumerate(BALL_COLOURS, 1):
        names = [f"explode{n}_{k + 1:02d}.png" for k in range(EXPLOSION_FRAMES)]
        arts.update({name: explosion_frame(colour, k) for k, name in enumerate(names)})
        animations[f"explode{n}_2"] = names
    return arts, animations


def animation_plist(animations, delay=1 / 30):
    """The layout of engine/anim/AnimationCache.h."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0"><dict>', '  <key>animations</key>', '  <dict>']
    for name in sorted(animations):
        frames = " ".join(f"<string>{f}</string>" for f in animations[name])
        lines += [f'    <key>{name}</key>', '    <dict>', f'      <key>frames</key>', f'      <array> {frames} </array>',
                  f'      <key>delay</key> <real>{delay:.6f}</real>', '      <key>loops</key> <integer>1</integer>',
                  '    </dict>']
    lines += ['  </dict>', '</dict></plist>', '']
    return "\n".join(lines)


# ---- star: sparkles that twinkle round the solved picture ----

def star_frames():
    big = Art(72, 72, icon("star", 4, 4, 64, darker(SUN, 0.35), SUN, 4)
              + f'<ellipse cx="28" cy="26" rx="8" ry="5" fill="#fff" opacity="0.7" transform="rotate(-30 28 26)"/>')
    fid, f = blur(2)
    sparkle = Art(40, 40, f'{f}<path d="M 20 2 Q 23 17 38 20 Q 23 23 20 38 Q 17 23 2 20 Q 17 17 20 2 Z" '
                          f'fill="#fff" stroke="{rgb(SUN)}" stroke-width="2.5"/>'
                          f'<circle cx="20" cy="20" r="5" fill="{rgb(lighter(SUN, 0.6))}" filter="url(#{fid})"/>')
    return {"star_big.png": big, "star_sparkle.png": sparkle}


def star_armature():
    bones = [{"name": "burst", "x": 0, "y": 0}]
    tracks = {}
    # Round the picture box: top, sides, bottom and the two lower corners (the big stars take the
    # upper corners).
    for i, degrees in enumerate((90, 0, 180, 270, 315, 225)):
        angle = math.radians(degrees)
        name = f"spark{i + 1}"
        bones.append({"name": name, "parent": "burst", "frame": "star_sparkle.png", "z": 1,
                      "x": round(128 * math.cos(angle), 1), "y": round(128 * math.sin(angle), 1), "scaleX": 0,
                      "scaleY": 0})
        start = i * 4
        tracks[name] = [{"frame": 0, "scaleX": 0, "scaleY": 0},
                        {"frame": start + 1, "scaleX": 0, "scaleY": 0, "rotation": 0},
                        {"frame": start + 12, "scaleX": 1.3, "scaleY": 1.3, "rotation": 90},
                        {"frame": start + 24, "scaleX": 0, "scaleY": 0, "rotation": 180},
                        {"frame": 48, "scaleX": 0, "scaleY": 0}]
    for name, x, sign in (("star_left", -100, -1), ("star_right", 100, 1)):
        bones.append({"name": name, "parent": "burst", "frame": "star_big.png", "x": x, "y": 100, "z": 2,
                      "rotation": -12 * sign})
        tracks[name] = [{"frame": 0, "scaleX": 0.9, "scaleY": 0.9, "rotation": -12 * sign},
                        {"frame": 24, "scaleX": 1.12, "scaleY": 1.12, "rotation": 8 * sign},
                        {"frame": 48, "scaleX": 0.9, "scaleY": 0.9, "rotation": -12 * sign}]
    return {"frameRate": 24, "armatures": [{"name": "star", "bones": bones, "animations": [
        {"name": "shine", "duration": 48, "loop": True, "durationTo": 6, "easing": "quadInOut", "tracks": tracks}]}]}


# ---- bubble: the main menu's friendly bubble, floating and blinking ----

def bubble_frames():
    gid = "bub"
    body = Art(124, 124, f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">'
                         f'<stop offset="0.6" stop-color="rgb(225,250,248)" stop-opacity="0.7"/>'
                         f'<stop offset="0.92" stop-color="rgb(120,210,225)" stop-opacity="0.85"/>'
                         f'<stop offset="1" stop-color="{rgb(DEEP)}" stop-opacity="0.9"/></radialGradient>'
                         f'<circle cx="62" cy="62" r="58" fill="url(#{gid})" stroke="{rgb(DEEP)}" stroke-width="4"/>'
                         f'<path d="M 30 86 Q 62 112 94 86" fill="none" stroke="#fff" stroke-width="4" '
                         f'stroke-linecap="round" opacity="0.5"/>')
    shine = Art(34, 24, '<ellipse cx="17" cy="12" rx="14" ry="8" fill="#fff" opacity="0.85" '
                        'transform="rotate(-30 17 12)"/>')
    eye = Art(18, 24, f'<ellipse cx="9" cy="12" rx="7" ry="10" fill="{rgb((40, 45, 60))}"/>'
                      f'<circle cx="11" cy="8" r="3" fill="#fff"/>')
    mouth = Art(36, 20, f'<path d="M 4 4 Q 18 20 32 4" fill="none" stroke="{rgb((40, 45, 60))}" stroke-width="5" '
                        f'stroke-linecap="round"/>')
    cheek = Art(20, 12, '<ellipse cx="10" cy="6" rx="9" ry="5" fill="rgb(240,120,120)" opacity="0.6"/>')
    return {"bubble_body.png": body, "bubble_shine.png": shine, "bubble_eye.png": eye, "bubble_mouth.png": mouth,
            "bubble_cheek.png": cheek}


def bubble_armature():
    bones = [{"name": "body", "frame": "bubble_body.png"},
             {"name": "shine", "parent": "body", "frame": "bubble_shine.png", "x": -26, "y": 28, "z": 1},
             {"name": "eye_left", "parent": "body", "frame": "bubble_eye.png", "x": -17, "y": 8, "z": 2},
             {"name": "eye_right", "parent": "body", "frame": "bubble_eye.png", "x": 17, "y": 8, "z": 2},
             {"name": "cheek_left", "parent": "body", "frame": "bubble_cheek.png", "x": -32, "y": -8, "z": 2},
             {"name": "cheek_right", "parent": "body", "frame": "bubble_cheek.png", "x": 32, "y": -8, "z": 2},
             {"name": "mouth", "parent": "body", "frame": "bubble_mouth.png", "x": 0, "y": -16, "z": 2}]
    blink = [{"frame": 0, "scaleY": 1}, {"frame": 26, "scaleY": 1}, {"frame": 29, "scaleY": 0.1},
             {"frame": 32, "scaleY": 1}, {"frame": 36, "scaleY": 1}]
    tracks = {"body": [{"frame": 0, "y": 0, "scaleX": 1.04, "scaleY": 0.96},
                       {"frame": 18, "y": 16, "scaleX": 0.97, "scaleY": 1.04},
                       {"frame": 36, "y": 0, "scaleX": 1.04, "scaleY": 0.96}],
              "mouth": [{"frame": 0, "scaleX": 1, "scaleY": 1}, {"frame": 18, "scaleX": 0.85, "scaleY": 1.3},
                        {"frame": 36, "scaleX": 1, "scaleY": 1}],
              "eye_left": blink, "eye_right": blink}
    return {"frameRate": 24, "armatures": [{"name": "bubble", "bones": bones, "animations": [
        {"name": "float", "duration": 36, "loop": True, "durationTo": 4, "easing": "quadInOut", "tracks": tracks}]}]}


def write_json(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")
