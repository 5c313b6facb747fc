// Loading: the asset loading screen. Builds the shader programs, empties the texture caches and
// loads the game's four atlases in the background while a ball pulses on a teal screen; after at
// least 2 s, once every atlas has arrived, it fades to black and opens the main menu. Where the
// platform is still downloading assets (the web page), the screen also waits for all of them,
// starts the atlases that were not yet there once they are, and shows the download on a bar.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace engine {
class Texture2D;
}

class Loading : public engine::LayerColor {
public:
    static constexpr int kBallTag = 1000;
    static constexpr int kCoverTag = 1002;
    static constexpr int kCoverZOrder = 10;
    static constexpr int kWaitBarTag = 1003;
    static constexpr int kWaitBarZOrder = 5;
    // The screen stays strictly longer than this.
    static constexpr float kLeastWait = 2;

    static Loading* create() { return engine::createAutoreleased<Loading>(); }
    static engine::Scene* scene();
    bool init() override;
    using engine::LayerColor::init;
    const char* className() const override { return "Loading"; }

    // Compiles the game's shader programs into the program cache.
    static void initShader();

    // ---- waiting ----
    // Completion of one background load; a load that failed (no texture) counts as arrived too,
    // so a missing atlas never keeps the screen waiting.
    void done(engine::Texture2D* texture);
    void tick(float dt);
    // From the 2 s mark: starts the closing fade once every image has arrived.
    void checkNow();
    void onFadeDone();
    // Starts the background loads of the images at hand; the others wait for the download.
    void startLoads();

    // ---- life-cycle ----
    // Empties the caches and starts the background loads.
    void onEnter() override;
    // Completions still on their way no longer reach the screen.
    void onExit() override;

private:
    void showWait();

    std::vector<std::string> imagePaths_;
    std::vector<std::string> waitingPaths_;
    int loadedCount_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
};
