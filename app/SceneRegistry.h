// SceneRegistry: the one place that names every screen. It registers each screen's factory with
// the scene manager under its scene number; every other file reaches a screen through the scene
// manager, so the screens and the rest of app/ do not include each other.
#pragma once

class SceneRegistry {
public:
    // In the order 1, 2, 0, 3, 5, 6, 4, 7, 8.
    static void registerScenes();
};
