#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <string>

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

WebStorage::WebStorage() {
    // Another tab's copy may replace the file: what this tab commits waits in memory until the
    // stored copy holds it.
    KeyValueStore::shared().keepCommits();
}

void WebStorage::saveCommitted() {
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

// The page's save (platform.pre.js), inside its transaction on the stored copy: another tab's newer
// copy (size < 0: none) is taken in, with this tab's kept commits on top. The commit count the store's
// file then holds.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned pegloom_store_take_in(const char* bytes, int size) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (size >= 0) store.adoptFile(std::string(bytes, static_cast<size_t>(size)));
    return store.commitCount();
}

// The stored copy holds the commits up to `commits`.
extern "C" EMSCRIPTEN_KEEPALIVE void pegloom_store_kept_until(unsigned commits) {
    engine::KeyValueStore::shared().forgetKept(commits);
}
