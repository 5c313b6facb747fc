// PauseLayer: the pause popup of the board. A panel at the bottom with the sound toggle, retry
// and menu buttons; touching anywhere above the buttons (or the back key) resumes the game.
#pragma once

#include "gameplay/PopupBaseLayer.h"

class PauseLayer : public PopupBaseLayer {
public:
    static constexpr int kPanelTag = 1001;

    static PauseLayer* create();
    bool init() override;
    using PopupBaseLayer::init;
    const char* className() const override { return "PauseLayer"; }

    // ---- buttons ----
    // Closes the popup; the owner's back target then resumes the board.
    void onPlay(engine::Ref* sender);
    // Music and effects are switched together.
    void onSoundOnOff(engine::Ref* sender);
    // Through the interstitial, which builds a fresh board.
    void onRetry(engine::Ref* sender);
    void onMenuBack(engine::Ref* sender);

    void onBackKey() override;
};
