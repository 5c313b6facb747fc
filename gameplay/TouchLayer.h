// TouchLayer: an invisible 440 x 440 square over the pin board that turns every touch falling on
// it into a TouchPoint and hands it to one target. It knows nothing about holes or marks.
//
// A second finger down while one is held makes a two-finger gesture: from then on no sample is
// delivered until every finger has lifted, and the two-finger target hears Down once, then
// Tapped when the fingers all lifted within kTwoFingerTapSeconds of the second one going down.
#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Layer.h"
#include "gameplay/TouchPoint.h"

class TouchLayer : public engine::LayerColor {
public:
    using Target = engine::Callback<void(TouchPoint*)>;
    enum class TwoFingers { Down, Tapped };
    using TwoFingerTarget = engine::Callback<void(TwoFingers)>;
    static constexpr double kTwoFingerTapSeconds = 0.5;

    static constexpr float kSide = 440;
    static constexpr int kTouchPriority = -128;

    static TouchLayer* create() { return engine::createAutoreleased<TouchLayer>(); }
    bool init() override;
    const char* className() const override { return "TouchLayer"; }

    // The receiver of the samples (not owned); a later call replaces it.
    void setTarget(const Target& receiver) { target = receiver; }
    template <typename T, typename M>
    void setTarget(T* object, void (M::*method)(TouchPoint*)) {
        setTarget(Target(object, method));
    }

    void setTwoFingerTarget(const TwoFingerTarget& receiver) { twoFingerTarget = receiver; }
    template <typename T, typename M>
    void setTwoFingerTarget(T* object, void (M::*method)(TwoFingers)) {
        setTwoFingerTarget(TwoFingerTarget(object, method));
    }

    // ---- touches: the answer to began is whether the layer claims the touch ----
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // True when a sample went to the target: there is one and the touch lies on the square,
    // edges included.
    bool checkTouch(engine::Touch* touch, TouchPoint::TouchStatus status);

private:
    // A claimed touch lifted or was cancelled, inside the square or not.
    void letGo(engine::Touch* touch);

    Target target;
    TwoFingerTarget twoFingerTarget;
    int fingersHeld = 0;
    bool twoFingerGesture = false;
    double twoFingersSince = 0;
};
