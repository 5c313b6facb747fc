/*
 * Puts the shared director on the fixture's view with an empty scene and drives it frame by frame.
 */
#include "tests/support/DirectorFixture.h"

#include <algorithm>

namespace testing_support {

void DirectorFixture::SetUp() {
    engine::View::setCurrent(&view_);
    director().setView(&view_);
    director().setDesignResolutionSize(1638, 1024, engine::ResolutionPolicy::FixedHeight);
    director().runWithScene(engine::Scene::create());
}

void DirectorFixture::TearDown() {
    director().reset();
    // The view is a member of the fixture, so the director must let go of it before it is
    // destroyed.
    director().setView(nullptr);
    engine::View::setCurrent(nullptr);
}

// Rounds to whole frames: 0.5 s at 1/60 gives 30, and 0 s still runs one.
void DirectorFixture::step(float seconds, float dt) {
    int frames = std::max(1, static_cast<int>(seconds / dt + 0.5f));
    for (int i = 0; i < frames; ++i) director().mainLoop(dt);
}

void DirectorFixture::touch(engine::TouchPhase phase, float x, float y, int id) {
    director().queueTouch(phase, id, {x, y});
    director().mainLoop(kDt);
}

void DirectorFixture::tap(float x, float y) {
    touch(engine::TouchPhase::Began, x, y);
    touch(engine::TouchPhase::Ended, x, y);
}

}  // namespace testing_support
