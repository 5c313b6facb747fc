#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, saveStorageFolder, (), {
    if (Module.pegloomStorage) Module.pegloomStorage.save();
});
// clang-format on

}  // namespace

void WebStorage::afterFrame() {
    const unsigned commits = KeyValueStore::shared().commitCount();
    if (commits == commits_) return;
    commits_ = commits;
    saveStorageFolder();
}

}  // namespace engine

// The page's own lines (a storage refusal) join the game's log.
extern "C" EMSCRIPTEN_KEEPALIVE void pegloom_log_line(const char* line) {
    engine::log("%s", line);
}
