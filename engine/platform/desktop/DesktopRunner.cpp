#include "engine/platform/desktop/DesktopRunner.h"

#include <SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/View.h"
#include "engine/gfx/gl/GlView.h"
#include "engine/gfx/soft/SoftwareRenderer.h"
#include "engine/gfx/soft/SoftwareView.h"
#include "engine/host/Clipboard.h"
#include "engine/host/DesktopHostBackend.h"
#include "engine/host/HostCalls.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/platform/desktop/AlsaErrors.h"
#include "engine/platform/desktop/DesktopInput.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/EventWait.h"
#include "engine/platform/desktop/RendererChoice.h"
#include "engine/platform/desktop/SdlFramebufferSurface.h"
#include "engine/platform/desktop/SdlMixerAudioBackend.h"
#include "engine/platform/desktop/SdlWindowSurface.h"
#include "engine/platform/desktop/X11ShmSurface.h"

namespace engine {
namespace {

// Without a display SDL falls back to drivers whose windows nobody sees; only someone who asks
// for one (SDL_VIDEODRIVER) gets it.
bool showsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return !unseen || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// The pixels are the view's: a GL drawable's or the software framebuffer's, whichever draws.
DesktopInput::Window metricsOf(SDL_Window* window) {
    DesktopInput::Window metrics;
    SDL_GetWindowSize(window, &metrics.width, &metrics.height);
    const Size pixels = View::current() ? View::current()->getFrameSize() : Size();
    metrics.pixelWidth = static_cast<int>(pixels.width);
    metrics.pixelHeight = static_cast<int>(pixels.height);
    return metrics;
}

// Opening the sound device (finding a sound server, or finding there is none) takes a good
// tenth of a second, longer than the window takes to open, so it runs on a thread of its own and
// the game starts without it: installWhenOpened() hands the result over on the main thread, at
// the first frame after it is there (the audio facade keeps the volume and the music asked for
// meanwhile). An SDL thread, so that SDL frees what it keeps per thread (its error text) when the
// thread ends.
class AudioOpening {
public:
    explicit AudioOpening(EventWait& loop) : loop_(loop) {
        thread_ = SDL_CreateThread(&AudioOpening::run, "SDLAudioOpen", this);
        if (!thread_) open();  // no thread to be had: open it here
    }
    // Once, when the opening has ended.
    void installWhenOpened() {
        if (!installed_ && opened_.load()) install();
    }
    ~AudioOpening() { discard(); }
    // Without a game to play it, before SDL is shut down.
    void discard() {
        wait();
        audio_.reset();
    }

private:
    void install() {
        wait();
        installed_ = true;
        if (!audio_) log("no sound device, so the game plays silently: %s", error_.c_str());
        Audio::shared().setBackend(std::move(audio_));
    }
    static int run(void* opening) {
        static_cast<AudioOpening*>(opening)->open();
        return 0;
    }
    void wait() {
        if (thread_) SDL_WaitThread(thread_, nullptr);
        thread_ = nullptr;
    }
    void open() {
        silenceAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        audio_ = SdlMixerAudioBackend::open(error_);
        // Nothing will play, and the audio subsystem would keep watching for devices.
        if (!audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened_ = true;
        loop_.wake();  // a still screen would not look again until its next change
    }

    EventWait& loop_;
    std::unique_ptr<SdlMixerAudioBackend> audio_;
    std::string error_;
    SDL_Thread* thread_ = nullptr;
    std::atomic<bool> opened_{false};
    bool installed_ = false;
};

// A debug setting turned on by "1": $PEGLOOM_DRAW_EVERY_FRAME draws every frame, changed or not;
// $PEGLOOM_FRAME_STATS logs every drawn frame's figures.
bool debugSettingOn(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && std::strcmp(value, "1") == 0;
}

// Mesa's software rasteriser (llvmpipe) starts a thread per core; for the few hundred quads of a
// frame their hand-offs cost more CPU than they save (about 4.2 s against 2.3 s in the board's
// first 5 s), so it gets one, unless the user chose otherwise. Other drivers ignore the variable.
void limitSoftwareRasteriserThreads() {
    setenv("LP_NUM_THREADS", "1", 0);
}

// A still screen may sleep for good; SDL's wait counts in an int of milliseconds.
constexpr double kLongestWait = 3600;

// The loop's steady clock, in seconds.
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until the next frame is due: the animation interval after the frame that began at
// `lastStart`, or later while the director has nothing to do before then (a still screen sleeps
// until its next scheduled change or until input arrives). Each event is handled as it arrives
// and may bring the frame forward, and then the time slept until it is stepped before the frame
// (`pacer`); returns early when the window closes or the game stops. `now` only handles what is
// queued. The window system is read before each sleep and after each wake-up, not after the
// sleep's time runs out: what arrives in the moment after is handled with the next frame. A frame
// paced at the interval runs then whatever arrives, so that sleep does not watch the window system.
void waitForNextFrame(double lastStart, bool now, SDL_Window* window, DesktopInput& input, EventWait& events,
                      FramePacer& pacer) {
    Director& director = Director::shared();
    const double interval = director.getAnimationInterval();
    const auto handle = [&](const SDL_Event& event) { input.handle(event, metricsOf(window)); };
    bool arrived = true;
    bool sleptLong = false;  // the last wait was for a scheduled change or for input
    for (;;) {
        if (arrived) events.takeEvents(handle);
        if (now || input.quitRequested() || !director.isAnimating()) break;
        const double due = input.hasWindowWork() ? 0 : director.secondsUntilNextFrame();
        const double ticks = nowSeconds();
        // What arrived cut a long sleep short: its frame comes now, under the plan it cut short.
        if (arrived && sleptLong && due <= interval) {
            pacer.woken(ticks);
            break;
        }
        const FramePacer::Plan plan = pacer.plan(due, interval, ticks);
        const bool paced = plan.wait == FramePacer::Wait::NextRefresh;
        // Paced frames are on time within half a millisecond; the pacer never wakes a scheduled
        // change just before it happens.
        double milliseconds = paced ? std::round((lastStart + interval - ticks) * 1000) : plan.milliseconds;
        if (plan.wait == FramePacer::Wait::Wake) milliseconds = kLongestWait * 1000;
        if (milliseconds <= 0) break;
        arrived = events.wait(static_cast<int>(std::min(milliseconds, kLongestWait * 1000)), !paced);
        sleptLong = !paced;
    }
}

// The frame loop; returns when the window closes or the game ends. Frames run at most at the
// animation interval, and only while something moves or waits to be handled; in between the
// loop sleeps (a frame that changed nothing on screen draws nothing, and a still screen runs no
// frames until its next scheduled change or input). Vertical sync, where the driver has it, may
// spend the interval in the swap instead.
void loop(DesktopWindow& desktopWindow, DesktopInput& input, AudioOpening& audio, EventWait& events) {
    SDL_Window* window = desktopWindow.get();
    Director& director = Director::shared();
    events.watch(window);
    MainThreadQueue::shared().setWakeUp([&events] { events.wake(); });
    FramePacer pacer;
    pacer.restart(nowSeconds());
    double lastStart = 0;
    bool waitForNothing = true;  // the first frame, and the first one back from the background
    while (!input.quitRequested() && !director.hasEnded()) {
        audio.installWhenOpened();
        if (!director.isAnimating()) {
            // Stopped (in the background): wait for events instead of spinning.
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100)) input.handle(event, metricsOf(window));
            pacer.restart(nowSeconds());
            waitForNothing = true;
            continue;
        }
        waitForNextFrame(lastStart, waitForNothing, window, input, events, pacer);
        waitForNothing = false;
        if (input.quitRequested()) break;
        if (!director.isAnimating()) continue;
        if (input.takeFullScreenToggle()) desktopWindow.toggleFullScreen();
        if (input.takeResized()) desktopWindow.resized();
        input.syncTextInput();

