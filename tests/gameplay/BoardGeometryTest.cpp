// Hole places for each board size and the hole a touch on the square falls on.
#include "gameplay/BoardGeometry.h"

#include <gtest/gtest.h>

namespace {

const engine::Vec2 kCentre(819, 512);

TEST(BoardGeometry, ScaleFollowsTheGridHeight) {
    const struct {
        int height;
        float scale;
        int cell;
    } cases[] = {{3, 4, 144}, {5, 2.4f, 86}, {8, 1.5f, 54}, {12, 1, 36}, {7, 1, 36}, {10, 1, 36}};
    // The heights 3, 5, 8 and 12 get 12 / height, while 7 and 10 get a plain 1. The cell is 36
    // times the scale with the fraction cut off, so height 5 gives 36 x 2.4 = 86.4 and a cell of
    // 86.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_FLOAT_EQ(BoardGeometry::scaleFor(c.height), c.scale);
        EXPECT_EQ(BoardGeometry::cellSize(BoardGeometry::scaleFor(c.height)), c.cell);
    }
}

TEST(BoardGeometry, HolesSpreadOverTheSameBoardWhateverTheScale) {
    const struct {
        float scale;
        int col, row;
        float dx, dy;  // from the centre
    } cases[] = {
        {2.4f, 0, 0, -124.8f, 174.8f}, {2.4f, 1, 0, -38.4f, 174.8f}, {2.4f, 4, 4, 220.8f, -170.8f},
        {1, 0, 0, -150, 200},          {1, 11, 11, 246, -196},       {1.5f, 7, 7, 237, -187},
        {4, 0, 0, -96, 146},           {4, 2, 2, 192, -142},
    };
    // Holes lie 36 x scale apart without rounding. At 2.4 the step is 86.4, so column 1 is at
    // -124.8 + 86.4 = -38.4 and column 4 at -124.8 + 345.6 = 220.8. Rows go down by the same step.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " (" << c.col << ", " << c.row << ")");
        const engine::Vec2 at = BoardGeometry::holePosition(kCentre, c.scale, c.col, c.row);
        EXPECT_NEAR(at.x, kCentre.x + c.dx, 1e-3);
        EXPECT_NEAR(at.y, kCentre.y + c.dy, 1e-3);
    }
}

TEST(BoardGeometry, SamplesMapToHolesWithRowZeroAtTheTop) {
    const struct {
        float scale;
        int height;
        int x, y;
        int col, row;
    } cases[] = {
        {2.4f, 5, 85, 429, 0, 0}, {2.4f, 5, 85, 430, 0, -1}, {2.4f, 5, 86, 0, 1, 4},
        {2.4f, 5, 430, 10, 5, 4}, {1, 12, 0, 440, 0, -1},    {1, 12, 436, 0, 12, 11},
        {1, 12, 435, 431, 12, 0}, {4, 3, 143, 431, 0, 0},
    };
    // At height 5 the cell is 86: x 85 is column 0 and x 86 column 1, while y 429 is row 0 and y
    // 430 already row -1. Results are not clamped, so they can be -1 or 12 and need a range check
    // before use.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") on height " << c.height);
        EXPECT_EQ(BoardGeometry::columnAt(c.x, c.scale), c.col);
        EXPECT_EQ(BoardGeometry::rowAt(c.y, c.scale, c.height), c.row);
    }
}

TEST(BoardGeometry, EveryHoleCentreFallsOnItsOwnHole) {
    // The touch square's corner relative to the centre.
    const engine::Vec2 corner(kCentre.x + 50 - 220, kCentre.y - 220);
    for (int height : {3, 5, 7, 8, 10, 12}) {
        const float scale = BoardGeometry::scaleFor(height);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < height; ++col) {
                // Taking off the corner turns the place into square coordinates. At scale 1 the
                // first hole is at x 669 - 649 = 20, inside the first cell of 36.
                const engine::Vec2 at = BoardGeometry::holePosition(kCentre, scale, col, row) - corner;
                EXPECT_EQ(BoardGeometry::columnAt(static_cast<int>(at.x), scale), col) << height;
                EXPECT_EQ(BoardGeometry::rowAt(static_cast<int>(at.y), scale, height), row) << height;
            }
        }
    }
}

TEST(BoardGeometry, KeysAreColumnThenRowZeroPadded) {
    EXPECT_EQ(BoardGeometry::pinKey(0, 7).view(), "P_00_07");
    EXPECT_EQ(BoardGeometry::pinKey(3, 11).view(), "P_03_11");
    // The two-digit padding is a minimum width, so longer numbers are written out in full. The
    // smallest int is spelled as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(BoardGeometry::pinKey(-2147483647 - 1, 2147483647).view(), "P_-2147483648_2147483647");
}

TEST(BoardGeometry, KeysReadBackAsTheirHoles) {
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Starting from -1, which is no hole, shows up a call that returns true without
            // writing its results.
            int c = -1, r = -1;
            EXPECT_TRUE(BoardGeometry::holeOfKey(BoardGeometry::pinKey(col, row).view(), c, r));
            EXPECT_EQ(c, col);
            EXPECT_EQ(r, row);
        }
    }
    // Refused are a column or row past 11, a letter among the digits, another prefix or separator,
    // numbers not exactly two digits long, and an empty key.
    int c = 0, r = 0;
    for (const char* other : {"P_12_00", "P_00_12", "P_0a_01", "Q_01_01", "P_01-01", "P_1_1", "P_001_01", ""})
        EXPECT_FALSE(BoardGeometry::holeOfKey(other, c, r)) << other;
}

}  // namespace
