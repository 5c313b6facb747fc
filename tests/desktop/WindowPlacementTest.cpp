#include "engine/platform/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/io/KeyValueStore.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::WindowFrame;
using engine::WindowPlacement;

TEST(WindowPlacement, TheStoreGivesBackWhatWasRememberedAndIgnoresDamage) {
    TemporaryDirectory dir;
    const WindowPlacement fallback{1280, 800, false};
    {
        // The inner block closes this store before the file is opened again, so the second recall
        // reads what was really written.
        engine::KeyValueStore store(dir.path + "a.sqlite");
        WindowPlacement recalled = WindowPlacement::recall(store, fallback);
        EXPECT_EQ(recalled.width, 1280) << "nothing stored yet";
        EXPECT_FALSE(recalled.fullScreen);
        WindowPlacement{900, 600, true}.remember(store);
    }
    engine::KeyValueStore store(dir.path + "a.sqlite");
    WindowPlacement recalled = WindowPlacement::recall(store, fallback);
    EXPECT_EQ(recalled.width, 900);
    EXPECT_EQ(recalled.height, 600);
    EXPECT_TRUE(recalled.fullScreen);

    for (int bad : {0, -5, 1 << 20}) {
        SCOPED_TRACE(bad);
        // Only the width is damaged and the stored height is still 600, yet the height must come
        // back as the fallback's 800.
        store.setInteger("desktop_window_width", bad);
        recalled = WindowPlacement::recall(store, fallback);
        EXPECT_EQ(recalled.width, 1280);
        EXPECT_EQ(recalled.height, 800) << "a size is taken whole or not at all";
    }
}

TEST(WindowPlacement, WindowsFitTheDisplayTheMinimumAndTheAspectRange) {
    struct Case {
        int width, height, maxWidth, maxHeight;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1280, 800, 1920, 1050, 1280, 800},    // fits as it is
        {1280, 800, 0, 0, 1280, 800},          // display unknown
        {2560, 1600, 1920, 1050, 1680, 1050},  // shrunk, keeping 16:10
        {320, 200, 1920, 1050, 640, 400},      // the minimum
        {800, 800, 1920, 1050, 1067, 800},     // square: widened to 4:3
        {3000, 800, 3840, 2160, 1750, 800},    // too wide: 2240:1024
        {1000, 200, 1920, 1050, 875, 400},     // the minimum height, then the widest aspect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight);
        // Full screen is set to true here to show that fitting changes the size alone.
        WindowPlacement fitted = WindowPlacement{c.width, c.height, true}.fittedInto(c.maxWidth, c.maxHeight);
        EXPECT_EQ(fitted.width, c.expectedWidth);
        EXPECT_EQ(fitted.height, c.expectedHeight);
        EXPECT_TRUE(fitted.fullScreen);
    }
}

TEST(WindowPlacement, AWindowWithItsTitleBarAndBordersFitsTheUsableArea) {
    // A 1280 x 800 screen with a 30-point panel: 1280 x 770 usable; a 28-point title bar and
    // 2-point borders around the window.
    const WindowFrame frame{28, 2, 2, 2};
    const WindowPlacement fitted = WindowPlacement{1280, 800, false}.fittedInto(1280, 770, frame);
    EXPECT_LE(fitted.width + frame.left + frame.right, 1280);
    EXPECT_LE(fitted.height + frame.top + frame.bottom, 770);
    EXPECT_EQ(fitted.height, 740);
    EXPECT_EQ(fitted.width, 1184) << "still 16:10";
    // Centred in the usable area below the panel, the title bar inside it.
    EXPECT_EQ(WindowPlacement::framedOrigin(30, 770, fitted.height, frame.top, frame.bottom), 30 + 28);
    EXPECT_EQ(WindowPlacement::framedOrigin(0, 1280, fitted.width, frame.left, frame.right), 46 + 2);
    // A window that fits with its frame, or on a display of unknown size, stays as it is.
    EXPECT_EQ((WindowPlacement{1024, 640, false}.fittedInto(1280, 770, frame).height), 640);
    EXPECT_EQ((WindowPlacement{1280, 800, false}.fittedInto(0, 0, frame).height), 800);
    // Never starting before the area, even when the window is larger than it.
    EXPECT_EQ(WindowPlacement::framedOrigin(30, 300, 400, 28, 2), 58);
}

// The leading side is kept and the other computed, and only then do the limits apply: 300 x 790 is
// led by its width, giving a height of about 188, so it ends at the minimum of 640 x 400.
TEST(WindowPlacement, AResizedWindowKeepsItsAspectLedByTheSideThatChangedMore) {
    struct Case {
        int width, height, maxWidth, maxHeight;
        int expectedWidth, expectedHeight;
    };
    // From 1280 x 800 (16:10).
    const Case cases[] = {
        {1280, 800, 0, 0, 1280, 800},          // unchanged
        {1000, 800, 0, 0, 1000, 625},          // narrower: the width leads
        {1280, 1000, 0, 0, 1600, 1000},        // taller: the height leads
        {700, 700, 0, 0, 700, 438},            // square, the width changed more
        {300, 790, 0, 0, 640, 400},            // below the minimum
        {1900, 1200, 1600, 1000, 1600, 1000},  // beyond the display
        {1900, 1200, 500, 300, 640, 400},      // a display below the minimum: the minimum wins
    };
    const WindowPlacement previous{1280, 800, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The aspect is passed separately from the previous size, because a rounded size such as
        // 700 x 438 is no longer exactly 16:10.
        WindowPlacement shaped =
            previous.reshapedTo(c.width, c.height, previous.aspect(), c.maxWidth, c.maxHeight);
        EXPECT_EQ(shaped.width, c.expectedWidth);
        EXPECT_EQ(shaped.height, c.expectedHeight);
    }
}

}  // namespace
