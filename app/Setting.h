// Setting: the empty settings scene registered as scene 5. The settings the player sees are a
// popup of the main menu; nothing switches to this scene.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class Setting : public engine::Layer {
public:
    static Setting* create() { return engine::createAutoreleased<Setting>(); }
    static engine::Scene* scene();
    const char* className() const override { return "Setting"; }
    // The back key is never enabled here; were it, it would lead to the main menu.
    void onBackKey() override;
};