        lastStart = nowSeconds();
        director.runPacedFrame(pacer.beginFrame(lastStart));
    }
    MainThreadQueue::shared().setWakeUp(nullptr);
}

// A window GL draws in, and its view; nullptr with the reason in `error` (the window, if one
// opened, is left in `window` for the caller to close).
std::unique_ptr<View> openGlWindow(DesktopWindow::Settings settings, std::unique_ptr<DesktopWindow>& window,
                                   std::string& error) {
    limitSoftwareRasteriserThreads();
    SdlWindowSurface::prepareAttributes();
    settings.openGl = true;
    window = DesktopWindow::open(settings, KeyValueStore::shared(), error);
    std::unique_ptr<SdlWindowSurface> surface =
        window ? SdlWindowSurface::create(window->get(), error) : nullptr;
    if (!surface) return nullptr;
    return std::make_unique<GlView>(std::make_unique<GlRenderer>(std::move(surface)));
}

// What shows the software renderer's frames: on X11 memory shared with the server, presented
// without a round trip a frame; else (or when the server cannot share memory) SDL's framebuffer.
std::unique_ptr<PixelSurface> windowPixels(SDL_Window* window, std::string& error) {
#if defined(PEGLOOM_HAVE_XSHM)
    std::string why;
    if (std::unique_ptr<PixelSurface> shared = X11ShmSurface::create(window, why)) return shared;
    if (!why.empty()) log("the window's frames go through SDL: %s", why.c_str());
#endif
    return SdlFramebufferSurface::create(window, error);
}

// The same for the software renderer; a GL window left by a failed try is closed first.
std::unique_ptr<View> openSoftwareWindow(DesktopWindow::Settings settings,
                                         std::unique_ptr<DesktopWindow>& window, std::string& error) {
    window.reset();
    SdlFramebufferSurface::prepareHints();
    settings.openGl = false;
    window = DesktopWindow::open(settings, KeyValueStore::shared(), error);
    std::unique_ptr<PixelSurface> surface = window ? windowPixels(window->get(), error) : nullptr;
    if (!surface) return nullptr;
    return std::make_unique<SoftwareView>(std::make_unique<SoftwareRenderer>(std::move(surface)));
}

}  // namespace

