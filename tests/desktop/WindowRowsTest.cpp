// Every pixel of a row lands with red and blue swapped, green and alpha kept, whatever the row's
// width (four at a time, then the rest one by one), and nothing past its end is written.
#include "engine/platform/desktop/WindowRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(WindowRowsTest, EachPixelOfAnyWidthHasRedAndBlueSwapped) {
    for (int width = 0; width <= 13; ++width) {
        std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7 + 3);
        std::vector<uint8_t> window(row.size() + 4, 0xee);
        copyRowRedBlueSwapped(row.data(), window.data(), width);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &row[static_cast<size_t>(x) * 4];
            const uint8_t* w = &window[static_cast<size_t>(x) * 4];
            EXPECT_EQ(w[0], p[2]) << width << " wide, pixel " << x;
            EXPECT_EQ(w[1], p[1]) << width << " wide, pixel " << x;
            EXPECT_EQ(w[2], p[0]) << width << " wide, pixel " << x;
            EXPECT_EQ(w[3], p[3]) << width << " wide, pixel " << x;
        }
        for (size_t i = row.size(); i < window.size(); ++i) EXPECT_EQ(window[i], 0xee) << width << " wide";
    }
}

}  // namespace
}  // namespace engine
