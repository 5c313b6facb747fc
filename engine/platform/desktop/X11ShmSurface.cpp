// Built where Xlib and its MIT-SHM extension are (PEGLOOM_HAVE_XSHM); elsewhere the software
// renderer shows its pictures through SDL's framebuffer only.
#if defined(PEGLOOM_HAVE_XSHM)
#include "engine/platform/desktop/X11ShmSurface.h"

#include "engine/io/Log.h"
#include "engine/platform/desktop/WindowRows.h"

// Last: Xlib's names (None, Status, Bool) are macros.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace engine {

struct X11ShmSurface::Connection {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;

    ~Connection() {
        if (gc) XFreeGC(display, gc);
    }
};

struct X11ShmSurface::Image {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;

    ~Image() {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);  // the server lets go before the memory goes
        }
        if (image) XDestroyImage(image);  // not the shared memory, which is ours to detach
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
    }
};

namespace {

// Whether the server refused the last attach (a remote server cannot map the game's memory).
bool attachRefused = false;

int noteRefusal(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

// The server maps the segment, or says it cannot; SDL's own handler is back afterwards.
bool attach(Display* display, XShmSegmentInfo& segment) {
    XSync(display, False);
    attachRefused = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(noteRefusal);
    const bool attached = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    return attached && !attachRefused;
}

}  // namespace

std::unique_ptr<X11ShmSurface> X11ShmSurface::create(SDL_Window* window, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = info.info.x11.display;
    connection->window = info.info.x11.window;
    if (!XShmQueryExtension(connection->display)) {
        error = "the X server shares no memory (MIT-SHM)";
        return nullptr;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection->display, connection->window, &attributes) || !attributes.visual) {
        error = "the window's attributes are not to be had";
        return nullptr;
    }
    // The byte order copyRow writes (blue, green, red, unused).
    const Visual& visual = *attributes.visual;
    if (visual.red_mask != 0xff0000 || visual.green_mask != 0xff00 || visual.blue_mask != 0xff ||
        (attributes.depth != 24 && attributes.depth != 32)) {
        error = "the window's pixels are not 8-bit RGB";
        return nullptr;
    }
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
    std::unique_ptr<X11ShmSurface> surface(new X11ShmSurface(window, std::move(connection)));
    if (!surface->imageOf(surface->screenWidth(), surface->screenHeight())) {
        error = "the X server did not take a shared image";
        return nullptr;
    }
    return surface;
}

X11ShmSurface::X11ShmSurface(SDL_Window* window, std::unique_ptr<Connection> connection)
    : window_(window), connection_(std::move(connection)) {}

X11ShmSurface::~X11ShmSurface() = default;

int X11ShmSurface::screenWidth() const {
    int width = 0;
    SDL_GetWindowSizeInPixels(window_, &width, nullptr);
    return width;
}

int X11ShmSurface::screenHeight() const {
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, nullptr, &height);
    return height;
}

bool X11ShmSurface::imageOf(int width, int height) {
    if (image_ && image_->image->width == width && image_->image->height == height) return true;
    waitUntilRead();
    image_.reset();
    if (width <= 0 || height <= 0) return false;
    Display* display = connection_->display;
    auto image = std::make_unique<Image>();
    image->display = display;
    image->image = XShmCreateImage(display, connection_->visual, static_cast<unsigned>(connection_->depth),
                                   ZPixmap, nullptr, &image->segment, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    if (!image->image || image->image->bits_per_pixel != 32 || image->image->byte_order != LSBFirst)
        return false;
    const size_t bytes = static_cast<size_t>(image->image->bytes_per_line) * static_cast<size_t>(height);
    image->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image->segment.shmid < 0) return false;
    image->segment.shmaddr = static_cast<char*>(shmat(image->segment.shmid, nullptr, 0));
    image->segment.readOnly = False;
    const bool mapped = image->segment.shmaddr != reinterpret_cast<char*>(-1);
    image->attached = mapped && attach(display, image->segment);
    // Gone with the last process that lets go of it, whatever happens to the game.
    shmctl(image->segment.shmid, IPC_RMID, nullptr);
    if (!image->attached) return false;
    image->image->data = image->segment.shmaddr;
    image_ = std::move(image);
    return true;
}

void X11ShmSurface::waitUntilRead() {
    Display* display = connection_->display;
    // The server's note that it read the image (an event) moves on what Xlib knows it has done:
    // what has arrived is read without waiting (the events wait in Xlib's queue for SDL), and
    // only a server that has not got that far yet is waited for.
    if (lastPut_ != 0 && LastKnownRequestProcessed(display) < lastPut_)
        XEventsQueued(display, QueuedAfterReading);
    if (lastPut_ != 0 && LastKnownRequestProcessed(display) < lastPut_) XSync(display, False);
    lastPut_ = 0;
}

void X11ShmSurface::present(const PixelImage& picture, const std::vector<PixelClip>& parts) {
    if (picture.width != screenWidth() || picture.height != screenHeight()) return;
    if (!imageOf(picture.width, picture.height)) {
        // Once: a server that refuses one image is likely to refuse them all.
        if (!refused_) log("the X server did not take a frame's shared image");
        refused_ = true;
        return;
    }
    waitUntilRead();
    XImage& image = *image_->image;
    Display* display = connection_->display;
    bool put = false;
    for (const PixelClip& part : parts) {
        if (part.empty()) continue;
        const int width = part.right - part.left;
        // The picture's rows run from the bottom, the window's from the top.
        for (int y = part.bottom; y < part.top; ++y) {
            const uint8_t* from = picture.row(y) + static_cast<size_t>(part.left) * 4;
            auto* to =
                reinterpret_cast<uint8_t*>(image.data) +
                static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(image.bytes_per_line) +
                static_cast<size_t>(part.left) * 4;
            copyRowRedBlueSwapped(from, to, width);
        }
        const int top = picture.height - part.top;
        XShmPutImage(display, connection_->window, connection_->gc, &image, part.left, top, part.left, top,
                     static_cast<unsigned>(width), static_cast<unsigned>(part.top - part.bottom), True);
        put = true;
    }
    if (!put) return;
    lastPut_ = NextRequest(display) - 1;
    XFlush(display);
}

}  // namespace engine
#endif
