// sceneWithLayer: the scene every screen class's scene() returns: a new scene holding one layer
// of that class at z-order 0 with tag 100.
#pragma once

#include "engine/core/Scene.h"

constexpr int kScreenLayerTag = 100;

template <typename Layer>
engine::Scene* sceneWithLayer() {
    engine::Scene* scene = engine::Scene::create();
    Layer* layer = Layer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kScreenLayerTag);
    return scene;
}
