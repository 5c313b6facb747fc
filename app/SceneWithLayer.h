// sceneWithLayer: the scene every screen class's scene() returns: a new scene holding one layer
// of that class at z-order 0 with tag 100.
#pragma once

#include "engine/core/Scene.h"

constexpr int kScreenLayerTag = 100;

// A screen's scene. Leaving cleans a scene up; one that ends without having been left (made and
// never shown, or replaced before it showed) is cleaned up as it ends, since buttons may hold
// counted references to the screen that owns them and would keep both alive for ever.
class ScreenScene : public engine::Scene {
public:
    ~ScreenScene() override { cleanup(); }
};

template <typename Layer>
engine::Scene* sceneWithLayer() {
    engine::Scene* scene = engine::createAutoreleased<ScreenScene>();
    Layer* layer = Layer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kScreenLayerTag);
    return scene;
}
