"""Packs frames into one sheet and writes the atlas property list the engine reads.

Shelf packing, tallest frames first, with a transparent gutter between frames so that filtering
never bleeds a neighbour in. Frames are never rotated.
"""
import math
from xml.sax.saxutils import escape

from PIL import Image

GUTTER = 2


def pack(images, max_width=4096, gutter=GUTTER):
    """images: name -> PIL image. Returns (sheet, name -> (x, y, w, h))."""
    order = sorted(images, key=lambda n: (-images[n].height, -images[n].width, n))
    area = sum((i.width + gutter) * (i.height + gutter) for i in images.values())
    widest = max(i.width for i in images.values()) + gutter
    # Never narrower than the widest frame, which would fall off the sheet.
    width = max(widest, min(max_width, math.ceil(math.sqrt(area * 1.1))))
    rects, x, y, shelf = {}, 0, 0, 0
    for name in order:
        w, h = images[name].size
        if x + w > width:
            x, y, shelf = 0, y + shelf + gutter, 0
        rects[name] = (x, y, w, h)
        x += w + gutter
        shelf = max(shelf, h)
    height = y + shelf
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, (x, y, _, _) in rects.items():
        sheet.alpha_composite(images[name], (x, y))
    return sheet, rects


def atlas_plist(texture_name, rects):
    """The atlas layout of engine/gfx/SpriteFrameCache.h."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0"><dict>',
             f'  <key>texture</key> <string>{escape(texture_name)}</string>',
             '  <key>frames</key>',
             '  <dict>']
    for name in sorted(rects):
        x, y, w, h = rects[name]
        lines += [f'    <key>{escape(name)}</key>',
                  '    <dict>',
                  f'      <key>x</key> <integer>{x}</integer>',
                  f'      <key>y</key> <integer>{y}</integer>',
                  f'      <key>w</key> <integer>{w}</integer>',
                  f'      <key>h</key> <integer>{h}</integer>',
                  '      <key>rotated</key> <false/>',
                  '    </dict>']
    lines += ['  </dict>', '</dict></plist>', '']
    return "\n".join(lines)