int DesktopRunner::run(Application& app, const DesktopWindow::Settings& settings, std::ostream& errors,
                       const std::string& bundleId) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        errors << "pegloom: no window system (" << SDL_GetError() << "); --headless runs without one\n";
        return kExitFailed;
    }
    if (!showsWindows()) {
        errors << "pegloom: no display to open a window on; --headless runs without one\n";
        SDL_Quit();
        return kExitFailed;
    }
    std::string why;
    const RendererKind kind = chooseRenderer(rendererHintsOfThisProcess(), why);
    log("%s", why.c_str());
    EventWait events;  // before the sound's opening, which wakes it, and gone after it
    AudioOpening audio(events);
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<View> view;
    std::string error;
    if (kind == RendererKind::Gl) {
        view = openGlWindow(settings, window, error);
        // A game that runs without GL beats one that does not run.
        if (!view) log("no window with OpenGL (%s): drawing in software", error.c_str());
    }
    if (!view) view = openSoftwareWindow(settings, window, error);
    if (!view) {
        errors << "pegloom: no window to draw in: " << error << "\n";
        audio.discard();
        window.reset();
        SDL_Quit();
        return kExitFailed;
    }
    SDL_StopTextInput();  // on by default; only an edit box with the focus turns it on
    HostCalls::shared().setBackend(std::make_unique<DesktopHostBackend>(UrlOpener(), bundleId));
    Clipboard::shared().setWriter(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });

    int exitCode = kExitOk;
    {
        View::setCurrent(view.get());
        DesktopInput input(app);
        if (app.applicationDidFinishLaunching()) {
            Director::shared().setDrawEveryFrame(debugSettingOn("PEGLOOM_DRAW_EVERY_FRAME"));
            Director::shared().setLogFrameStats(debugSettingOn("PEGLOOM_FRAME_STATS"));
            loop(*window, input, audio, events);
        } else {
            errors << "pegloom: the application did not finish launching\n";
            exitCode = kExitFailed;
        }
        Director& director = Director::shared();
        director.shutdown();
        director.setView(nullptr);
        View::setCurrent(nullptr);
        view.reset();
    }
    Audio::shared().setBackend(nullptr);
    Clipboard::shared().setWriter(nullptr);
    audio.discard();  // still opening when the game ended that soon
    window->remember(KeyValueStore::shared());
    KeyValueStore::endFrame();
    window.reset();
    SDL_Quit();
    return exitCode;
}

}  // namespace engine
