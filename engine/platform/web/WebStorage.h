// WebStorage: keeps the progress store's file in the browser. The store is the desktop's SQLite
// file, in a folder the page mirrors into IndexedDB (Emscripten's IDBFS): the page loads the
// folder before the game starts, and every frame that committed to the store writes the folder
// back, as does going to the background (a hidden tab runs no frame), so a reload, a closed or a
// killed tab keep what was committed (once the write has ended; the page counts them). The game's tabs share
// the stored copy: a save takes in another tab's newer copy with this tab's own commits on top (kept in
// memory until the copy holds them) before it writes, so neither tab loses what the other committed. A
// browser that refuses the storage (private mode, quota) leaves the game playing from memory, with one log
// line.
#pragma once

namespace engine {

class WebStorage {
public:
    // The folder the page mirrors; the game's writable path.
    static constexpr const char* kFolder = "/data/";

    WebStorage();

    // Writes the folder back when the store committed since the last time: after each frame, and
    // once the game has gone to the background.
    void saveCommitted();

private:
    unsigned commits_ = 0;
};

}  // namespace engine
