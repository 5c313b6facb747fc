// HelloWorld: the placeholder screen registered as scene 0; nothing switches to it.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class HelloWorld : public engine::Layer {
public:
    static HelloWorld* create() { return engine::createAutoreleased<HelloWorld>(); }
    static engine::Scene* scene();
    const char* className() const override { return "HelloWorld"; }
};
