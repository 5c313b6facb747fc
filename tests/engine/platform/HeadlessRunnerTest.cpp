/*
 * Runs small text scripts through the headless runner and checks the frames, input events, output
 * files and exit codes they produce. The fixture launches a tiny application at 60 steps a second;
 * run() parses a script and executes it, and a recording layer notes each input with the frame it
 * came in. The frame counter and the recorded events go on across several run() calls in one test,
 * so later checks use differences or expect the earlier events too. Failures are read from the
 * error stream given to the runner.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/headless/ScriptParser.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::Director;
using engine::HeadlessRunner;
using engine::TouchPhase;
using engine::Vec2;

// The two tags form the path "7/21", by which a script names the marker: the layer's tag first,
// then its child's.
constexpr int kLayerTag = 7;
constexpr int kMarkerTag = 21;

// A touch-enabled, back-key-enabled layer that notes what reaches it and in which frame.
class RecordingLayer : public engine::Layer {
public:
    struct Event {
        TouchPhase phase;
        Vec2 location;
        // The director's counter at the time of delivery; the first frame after launch counts as
        // 1.
        unsigned long frame;
    };

    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch* touch) override { return record(TouchPhase::Began, touch); }
    void onTouchMoved(engine::Touch* touch) override { record(TouchPhase::Moved, touch); }
    void onTouchEnded(engine::Touch* touch) override { record(TouchPhase::Ended, touch); }
    void onTouchCancelled(engine::Touch* touch) override { record(TouchPhase::Cancelled, touch); }
    void onBackKey() override {
        ++backKeys;
        if (endOnBackKey) Director::shared().end();
    }
    void onKeyPressed(const engine::KeyEvent& event) override { keys.push_back(event); }
    void onWheel(float notches) override { wheel.push_back(notches); }

    std::vector<Event> events;
    // Filled together with events, so the same index describes the same touch event.
    std::vector<engine::TouchButton> buttons;
    std::vector<engine::KeyEvent> keys;
    std::vector<float> wheel;
    int backKeys = 0;
    // Lets a script end the game from inside, through the back key, without a quit command.
    bool endOnBackKey = false;

private:
    // The constant true is the answer of onTouchBegan, which thereby accepts each touch; the other
    // callbacks ignore it.
    bool record(TouchPhase phase, engine::Touch* touch) {
        events.push_back({phase, touch->getLocation(), Director::shared().getFrameCount()});
        buttons.push_back(touch->getButton());
        return true;
    }
};

// The smallest application a platform can run: a 1024-unit-high design size and one scene with
// the recording layer and a marker node that runs an endless action.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::shared();
        director.setView(engine::View::current());
        engine::Size frame = director.getFrameSize();
        // The width follows the frame's shape and is cut to a whole number: 1280 * 1024 / 800 =
        // 1638.4 gives 1638, the width the tests expect.
        director.setDesignResolutionSize(
            static_cast<float>(static_cast<int>(frame.width * 1024 / frame.height)), 1024,
            engine::ResolutionPolicy::FixedHeight);
        engine::Scene* scene = engine::Scene::create();
        layer = engine::createAutoreleased<RecordingLayer>();
        scene->addChild(layer, 0, kLayerTag);
        engine::Node* marker = engine::Node::create();
        // These fractions are chosen for the dump's rounding: 12.3456 must come out as 12.346 and
        // -0.0004 as 0.
        marker->setPosition(12.3456f, -0.0004f);
        marker->setContentSize({40, 30});
        marker->setOpacity(128);
        marker->setColor({10, 20, 30});
        // An action that never ends keeps the marker's count of running actions at 1, however many
        // frames a script runs.
        marker->runAction(engine::RepeatForever::create(engine::DelayTime::create(1)));
        layer->addChild(marker, -2, kMarkerTag);
        director.runWithScene(scene);
        return true;
    }
    // Stopping the animation is the application's part; the runner's background command reaches it
    // through this callback. Without the stop, frames would go on and the background test's count
    // would fail.
    void applicationDidEnterBackground() override {
        ++backgrounds;
        Director::shared().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::shared().startAnimation();
    }

    // Null until launch() has run, so events() may be called only after a successful SetUp.
    RecordingLayer* layer = nullptr;  // owned by the running scene
    int backgrounds = 0;
    int foregrounds = 0;
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runner_.launch()); }

    // Parses and runs `text`; the run's exit code.
    int run(const std::string& text) {
        engine::ScriptParser::Result parsed = engine::ScriptParser::parse(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        return runner_.run(parsed.script);
    }
    unsigned long frames() const { return Director::shared().getFrameCount(); }
    const std::vector<RecordingLayer::Event>& events() const { return app_.layer->events; }

    TemporaryDirectory files_;
    TestApplication app_;
    engine::HeadlessView view_{engine::Size(1280, 800)};
    std::ostringstream errors_;
    // Declared last because it is built from the application, the view and the stream, so they
    // exist before it and outlive it.
    HeadlessRunner runner_{app_, view_, 1.0f / 60, errors_};
};

void expectEvent(const RecordingLayer::Event& event, TouchPhase phase, Vec2 location, unsigned long frame) {
    EXPECT_EQ(event.phase, phase);
    EXPECT_EQ(event.location, location);
    EXPECT_EQ(event.frame, frame);
}

// A tap takes two frames, one for each half, and the five other commands one each, which makes 7.
// The point (1600, 1000) lies outside the 1280 x 800 frame but inside the 1638 x 1024 design area,
// so mixing up the two units would show. The cancel has no point of its own and reports the last
// one, (5, 6).
TEST_F(HeadlessRunnerTest, EachTouchEventReachesTheLayerInItsOwnFrameAtTheScriptsDesignPoint) {
    EXPECT_EQ(run("tap 1600 1000\ndown 10 20\nmove 30.5 40\nup 50 60\ndown 5 6\ncancel"),
              HeadlessRunner::kExitOk);
    ASSERT_EQ(events().size(), 7u);
    expectEvent(events()[0], TouchPhase::Began, {1600, 1000}, 1);
    expectEvent(events()[1], TouchPhase::Ended, {1600, 1000}, 2);
    expectEvent(events()[2], TouchPhase::Began, {10, 20}, 3);
    expectEvent(events()[3], TouchPhase::Moved, {30.5f, 40}, 4);
    expectEvent(events()[4], TouchPhase::Ended, {50, 60}, 5);
    expectEvent(events()[5], TouchPhase::Began, {5, 6}, 6);
    expectEvent(events()[6], TouchPhase::Cancelled, {5, 6}, 7);
    EXPECT_EQ(frames(), 7u);
    EXPECT_EQ(Director::shared().getWinSize(), engine::Size(1638, 1024));
}

TEST_F(HeadlessRunnerTest, KeysTheWheelAndTheRightButtonRunAFrameEach) {
    EXPECT_EQ(run("key ctrl+z\nwheel -1.5\nrtap 1 2\nrdown 3 4\nmove 5 6\nup 5 6\ntap 7 8"),
              HeadlessRunner::kExitOk);
    // One frame each for the key and the wheel, two for rtap, three for rdown, move and up, two
    // for tap: 9 in all.
    EXPECT_EQ(frames(), 9u);
    ASSERT_EQ(app_.layer->keys.size(), 1u);
    EXPECT_TRUE(app_.layer->keys[0].isLetter('z', engine::kModifierControl));
    EXPECT_EQ(app_.layer->wheel, (std::vector<float>{-1.5f}));
    using engine::TouchButton;
    // The move and up commands name no button, so they must carry on the one that rdown pressed;
    // the tap after them is back to the primary one.
    EXPECT_EQ(app_.layer->buttons,
              (std::vector<TouchButton>{TouchButton::Secondary, TouchButton::Secondary,
                                        TouchButton::Secondary, TouchButton::Secondary,
                                        TouchButton::Secondary, TouchButton::Primary, TouchButton::Primary}));
}

TEST_F(HeadlessRunnerTest, PressTapsTheMiddleOfTheNodeItsTagsNameOrStopsTheRun) {
    EXPECT_EQ(run("press 7/21"), HeadlessRunner::kExitOk);
    ASSERT_EQ(events().size(), 2u);
    // The marker: 40 x 30 from (12.3456, -0.0004).
    expectEvent(events()[0], TouchPhase::Began, {32.3456f, 14.9996f}, 1);
    expectEvent(events()[1], TouchPhase::Ended, {32.3456f, 14.9996f}, 2);
    EXPECT_EQ(run("wait 0\npress 7/99/1"), HeadlessRunner::kExitFailed);
    EXPECT_EQ(errors_.str(), "script:2: no node at 7/99\n");
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(HeadlessRunnerTest, BackKeyRunsOneFrame) {
    run("back\nback");
    EXPECT_EQ(app_.layer->backKeys, 2);
    EXPECT_EQ(frames(), 2u);
}

TEST_F(HeadlessRunnerTest, WaitRunsTheRoundedNumberOfFrames) {
    // At 60 frames a second 0.024 s is 1.44 frames and gives 1, while 0.026 s is 1.56 and gives 2.
    // A wait of 0.001 s is only 0.06 of a frame but still runs one; only zero runs none. Each wait
    // is rounded by itself, so two of 0.1 s give 6 + 6.
    const struct {
        const char* script;
        unsigned long frames;
    } cases[] = {
        {"wait 1", 60},    {"wait 0.5", 30},          {"wait 0", 0}, {"wait 0.001", 1}, {"wait 0.024", 1},
        {"wait 0.026", 2}, {"wait 0.1\nwait 0.1", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        unsigned long before = frames();
        run(c.script);
        EXPECT_EQ(frames() - before, c.frames);
    }
    EXPECT_EQ(runner_.runFor(2), HeadlessRunner::kExitOk);
    EXPECT_EQ(HeadlessRunner::framesFor(2, 1.0f / 60), 120u);
    // A count too large for 64 bits stops at the maximum; converting such a double directly would
    // be undefined.
    EXPECT_EQ(HeadlessRunner::framesFor(1e300, 1.0f / 60), UINT64_MAX);
}

TEST_F(HeadlessRunnerTest, BackgroundStopsFramesAndForegroundRestartsThem) {
    // Half a second on each side of the pause gives 30 + 30 frames, and the wait in between adds
    // none.
    run("wait 0.5\nbackground\nwait 1\ntap 3 4\nback\nforeground\nwait 0.5");
    EXPECT_EQ(app_.backgrounds, 1);
    EXPECT_EQ(app_.foregrounds, 1);
    EXPECT_EQ(frames(), 60u) << "no frame runs while the animation is stopped";
    // Input given while stopped waits for the first frame after the restart.
    ASSERT_EQ(events().size(), 2u);
    // Both halves of the tap were queued during the pause, so they arrive together in frame 31
    // instead of in a frame each.
    expectEvent(events()[0], TouchPhase::Began, {3, 4}, 31);
    expectEvent(events()[1], TouchPhase::Ended, {3, 4}, 31);
    EXPECT_EQ(app_.layer->backKeys, 1);
}

TEST_F(HeadlessRunnerTest, DumpWritesTheStateAndTheTree) {
    std::string path = files_.path + "tree.json";
    ASSERT_EQ(run("wait 0.1\ndump " + path), HeadlessRunner::kExitOk);
    rapidjson::Document dump;
    dump.Parse(engine::FileUtils::shared().readText(path).c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_EQ(dump["frame"].GetInt(), 6);
    // The step is a float, so six raw steps do not add up to 0.1 at double precision; this check
    // holds only for a time that is written rounded.
    EXPECT_DOUBLE_EQ(dump["time"].GetDouble(), 0.1);
    EXPECT_EQ(dump["designSize"][0].GetInt(), 1638);
    EXPECT_EQ(dump["designSize"][1].GetInt(), 1024);
    EXPECT_EQ(dump["frameSize"][0].GetInt(), 1280);
    EXPECT_EQ(dump["frameSize"][1].GetInt(), 800);

    const rapidjson::Value& scene = dump["scene"];
    EXPECT_STREQ(scene["class"].GetString(), "Scene");
    ASSERT_EQ(scene["children"].Size(), 1u);
    const rapidjson::Value& layer = scene["children"][0];
    // The dump names the engine's class, not the test's own subclass of it.
    EXPECT_STREQ(layer["class"].GetString(), "Layer");
    EXPECT_EQ(layer["tag"].GetInt(), kLayerTag);
    EXPECT_EQ(layer["contentSize"][0].GetInt(), 1638);
    ASSERT_EQ(layer["children"].Size(), 1u);
    const rapidjson::Value& marker = layer["children"][0];
    EXPECT_EQ(marker["tag"].GetInt(), kMarkerTag);
    EXPECT_EQ(marker["zOrder"].GetInt(), -2);
    EXPECT_DOUBLE_EQ(marker["position"][0].GetDouble(), 12.346);
    // GetInt() requires a JSON integer, so a value that rounds to a whole number must be written
    // without a fraction.
    EXPECT_EQ(marker["position"][1].GetInt(), 0);
    EXPECT_EQ(marker["opacity"].GetInt(), 128);
    EXPECT_EQ(marker["color"][2].GetInt(), 30);
    EXPECT_EQ(marker["runningActions"].GetInt(), 1);
    EXPECT_TRUE(marker["visible"].GetBool());
    EXPECT_TRUE(marker["children"].Empty());
}

TEST_F(HeadlessRunnerTest, LogWritesTheLinesSoFar) {
    // Logged before the script starts, so the file has to include earlier lines too. Other lines
    // may surround it, hence the search instead of a full comparison.
    engine::log("headless check %d", 42);
    std::string path = files_.path + "run.log";
    ASSERT_EQ(run("log " + path), HeadlessRunner::kExitOk);
    std::string text = engine::FileUtils::shared().readText(path);
    EXPECT_NE(text.find("headless check 42\n"), std::string::npos) << text;
}

TEST_F(HeadlessRunnerTest, OutputThatCannotBeWrittenStopsTheRunWithExitCode1) {
    const std::string missingDir = files_.path + "missing/";
    // The screenshot has a writable path and fails because of the headless renderer; the other two
    // fail because their folder does not exist.
    for (const std::string& command : {"shot " + files_.path + "frame.png",
                                       "dump " + missingDir + "tree.json", "log " + missingDir + "run.log"}) {
        SCOPED_TRACE(command);
        errors_.str("");
        unsigned long before = frames();
        EXPECT_EQ(run("wait 0.1\n" + command + "\nwait 1"), HeadlessRunner::kExitFailed);
        // The first wait gives 6 frames; had the run gone on, the last one would have added 60.
        EXPECT_EQ(frames() - before, 6u) << "nothing runs after the failure";
        // rfind with position 0 matches only at the start of the text, so the message must begin
        // this way.
        EXPECT_EQ(errors_.str().rfind("script:2: cannot write \"", 0), 0u) << errors_.str();
    }
    // The stream was emptied before each command, so it now holds only the message of the last
    // one, the log into the missing folder.
    EXPECT_NE(errors_.str().find("No such file or directory"), std::string::npos) << errors_.str();
    EXPECT_TRUE(std::filesystem::is_empty(files_.path)) << "a failed output leaves nothing behind";
}

// Output paths may be links, which are written through; anything but a regular file (a device,
// a pipe, a directory) is refused instead of being replaced by one.
TEST_F(HeadlessRunnerTest, OutputFollowsLinksAndRefusesWhatIsNotARegularFile) {
    namespace fs = std::filesystem;
    const std::string target = files_.path + "real.log";
    // The target is relative, so it is resolved from the link's own folder. It does not exist yet,
    // and the log command must create it through the link.
    fs::create_symlink("real.log", files_.path + "link.log");
    ASSERT_EQ(run("log " + files_.path + "link.log"), HeadlessRunner::kExitOk) << errors_.str();
    EXPECT_TRUE(fs::is_symlink(files_.path + "link.log"));
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(engine::FileUtils::shared().readText(target),
              engine::FileUtils::shared().readText(files_.path + "link.log"));

    ASSERT_EQ(mkfifo((files_.path + "pipe").c_str(), 0600), 0);
    fs::create_directory(files_.path + "folder");
    // A link to the pipe checks that the refusal depends on what the link leads to, not on the
    // link itself.
    fs::create_symlink("pipe", files_.path + "to-pipe");
    for (const char* name : {"pipe", "folder", "to-pipe"})
        for (const char* command : {"dump", "log", "shot"}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            errors_.str("");
            EXPECT_EQ(run(std::string(command) + " " + files_.path + name), HeadlessRunner::kExitFailed);
            EXPECT_NE(errors_.str().find("it exists and is not a regular file"), std::string::npos)
                << errors_.str();
        }
    // The refused paths must keep their types. With real.log and link.log they make up the five
    // entries counted below.
    EXPECT_EQ(fs::status(files_.path + "pipe").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(files_.path + "folder"));
    EXPECT_TRUE(fs::is_symlink(files_.path + "to-pipe"));
    // Nothing was left behind beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(files_.path), fs::directory_iterator()), 5);
}

TEST_F(HeadlessRunnerTest, ShotFailureCarriesTheRenderersReason) {
    EXPECT_EQ(run("shot " + files_.path + "frame.png"), HeadlessRunner::kExitFailed);
    std::string reason;
    // Asks the renderer itself for its reason, so the test does not depend on the exact wording.
    engine::NullRenderer().saveScreenshot(nullptr, "", reason);
    EXPECT_NE(errors_.str().find(reason), std::string::npos) << errors_.str();
}

TEST_F(HeadlessRunnerTest, QuitOrTheGameEndingStopsTheRun) {
    std::string path = files_.path + "late.json";
    // Stopping early is a success, so the exit code alone cannot show that the rest was skipped;
    // the frame count of 6 and the absent dump file do.
    EXPECT_EQ(run("wait 0.1\nquit\nwait 1\ndump " + path), HeadlessRunner::kExitOk);
    EXPECT_EQ(frames(), 6u);
    app_.layer->endOnBackKey = true;
    // The director ends during the frame of the back key, and the dump after it must not run.
    EXPECT_EQ(run("back\ndump " + path), HeadlessRunner::kExitOk);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
