// HoleMark: what a hole shows, as the undo history and the saved board keep it.
#pragma once

#include <cstdint>

enum class HoleMark : uint8_t { Empty, Ball, Cross };

// One hole changed from `before` to `after`.
struct HoleChange {
    int col = 0;
    int row = 0;
    HoleMark before = HoleMark::Empty;
    HoleMark after = HoleMark::Empty;
};
