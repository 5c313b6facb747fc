// WebStorage: keeps the progress store's file in the browser. The store is the desktop's SQLite
// file, in a folder the page mirrors into IndexedDB (Emscripten's IDBFS): the page loads the
// folder before the game starts, and every frame that committed to the store writes the folder
// back, so a reload, a closed or a killed tab keep what was committed (once the write has ended;
// the page counts them). A commit in one tab makes the game's other tabs load the folder again
// before their next commit, so neither loses what the other committed. A browser that refuses
// the storage (private mode, quota) leaves the game playing from memory, with one log line.
#pragma once

namespace engine {

class WebStorage {
public:
    // The folder the page mirrors; the game's writable path.
    static constexpr const char* kFolder = "/data/";

    // After each frame: writes the folder back when the store committed in it.
    void afterFrame();

private:
    unsigned commits_ = 0;
};

}  // namespace engine
