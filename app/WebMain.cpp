// The web build's entry point: the game on the page's canvas. The page has installed the first
// screens' assets into /assets and the browser's copy of the store's folder before this runs; the
// rest of the assets arrive while those screens run (WebAssetDelivery).
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/GameApplication.h"
#include "app/RuntimeConfig.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/web/WebAssetDelivery.h"
#include "engine/platform/web/WebRunner.h"
#include "engine/platform/web/WebStorage.h"

int main() {
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setAssetRoots({"/assets"});
    // Before the game's catalogue looks its files up.
    files.setDelivery(std::make_shared<engine::WebAssetDelivery>());
    files.setWritablePath(engine::WebStorage::kFolder);
    // The game's log goes to the browser's console as information; its errors still go to the
    // error stream (the console's errors).
    engine::setLogToStderr(false);
    engine::setLogSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    // The application lives as long as the page: run() returns while the browser drives frames.
    static GameApplication* app = new GameApplication();
    return engine::WebRunner::run(*app, "#canvas", std::cerr, RuntimeConfig::appId());
}
