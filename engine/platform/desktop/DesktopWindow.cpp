#include "engine/platform/desktop/DesktopWindow.h"

#include <vector>

#include "engine/gfx/Texture2D.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

constexpr Uint32 kFullScreenFlag = SDL_WINDOW_FULLSCREEN_DESKTOP;

// The display's area without panels and docks, or 0 x 0 when SDL cannot tell.
SDL_Rect usableBounds() {
    SDL_Rect bounds{0, 0, 0, 0};
    // Zeroed again on failure, so the caller gets 0 x 0 whatever the call left in the rectangle.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) bounds = {0, 0, 0, 0};
    return bounds;
}

// The window's title bar and borders count against the usable area too: shrinks the window
// until all of it fits, and centres it there. Unchanged where the frame is unknown or none.
WindowPlacement fitWithFrame(SDL_Window* window, const WindowPlacement& placement, const SDL_Rect& bounds) {
    WindowFrame frame;
    if (bounds.w <= 0 || bounds.h <= 0 ||
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return placement;
    if (frame.top + frame.left + frame.bottom + frame.right == 0) return placement;
    const WindowPlacement framed = placement.fittedInto(bounds.w, bounds.h, frame);
    if (framed.width != placement.width || framed.height != placement.height)
        SDL_SetWindowSize(window, framed.width, framed.height);
    SDL_SetWindowPosition(
        window, WindowPlacement::framedOrigin(bounds.x, bounds.w, framed.width, frame.left, frame.right),
        WindowPlacement::framedOrigin(bounds.y, bounds.h, framed.height, frame.top, frame.bottom));
    return framed;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Settings& settings, KeyValueStore& store,
                                                   std::string& error) {
    WindowPlacement placement{settings.width, settings.height, false};
    if (!settings.sizeGiven) placement = WindowPlacement::recall(store, placement);
    const SDL_Rect bounds = usableBounds();
    placement = placement.fittedInto(bounds.w, bounds.h);

    // Hidden until placed: the frame the window manager adds is known only once it is mapped.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.openGl) flags |= SDL_WINDOW_OPENGL;
    if (placement.fullScreen) flags |= kFullScreenFlag;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, placement.width, placement.height, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    SDL_ShowWindow(window);
    if (!placement.fullScreen) placement = fitWithFrame(window, placement, bounds);
    std::unique_ptr<DesktopWindow> opened(new DesktopWindow(window, placement));
    if (!settings.iconFile.empty()) opened->setIcon(settings.iconFile);
    return opened;
}

DesktopWindow::~DesktopWindow() {
    SDL_DestroyWindow(window_);
}

void DesktopWindow::setIcon(const std::string& file) {
    std::vector<unsigned char> bytes;
    // The reason logged when the file cannot be read; once it is read, the decoder is handed the
    // string for a reason of its own.
    std::string error = "not found";
    RefPtr<Texture2D> image;
    if (FileUtils::shared().readFile(file, bytes)) {
        image = Texture2D::createWithImageData(bytes.data(), bytes.size(), &error);
    }
    if (!image) {
        log("window icon %s: %s", file.c_str(), error.c_str());
        return;
    }
    // SDL copies the pixels; the surface only borrows them for the call.
    std::vector<uint8_t> pixels = image->takePixels();
    // Rows are packed at four bytes a pixel, so an icon 64 pixels wide has a pitch of 256 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image->getPixelsWide(), image->getPixelsHigh(), 32,
                                           image->getPixelsWide() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("window icon %s: %s", file.c_str(), SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

bool DesktopWindow::isFullScreen() const {
    // SDL's desktop full-screen flag contains this bit, so the test also holds for windows opened
    // or toggled with kFullScreenFlag.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool DesktopWindow::isMaximized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

void DesktopWindow::toggleFullScreen() {
    const bool toFullScreen = !isFullScreen();
    if (SDL_SetWindowFullscreen(window_, toFullScreen ? kFullScreenFlag : 0) != 0) {
        log("full screen could not be %s: %s", toFullScreen ? "entered" : "left", SDL_GetError());
        return;
    }
    // Back in a window, it takes the size it had before.
    if (!toFullScreen) SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
}

void DesktopWindow::resized() {
    if (isFullScreen() || isMaximized()) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return;
    WindowPlacement shaped{width, height, false};
    // A window manager that puts back the size it chose (a tiling one) has the last word.
    const bool insisted = width == correctedFrom_.width && height == correctedFrom_.height;
    // Suppose 1000 x 500 was corrected to 800 x 500. If 1000 x 500 is reported again next, it is
    // accepted as it stands; correcting it once more could have the two sides resizing the window
    // in turns. Another size is shaped as usual.
    if (!insisted) {
        const SDL_Rect bounds = usableBounds();
        shaped = windowed_.reshapedTo(width, height, aspect_, bounds.w, bounds.h);
    }
    // The memory lasts for one call: after an insisted size is accepted, the next report is
    // measured against the aspect again.
    correctedFrom_ = {};
    if (shaped.width != width || shaped.height != height) {
        // Reported back as another resize, which then fits.
        SDL_SetWindowSize(window_, shaped.width, shaped.height);
        correctedFrom_ = {width, height, false};
    }
    // Only the size is taken over, and it is the corrected one, not the one reported.
    windowed_.width = shaped.width;
    windowed_.height = shaped.height;
}

void DesktopWindow::remember(KeyValueStore& store) const {
    WindowPlacement placement = windowed_;
    // windowed_ still holds the full-screen state from opening, so the copy takes the window's
    // present one.
    placement.fullScreen = isFullScreen();
    placement.remember(store);
}

}  // namespace engine
