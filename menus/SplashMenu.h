// SplashMenu: the first screen at launch. The studio's logo, then the publisher's, 4 s in all,
// then the loading screen. It takes no input.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class SplashMenu : public engine::Layer {
public:
    static constexpr int kStudioLogoTag = 10001;
    static constexpr int kPublisherLogoTag = 10006;

    static SplashMenu* create() { return engine::createAutoreleased<SplashMenu>(); }
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "SplashMenu"; }

    // The end of the timeline: on to the loading screen.
    void change();
};
