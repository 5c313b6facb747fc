/*
 * Runs the outgoing and incoming scenes side by side for a set time, then hands over to the
 * incoming one. onEnter starts both sides' part of the change, update adds up the time and asks
 * the director for the replacement, and onExit and cleanup finish off the outgoing scene. That
 * scene is set separately and may be null.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/gfx/Renderer.h"

namespace engine {

TransitionScene* TransitionScene::create(TransitionKind kind, float duration, Scene* incoming) {
    return createAutoreleased<TransitionScene>(kind, duration, incoming);
}

bool TransitionScene::init(TransitionKind kind, float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    kind_ = kind;
    duration_ = std::max(0.0f, duration);
    in_ = incoming;
    return true;
}

float TransitionScene::progress() const {
    // A zero duration counts as done at once, which also avoids dividing by zero; 0.25 of 0.5
    // seconds gives 0.5.
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // A finger that was down when the change began must not land in the new scene.
    Director::shared().getTouchDispatcher().cancelAll();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    // Keeps a further update from asking for the replacement twice.
    if (finished_) return;
    elapsed_ += dt;
    // Summed frame times drift below the exact duration; a tenth of a millisecond is "done".
    if (elapsed_ >= duration_ - 1e-4f) {
        finished_ = true;
        Director::shared().replaceScene(in_.get());
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up; the incoming one goes on running.
    if (out_) out_->cleanup();
    out_.reset();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    renderer.drawTransition(*this, parentToWorld);
}

void TransitionScene::describe(NodeDescriber& out) const {
    static const char* const kNames[] = {
        "fade",           "crossFade",    "tilesFadeOutUp",  "tilesFadeOutDown",
        "flipHorizontal", "flipVertical", "growingRectangle"};
    // The names must stay in the order of TransitionKind, whose value is the index.
    out.field("transition", kNames[static_cast<int>(kind_)]);
    out.field("progress", static_cast<double>(progress()));
}

}  // namespace engine
