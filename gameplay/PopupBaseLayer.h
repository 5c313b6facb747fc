// PopupBaseLayer: the base of every modal popup. It darkens the screen, swallows every touch so
// nothing beneath it reacts, slides up from below (or plays the opening it was given), calls
// onStart() once open, and tells its owner when it leaves the scene.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Callback.h"
#include "engine/core/Layer.h"

class PopupBaseLayer : public engine::LayerColor {
public:
    // Called with the popup when it leaves the scene.
    using BackTarget = engine::Callback<void(engine::Node*)>;

    static constexpr int kTouchPriority = -128;
    static constexpr uint8_t kDimOpacity = 180;
    // The slide's start below the final place and its duration.
    static constexpr float kSlideDistance = 1024;
    static constexpr float kSlideDuration = 0.4f;

    static PopupBaseLayer* create();
    // Subclasses run this first in their own set-up.
    bool init() override;
    using engine::LayerColor::init;
    const char* className() const override { return "PopupBaseLayer"; }

    // ---- configuration, before the popup is added ----
    // Not owned: the owner outlives the popup (it is usually the popup's parent).
    void setTarget(const BackTarget& target) { backTarget_ = target; }
    template <typename T, typename M>
    void setTarget(T* target, void (M::*method)(engine::Node*)) {
        setTarget(BackTarget(target, method));
    }
    // Played on entering instead of the slide.
    void setAction(engine::FiniteTimeAction* action) { openAction_ = action; }

    // Runs once the opening has finished; subclasses start their content here.
    virtual void onStart() {}

    // ---- input ----
    // Claims every touch that reaches it; with swallowing, nothing registered after it sees one.
    bool onTouchBegan(engine::Touch* touch) override;
    // Subclasses that enable the back key say what it does.
    void onBackKey() override {}

    // ---- life-cycle ----
    void onEnter() override;
    // Lets go of the touch dispatcher, then calls the back target.
    void onExit() override;

protected:
    // Removes the popup from its parent with clean-up.
    void close();

private:
    BackTarget backTarget_;
    engine::RefPtr<engine::FiniteTimeAction> openAction_;
};
