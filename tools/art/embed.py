"""The promotion layer's three pictures, compiled into the program as PNG byte arrays."""
import io

from icons import icon
from svgkit import CORAL, DEEP, MINT, TEAL, WHITE, Art, button, rgb

PICTURES = ("event_close_a_png", "event_close_b_png", "loading_png")


def close_button(pressed):
    """A small round close button, 35 x 37: the extra height holds the press."""
    def content(w, h, outline):
        s = min(w, h) * 0.62
        return icon("cross", (w - s) / 2, (h - s) / 2, s, outline, WHITE, 2)
    return button(35, 37, CORAL, content, pressed, "round", margin=2, drop=3)


def spinner():
    """Twelve dots in a ring, fading round it; the layer turns it."""
    dots = []
    for i in range(12):
        opacity = 0.15 + 0.85 * i / 11
        dots.append(f'<circle cx="60" cy="14" r="9" fill="{rgb(TEAL)}" stroke="{rgb(DEEP)}" stroke-width="3" '
                    f'opacity="{opacity:.2f}" transform="rotate({i * 30} 60 60)"/>')
    return Art(120, 120, f'<circle cx="60" cy="60" r="34" fill="{rgb(MINT)}" opacity="0.5"/>{"".join(dots)}')


def arts():
    return {"event_close_a_png": close_button(False), "event_close_b_png": close_button(True),
            "loading_png": spinner()}


HEADER = """// EmbeddedImages: the promotion layer's pictures compiled into the program as PNG files, so that
// its close button and spinner show before anything else has loaded. Made by tools/art/build.py
// (step "embedded"); do not edit by hand.
#pragma once

#include <cstddef>

namespace Corvane {

{declarations}
}}  // namespace Corvane
"""


def write_sources(images, header_path, source_path):
    """images: name -> PIL image."""
    declarations, definitions = [], []
    for name in PICTURES:
        image = images[name]
        buffer = io.BytesIO()
        image.save(buffer, "PNG", optimize=True)
        data = buffer.getvalue()
        declarations.append(f"// {image.width} x {image.height} pixels.\n"
                            f"extern const unsigned char {name}[];\nextern const size_t {name}_len;\n")
        rows = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
        body = ",\n    ".join(rows)
        definitions.append(f"const unsigned char {name}[] = {{\n    {body}}};\n"
                           f"const size_t {name}_len = sizeof({name});\n")
    header_path.write_text(HEADER.replace("{declarations}", "\n".join(declarations)).replace("}}", "}"))
    source_path.write_text('#include "publisher/EmbeddedImages.h"\n\nnamespace Corvane {\n\n'
                           + "\n".join(definitions) + "\n}  // namespace Corvane\n")
