// The software renderer against the GL one: the real program shoots the same screens with each
// (`--renderer gl|software`), and every pair of pictures must agree within what two rasterisers
// of the same quads may differ by (edge coverage, bilinear rounding). With $PEGLOOM_PARITY_DIFFS
// set to a directory, each pair and its difference image are written there to look at.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Geometry.h"
#include "gameplay/BoardGeometry.h"
#include "menus/PLSelectionMenu.h"
#include "tests/support/HeadlessScript.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::Vec2;
using testing_support::solveByHints;
using testing_support::tap;

// The default window is 1638 x 1024 design units; shots are taken at that size.
const Vec2 kCentre(819, 512);
const engine::Size kVisible(1638, 1024);

Vec2 firstBox() {
    const Vec2 origin = PLSelectionMenu::gridOrigin(kVisible);
    return {origin.x, kVisible.height - origin.y};
}

// Every screen the game draws differently: the splash picture and its fade, loading, the menu
// with its settings popup, two transitions part-way (a cross-fade into the tutorial, a flip back
// from the selection screen), the tutorial's veil (the gradient program), the selection screen,
// a board before, during and after its solve, paused (the grayscale program) and the result popup.
std::string screensScript() {
    std::string s = "wait 1.3\nshot splash.png\nwait 1\nshot splash-fade.png\nwait 2\nshot loading.png\n";
    s += "wait 3.7\nshot menu.png\n" + tap(kCentre + Vec2(-123, -173)) + "wait 1\nshot settings.png\n";
    // The button's own animation first; 23 frames after the tap the 0.2 s cross-fade is half-way.
    s += tap({kCentre.x, 700}) + "wait 1\n" + tap(kCentre + Vec2(134, 46)) +
         "wait 0.3833\nshot cross-fade.png\n";
    s += "wait 2.6167\nshot tutorial-1.png\n";
    for (int page = 2; page <= 4; ++page) s += tap({kCentre.x + 200, 950}) + "wait 2\n";
    const std::string toSelection = tap(kCentre + Vec2(-126, 54)) + "wait 3\n";
    s += "shot tutorial-4.png\n" + tap({kCentre.x, 950}) + "wait 1\n" + toSelection + "shot selection.png\n";
    // The back key flips to the menu in 0.5 s.
    s += "back\nwait 0.15\nshot flip.png\nwait 1\n" + toSelection;
    s += tap(firstBox()) + "wait 4.5\nshot board.png\n" + tap({1630, 1015}) + "wait 1\nshot pause.png\n" +
         tap({kCentre.x, 700}) + "wait 1\n";
    // Chapter 0 of the free pack is a 3 x 3 plus. During the solve two corners are crossed out
    // (balls take a colour from the clock, which two runs need not share); a hint on each hole of
    // the diagonal then solves it.
    const float scale = BoardGeometry::scaleFor(3);
    s += tap(kCentre + Vec2(160, -318)) + tap(BoardGeometry::holePosition(kCentre, scale, 0, 2)) +
         tap(BoardGeometry::holePosition(kCentre, scale, 2, 0)) + "wait 0.5\nshot board-during.png\n";
    s += solveByHints(3) + "wait 1\nshot board-solved.png\nwait 9\nshot result.png\n";
    return s;
}

const char* const kShots[] = {"splash",     "splash-fade", "loading",      "menu",         "settings",
                              "cross-fade", "tutorial-1",  "tutorial-4",   "selection",    "flip",
                              "board",      "pause",       "board-during", "board-solved", "result"};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Picture load(const std::string& path) {
    Picture picture;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free);
    if (data)
        picture.rgba.assign(data.get(), data.get() + static_cast<size_t>(picture.width) * picture.height * 4);
    return picture;
}

// How far two pictures of one size are apart: the share of pixels whose every channel is within
// kNear, and the largest difference of any channel.
struct Difference {
    double nearShare = 0;
    int largest = 0;
};
// Measured over these screens: every pixel within 3 of GL's, scattered along edges and where
// bilinear samples round apart. The bounds leave room for rounding, not for a missing piece or a
// wrong program, which differ by tens over whole areas.
constexpr int kNear = 3;
constexpr double kLeastNearShare = 0.995;
constexpr int kLargestAllowed = 8;

Difference compare(const Picture& a, const Picture& b, std::vector<uint8_t>* image) {
    Difference difference;
    size_t near = 0;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
        if (worst <= kNear) ++near;
        difference.largest = std::max(difference.largest, worst);
        if (image) {
            const auto shade = static_cast<uint8_t>(std::min(255, worst * 16));
            image->insert(image->end(), {shade, shade, shade, 255});
        }
    }
    difference.nearShare = pixels ? static_cast<double>(near) / static_cast<double>(pixels) : 1;
    return difference;
}

class RendererParity : public ::testing::Test {
protected:
    // Runs the screens' script with `renderer` in a work and data directory of its own.
    static testing_support::ProcessResult shoot(const std::string& renderer, const TemporaryDirectory& work) {
        TemporaryDirectory data;
        std::ofstream(work.path + "run.txt") << screensScript();
        return testing_support::runPegloom(
            {"--headless", "--data", data.path, "--script", "run.txt", "--renderer", renderer}, work.path);
    }

    TemporaryDirectory gl_;
    TemporaryDirectory software_;
};

TEST_F(RendererParity, EveryScreenLooksTheSameDrawnOnTheCpu) {
    // The two runs at once: each is a long walk through the game, slow under the sanitizers.
    testing_support::ProcessResult softwareRun;
    std::thread software([&] { softwareRun = shoot("software", software_); });
    const testing_support::ProcessResult glRun = shoot("gl", gl_);
    software.join();
    if (glRun.exitCode == 1 && glRun.err.find("no renderer") != std::string::npos)
        GTEST_SKIP() << "no GL pictures from this machine: " << glRun.err;
    ASSERT_EQ(glRun.exitCode, 0) << glRun.err;
    ASSERT_EQ(softwareRun.exitCode, 0) << softwareRun.err;
    const char* diffs = std::getenv("PEGLOOM_PARITY_DIFFS");
    for (const char* shot : kShots) {
        SCOPED_TRACE(shot);
        const std::string file = std::string(shot) + ".png";
        const Picture gl = load(gl_.path + file);
        const Picture software = load(software_.path + file);
        ASSERT_FALSE(gl.rgba.empty());
        ASSERT_EQ(software.width, gl.width);
        ASSERT_EQ(software.height, gl.height);
        std::vector<uint8_t> image;
        const Difference difference = compare(gl, software, diffs ? &image : nullptr);
        std::cout << shot << ": " << std::setprecision(6) << difference.nearShare * 100 << "% within "
                  << kNear << ", largest " << difference.largest << "\n";
        EXPECT_GE(difference.nearShare, kLeastNearShare);
        EXPECT_LE(difference.largest, kLargestAllowed);
        if (diffs) {
            const std::string base = std::string(diffs) + "/" + shot;
            stbi_write_png((base + "-gl.png").c_str(), gl.width, gl.height, 4, gl.rgba.data(), gl.width * 4);
            stbi_write_png((base + "-software.png").c_str(), gl.width, gl.height, 4, software.rgba.data(),
                           gl.width * 4);
            stbi_write_png((base + "-diff.png").c_str(), gl.width, gl.height, 4, image.data(), gl.width * 4);
        }
    }
}

}  // namespace
