// EmbeddedImages: the promotion layer's pictures compiled into the program as PNG files, so that
// its close button and spinner show before anything else has loaded. Made by tools/art/build.py
// (step "embedded"); do not edit by hand.
#pragma once

#include <cstddef>

namespace Corvane {

// 35 x 37 pixels.
extern const unsigned char event_close_a_png[];
extern const size_t event_close_a_png_len;

// 35 x 37 pixels.
extern const unsigned char event_close_b_png[];
extern const size_t event_close_b_png_len;

// 120 x 120 pixels.
extern const unsigned char loading_png[];
extern const size_t loading_png_len;

}  // namespace Corvane
