/*
 * Checks the comparison of two successive frames, each recorded as an ordered list of quads. Quads
 * that agree from the start and from the end of both lists are left out, and the bounds of what
 * lies between, in either frame, are the changed area. When there is no usable earlier frame, the
 * result is the whole screen.
 */
#include "engine/gfx/ScreenRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Quad = ScreenRecord::Quad;

// A quad over `area` drawn with texture `texture` at stamp `stamp`.
Quad quad(const Rect& area, unsigned texture = 1, unsigned long stamp = 1) {
    Quad q;
    q.texture = texture;
    q.textureStamp = stamp;
    const Vec2 corners[4] = {{area.minX(), area.minY()},
                             {area.maxX(), area.minY()},
                             {area.minX(), area.maxY()},
                             {area.maxX(), area.maxY()}};
    // The remaining corner fields are the same for every quad, so two quads differ only in area,
    // texture and stamp.
    for (int i = 0; i < 4; ++i) q.corners[i] = {corners[i].x, corners[i].y, 255, 255, 255, 255, 0, 0};
    return q;
}

const Rect kBackground(0, 0, 100, 100);
const Rect kA(10, 10, 5, 5);
const Rect kB(50, 60, 10, 10);
const Rect kC(80, 20, 4, 4);

void record(ScreenRecord& record, const std::vector<Quad>& quads, int width = 100) {
    record.begin(width, 100, Size(100, 100));
    for (const Quad& q : quads) record.add(q);
}

TEST(ScreenRecordTest, OnlyQuadsBetweenTheAgreeingStartAndEndCount) {
    const std::vector<Quad> before = {quad(kBackground), quad(kA), quad(kB), quad(kC)};
    // For the moved quad, the first two and the last agree; x from 50 to 60 joined with 52 to 62
    // gives a width of 12. For the added quad, two agree at the start and two at the end, leaving
    // the first kC. When both ends differ nothing is left out, so the background's area covers the
    // rest.
    const struct {
        const char* what;
        std::vector<Quad> after;
        Rect changed;
    } cases[] = {
        {"one quad moved",
         {quad(kBackground), quad(kA), quad(Rect(52, 60, 10, 10)), quad(kC)},
         Rect(50, 60, 12, 10)},
        {"one quad's texture changed", {quad(kBackground), quad(kA, 1, 2), quad(kB), quad(kC)}, kA},
        {"one quad added", {quad(kBackground), quad(kA), quad(kC), quad(kB), quad(kC)}, kC},
        {"one quad gone", {quad(kBackground), quad(kA), quad(kC)}, kB},
        {"the first and last changed", {quad(kA), quad(kA), quad(kB), quad(kB)}, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRecord frames;
        record(frames, before);
        record(frames, c.after);
        const ScreenRecord::Change change = frames.compare();
        EXPECT_FALSE(change.whole);
        EXPECT_TRUE(change.any);
        EXPECT_EQ(change.area, c.changed);
    }
}

TEST(ScreenRecordTest, TheSameQuadsChangeNothing) {
    ScreenRecord frames;
    record(frames, {quad(kBackground), quad(kA)});
    record(frames, {quad(kBackground), quad(kA)});
    // Both flags matter: a caller has to tell "nothing changed" from "nothing to compare with".
    EXPECT_FALSE(frames.compare().whole);
    EXPECT_FALSE(frames.compare().any);
}

TEST(ScreenRecordTest, WithNothingToCompareWithTheWholeScreenChanges) {
    ScreenRecord frames;
    record(frames, {quad(kA)});
    EXPECT_TRUE(frames.compare().whole) << "the first frame";

    record(frames, {quad(kA)}, 120);
    EXPECT_TRUE(frames.compare().whole) << "after the screen changed size";

    // A second frame at the new width can be compared again, so the whole-screen result further
    // down comes from forget alone.
    record(frames, {quad(kA)}, 120);
    EXPECT_FALSE(frames.compare().whole);
    frames.forget();
    record(frames, {quad(kA)}, 120);
    EXPECT_TRUE(frames.compare().whole) << "after the screen was drawn some other way";
}

}  // namespace
}  // namespace engine
