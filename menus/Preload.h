// Preload: the 2 s white interstitial the pause and result popups pass through to restart the
// board; it then opens the board on the current puzzle. It takes no input.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class Preload : public engine::LayerColor {
public:
    static Preload* create() { return engine::createAutoreleased<Preload>(); }
    static engine::Scene* scene();
    bool init() override;
    using engine::LayerColor::init;
    const char* className() const override { return "Preload"; }

    void tick(float dt);

private:
    float elapsed_ = 0;
};
