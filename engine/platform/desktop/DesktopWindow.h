// DesktopWindow: the game's SDL window: its title and icon, opened at the size and full-screen
// state it had when it was last closed (kept in the key-value store), full screen toggled on
// request (the desktop's own resolution, no mode change), and kept at the aspect it opened with
// when the player resizes it (see WindowPlacement). What is remembered is the size the window has when
// it is neither full screen nor maximised.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/desktop/WindowPlacement.h"

namespace engine {

class KeyValueStore;

class DesktopWindow {
public:
    struct Settings {
        std::string title;
        // An image asset; a missing or unreadable one leaves the window manager's default icon.
        std::string iconFile;
        int width = 0;
        int height = 0;
        // True when the size was asked for (on the command line): it wins over the remembered
        // one, and the window opens windowed.
        bool sizeGiven = false;
        // A window GL draws in (with the GL attributes set before); else one the software
        // renderer draws in through the window's own framebuffer.
        bool openGl = true;
    };

    // The window; nullptr with SDL's reason in `error`.
    static std::unique_ptr<DesktopWindow> open(const Settings& settings, KeyValueStore& store,
                                               std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* get() const { return window_; }
    bool isFullScreen() const;
    void toggleFullScreen();
    // Call after SDL reported a new size: a windowed window is brought back to its aspect, and
    // its size is what will be remembered.
    void resized();
    // Keeps the size and the full-screen state in the store for the next run.
    void remember(KeyValueStore& store) const;

private:
    DesktopWindow(SDL_Window* window, WindowPlacement placement)
        : window_(window), windowed_(placement), aspect_(placement.aspect()) {}
    void setIcon(const std::string& file);
    bool isMaximized() const;

    SDL_Window* window_;
    WindowPlacement windowed_;       // the size out of full screen and maximised
    double aspect_;                  // the one it opened with
    WindowPlacement correctedFrom_;  // the size last brought back to the aspect, if any
};

}  // namespace engine
