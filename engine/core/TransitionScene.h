// TransitionScene: a timed change from the running scene to a new one. While it runs both
// scenes are live and no touches are dispatched; the renderer draws its picture from kind() and
// progress().
#pragma once

#include "engine/core/Scene.h"

namespace engine {

enum class TransitionKind {
    FadeThroughBlack,
    CrossFade,
    TilesFadeOutUp,    // the outgoing scene fades out in tiles from bottom to top
    TilesFadeOutDown,  // ... from top to bottom
    FlipHorizontal,    // the screen turns about the vertical axis
    FlipVertical,      // ... about the horizontal axis
    GrowingRectangle,  // the incoming scene shows through a rectangle growing from the centre
};

class TransitionScene : public Scene {
public:
    static TransitionScene* create(TransitionKind kind, float duration, Scene* incoming);
    bool init(TransitionKind kind, float duration, Scene* incoming);
    const char* className() const override { return "TransitionScene"; }

    TransitionKind kind() const { return kind_; }
    float duration() const { return duration_; }
    // 0 at the start, 1 when done.
    float progress() const;
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void describe(NodeDescriber& out) const override;

private:
    friend class Director;
    void setOutScene(Scene* scene) { out_ = scene; }

    TransitionKind kind_ = TransitionKind::CrossFade;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
};

}  // namespace engine
