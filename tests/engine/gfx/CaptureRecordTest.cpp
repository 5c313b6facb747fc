// The capture record compares each visit with the last one as it runs: the right answer however
// the draws change between visits, and no allocation while they stay the same (a popup's
// animation over a still, greyed board visits it every frame).
#include "engine/gfx/CaptureRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Ref.h"
#include "tests/support/DirectorFixture.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of this test binary; the tests only look at the difference over calls
// they make themselves. Every form that pairs with the plain delete is replaced, so that what
// one allocates the other frees (the sanitizers' own forms would not match free).
namespace {

void* counted(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* countedOrThrow(std::size_t size) {
    if (void* memory = counted(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return countedOrThrow(size);
}
void* operator new[](std::size_t size) {
    return countedOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace engine {
namespace {

class CaptureRecordTest : public testing_support::DirectorFixture {
protected:
    // Visits one draw of a single quad per entry of `draws`, each entry its x position, drawn
    // with `texture_`, as captured by `target`.
    bool changed(const std::vector<float>& draws) { return changed(draws, target_); }
    bool changed(const std::vector<float>& draws, const Renderer& target) {
        return record_.changed(target, [&](Renderer& renderer) {
            for (float x : draws) {
                const TexturedQuad quad{Rect(x, 0, 10, 10), Rect(0, 0, 4, 4)};
                QuadDraw draw;
                draw.texture = texture_.get();
                draw.quads = &quad;
                draw.count = 1;
                draw.nodeToWorld = AffineTransform::identity();
                draw.color = {255, 255, 255, 255};
                renderer.drawQuads(draw);
            }
        });
    }

    NullRenderer target_;
    CaptureRecord record_;
    RefPtr<Texture2D> texture_ = Texture2D::createTransparent(4, 4);
};

TEST_F(CaptureRecordTest, EachVisitIsComparedWithTheOneBefore) {
    const struct {
        std::vector<float> draws;
        bool changed;
    } visits[] = {
        {{1, 2, 3}, true},                         // nothing captured yet
        {{1, 2, 3}, false}, {{1, 3}, true},        // one fewer
        {{1, 3}, false},    {{1, 2, 3}, true},     // one more, in the middle
        {{1, 7, 3}, true},                         // one moved
        {{1, 7, 3}, false}, {{1, 7, 3, 4}, true},  // one more at the end
        {{1, 7, 3}, true},                         // and gone again
        {{}, true},         {{}, false},          {{5}, true},
    };
    for (size_t i = 0; i < std::size(visits); ++i)
        EXPECT_EQ(changed(visits[i].draws), visits[i].changed) << "visit " << i;
}

TEST_F(CaptureRecordTest, AnUnchangedVisitAllocatesNothing) {
    const std::vector<float> draws = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(changed(draws));
    const long before = allocations.load();
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(changed(draws));
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST_F(CaptureRecordTest, AnotherRendererOrAForgottenRecordCapturesAgain) {
    ASSERT_TRUE(changed({1, 2}));
    record_.forget();
    EXPECT_TRUE(changed({1, 2}));
    EXPECT_FALSE(changed({1, 2}));
    NullRenderer other;
    EXPECT_TRUE(changed({1, 2}, other));
    EXPECT_FALSE(changed({1, 2}, other));
}

}  // namespace
}  // namespace engine
