#include "app/Setting.h"

#include "app/SceneWithLayer.h"

engine::Scene* Setting::scene() {
    return sceneWithLayer<Setting>();
}
