// SceneManager: the scene switcher. Screens are built on demand by factories registered under
// scene numbers and shown through one of eight numbered transitions; screens never construct
// each other directly.
#pragma once

#include <map>
#include <memory>

namespace engine {
class EngineContext;
class Scene;
}  // namespace engine

// A scene factory for one scene number; the base builds nothing.
class SceneHandlerBase {
public:
    explicit SceneHandlerBase(int sceneId) : sceneId_(sceneId) {}
    virtual ~SceneHandlerBase() = default;
    int getSceneID() const { return sceneId_; }
    virtual engine::Scene* create() { return nullptr; }

private:
    int sceneId_;
};

// The factory for screen class T: T::scene().
template <typename T>
class SceneHandler : public SceneHandlerBase {
public:
    using SceneHandlerBase::SceneHandlerBase;
    engine::Scene* create() override { return T::scene(); }
};

class SceneManager {
public:
    enum TRANSIT {
        TRANSIT_NONE = 0,
        TRANSIT_FADE = 1,             // through black, 0.2 s
        TRANSIT_CROSS_FADE = 2,       // 0.2 s
        TRANSIT_TILES_UP = 3,         // outgoing scene fades out in tiles, bottom to top, 1 s
        TRANSIT_TILES_DOWN = 4,       // top to bottom, 1 s
        TRANSIT_FLIP_X = 5,           // flip about the vertical axis, 0.5 s
        TRANSIT_FLIP_Y = 6,           // flip about the horizontal axis, 0.5 s
        TRANSIT_PROGRESS_IN_OUT = 7,  // rectangle growing from the centre, 0.5 s
    };

    // The scene numbers, one per screen class.
    enum SCENE {
        SCENE_HELLO_WORLD = 0,
        SCENE_SPLASH = 1,
        SCENE_LOADING = 2,
        SCENE_MAIN_MENU = 3,
        SCENE_BOARD = 4,
        SCENE_SETTING = 5,
        SCENE_SELECTION = 6,
        SCENE_PRELOAD = 7,
        SCENE_TUTORIAL = 8,
    };

    static SceneManager* sharedSceneManager();

    // Takes ownership. A number that is already registered keeps its first factory.
    void registerScene(SceneHandlerBase* handler);
    // The scene built by the factory of `id`, or nullptr when `id` is not registered.
    engine::Scene* createScene(int id);
    // Builds the scene for `id` and shows it; an `id` without a scene logs "scene %d is not there"
    // and changes nothing. The first scene of the program runs directly,
    // whatever `transit` says; a `transit` outside 0..7 leaves the running scene on screen.
    void changeScene(int id, int transit);

private:
    friend class engine::EngineContext;
    SceneManager() = default;
    std::map<int, std::unique_ptr<SceneHandlerBase>> handlers_;
};
