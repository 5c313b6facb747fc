/*
 * Plays script commands, or a plain span of time, against an application by stepping the
 * director's main loop itself. The constructor puts its view, a fixed clock and a clipboard writer
 * into shared objects and the destructor takes them out again, so the lives of two runners must
 * not overlap. launch() comes first, then run() or runFor(). run() hands each command to
 * execute(): input commands queue an event and call advance(), the one place here that steps
 * frames, while file commands go through write() or shot() and report trouble through fail().
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <ostream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/debug/SceneDump.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/host/Clipboard.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

// Where a run's wall clock starts (2026-01-01 00:00:00 UTC): what the game derives from the time
// of day (the board's ball colour) must not change with the moment a run is started.
constexpr std::time_t kRunStart = 1767225600;

}  // namespace

HeadlessRunner::HeadlessRunner(Application& app, HeadlessView& view, float dt, std::ostream& errors)
    : app_(app), view_(view), dt_(dt), errors_(errors) {
    // Set here and not in launch(), so the view is already current when the application's launch
    // hook runs.
    View::setCurrent(&view_);
    WallClock::shared().pin(kRunStart);
    // A clipboard that only logs what it is given, so a run shares as the desktop does.
    Clipboard::shared().setWriter([](const std::string& text) {
        log("clipboard: %s", text.c_str());
        return true;
    });
}

HeadlessRunner::~HeadlessRunner() {
    Clipboard::shared().setWriter(nullptr);
    WallClock::shared().unpin();
    Director& director = Director::shared();
    // The shutdown comes while the view is still attached, so teardown that reaches for the view
    // or its renderer finds them.
    director.shutdown();
    // Both pointers are cleared only while they still name this runner's view; one set by other
    // code in the meantime stays. Left alone, they would go on naming a view whose owner may
    // destroy it once the runner is gone.
    if (director.getView() == &view_) director.setView(nullptr);
    if (View::current() == &view_) View::setCurrent(nullptr);
}

bool HeadlessRunner::launch() {
    if (app_.applicationDidFinishLaunching()) return true;
    errors_ << "the application did not finish launching\n";
    return false;
}

// --- running ---------------------------------------------------------------------------------

int HeadlessRunner::run(const Script& script) {
    for (const ScriptCommand& command : script) {
        Outcome outcome = execute(command);
        if (outcome == Outcome::Failed) return kExitFailed;
        // Looked at after the command, so when the game ends during a tap the commands behind it,
        // even a dump, are not carried out. A failure is tested first and wins over an ended game.
        if (outcome == Outcome::Stop || Director::shared().hasEnded()) break;
    }
    return kExitOk;
}

int HeadlessRunner::runFor(double seconds) {
    advance(framesFor(seconds, dt_));
    return kExitOk;
}

uint64_t HeadlessRunner::framesFor(double seconds, float dt) {
    // Written as a negation so that NaN, which compares false with everything, gives 0 frames just
    // as zero and negative times do.
    if (!(seconds > 0)) return 0;
    double frames = std::round(seconds / dt);
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    // As a double kMost rounds up to 2^64, hence >= and not >: a quotient of 2^64 or more does not
    // fit the cast below, which would be undefined. Infinity ends here too.
    if (frames >= static_cast<double>(kMost)) return kMost;
    // With dt = 1/60, 0.5 s gives 30 frames; 0.001 s gives 0.06, which rounds to 0 and is raised
    // to 1.
    return frames < 1 ? 1 : static_cast<uint64_t>(frames);
}

void HeadlessRunner::advance(uint64_t frames) {
    Director& director = Director::shared();
    // Both conditions are asked again before each frame because mainLoop() can change them: if the
    // game ends in frame 3 of 60, the other 57 are dropped.
    for (uint64_t i = 0; i < frames && director.isAnimating() && !director.hasEnded(); ++i) {
        // Game time runs faster than decoding and the network here: every texture and every HTTP
        // answer asked for so far arrives by the next frame, so a run is the same however busy
        // the machine is.
        TextureCache::shared().waitForWorker();
        HttpClient::shared().waitForWorker();
        director.mainLoop(dt_);
    }
}

void HeadlessRunner::touch(TouchPhase phase, Vec2 point, TouchButton button) {
    // Kept for every phase, so a cancel also follows a tap or a press, which both come through
    // here.
    lastTouch_ = point;
    Director::shared().queueTouch(phase, 0, point, button);
    advance(1);
}

void HeadlessRunner::tap(Vec2 point, TouchButton button) {
    // Each phase gets its own frame, so the frame for the beginning has run before the end is
    // queued.
    touch(TouchPhase::Began, point, button);
    touch(TouchPhase::Ended, point, button);
}

HeadlessRunner::Outcome HeadlessRunner::press(const ScriptCommand& command) {
    // A missing scene needs no test of its own: given at least one tag, which ScriptParser sees
    // to, the loop turns the null into the failure below.
    const Node* node = Director::shared().getRunningScene();
    std::string walked;
    for (int tag : command.tags) {
        // The path grows before the lookup, so the message ends with the tag that was not found:
        // for 100/1000/1014 with no 1000 under 100 it says "no node at 100/1000".
        walked += (walked.empty() ? "" : "/") + std::to_string(tag);
        node = node ? node->getChildByTag(tag) : nullptr;
        if (!node) {
            errors_ << "script:" << command.line << ": no node at " << walked << "\n";
            return Outcome::Failed;
        }
    }
    const Size size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, because touches are queued
    // in world coordinates. A node of 200 x 80 is touched at its local (100, 40).
    tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)), TouchButton::Primary);
    return Outcome::Continue;
}

HeadlessRunner::Outcome HeadlessRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    // Cases that break cannot fail; those that can return their own outcome. There is no default,
    // so a compiler that warns about unhandled enumerators points here when a Kind is added.
    switch (command.kind) {
        case Kind::Wait:
            advance(framesFor(command.seconds, dt_));
            break;
        case Kind::Tap:
            tap(command.point, TouchButton::Primary);
            break;
        case Kind::RightTap:
            tap(command.point, TouchButton::Secondary);
            break;
        case Kind::Down:
            touch(TouchPhase::Began, command.point);
            break;
        case Kind::RightDown:
            touch(TouchPhase::Began, command.point, TouchButton::Secondary);
            break;
        case Kind::Move:
            touch(TouchPhase::Moved, command.point);
            break;
        case Kind::Up:
            touch(TouchPhase::Ended, command.point);
            break;
        case Kind::Cancel:
            touch(TouchPhase::Cancelled, lastTouch_);
            break;
        case Kind::Back:
            Director::shared().queueBackKey();
            advance(1);
            break;
        case Kind::Key:
            Director::shared().queueKey(command.key);
            advance(1);
            break;
        case Kind::Wheel:
            Director::shared().queueWheel(static_cast<float>(command.notches));
            advance(1);
            break;
        case Kind::Press:
            return press(command);
        case Kind::Background:
            app_.enterBackground();
            break;
        case Kind::Foreground:
            app_.applicationWillEnterForeground();
            break;
        case Kind::Dump:
            return write(command, SceneDump::toJson(Director::shared()));
        case Kind::Shot:
        case Kind::FrameShot:
            return shot(command);
        case Kind::Log: {
            std::string text;
            for (const std::string& line : loggedLines()) text += line + "\n";
            return write(command, text);
        }
        case Kind::Quit:
            return Outcome::Stop;
    }
    return Outcome::Continue;
}

// --- output ----------------------------------------------------------------------------------

HeadlessRunner::Outcome HeadlessRunner::write(const ScriptCommand& command, const std::string& text) {
    std::string error;
    if (FileUtils::shared().writeFile(command.path, text, &error)) return Outcome::Continue;
    return fail(command, error);
}

HeadlessRunner::Outcome HeadlessRunner::shot(const ScriptCommand& command) {
    std::string error;
    // The picture goes where a link points, and never into a device or over a directory.
    std::string target = FileUtils::replaceableTarget(command.path, error);
    // An empty target means refusal, with the reason already in `error`. Asked before drawing, so
    // no picture is made that could not be stored.
    if (target.empty()) return fail(command, error);
    Director& director = Director::shared();
    // drawScene() and not advance(1): no dt is handed to the game, so taking a picture does not
    // use up a frame of the run.
    director.drawScene();
    Renderer& renderer = director.getRenderer();
    const bool saved = command.kind == ScriptCommand::Kind::FrameShot
                           ? renderer.saveFrameScreenshot(director.getRunningScene(), target, error)
                           : renderer.saveScreenshot(director.getRunningScene(), target, error);
    if (saved) {
        return Outcome::Continue;
    }
    return fail(command, error);
}

HeadlessRunner::Outcome HeadlessRunner::fail(const ScriptCommand& command, const std::string& reason) {
    // Gives the path as the script wrote it, not the resolved target, so the message can be
    // matched with its line.
    errors_ << "script:" << command.line << ": cannot write \"" << command.path << "\": " << reason << "\n";
    return Outcome::Failed;
}

}  // namespace engine
