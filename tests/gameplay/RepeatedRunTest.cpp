// End-to-end: a headless run is a function of its script. The same solve, run again in later
// seconds of the day, must give the same pictures and dumps byte for byte through the balls'
// explosion and the result popup; the tests' and the docs' screenshots rely on it.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessScript.h"

namespace {

using testing_support::readWholeFile;

// What each run writes, after the 3 x 3 board of pack 0 chapter 0 is solved by hints: a picture
// and a dump each this long after the last hint, through the bursts and the dots' growth to the
// result popup.
struct Output {
    const char* name;
    const char* waitBefore;
};
const Output kOutputs[] = {{"solved", ""},
                           {"bursting", "wait 0.5\n"},
                           {"growing", "wait 0.5\n"},
                           {"grown", "wait 0.5\n"},
                           {"result", "wait 1.5\n"}};

std::string script() {
    std::string lines = "wait 4\n" + testing_support::solveByHints(3);
    for (const Output& output : kOutputs)
        lines += std::string(output.waitBefore) + "frameshot " + output.name + ".png\ndump " + output.name +
                 ".json\n";
    return lines;
}

// One run in a working and a data directory of its own.
struct ScriptRun {
    TemporaryDirectory work;
    TemporaryDirectory data;
    testing_support::ProcessResult result;

    std::string output(const std::string& name) const { return readWholeFile(work.path + name); }
};

std::unique_ptr<ScriptRun> runOnce() {
    auto run = std::make_unique<ScriptRun>();
    run->result = testing_support::runPegloom({"--headless", "--data", run->data.path, "--puzzle", "0,0,0",
                                               "--renderer", "software", "--script", "-"},
                                              run->work.path, script());
    return run;
}

// Runs of a session start at different moments: each run here starts in a later second than the
// one before, so nothing the game takes from the time of day can agree by chance.
void waitForTheNextSecond() {
    const std::time_t now = std::time(nullptr);
    while (std::time(nullptr) == now) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(RepeatedRun, TheSameScriptGivesTheSamePicturesAndDumpsOnEveryRun) {
    std::vector<std::unique_ptr<ScriptRun>> runs;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) waitForTheNextSecond();
        runs.push_back(runOnce());
        ASSERT_EQ(runs.back()->result.exitCode, 0) << runs.back()->result.err;
    }
    for (const Output& output : kOutputs) {
        for (const char* kind : {".png", ".json"}) {
            const std::string name = output.name;
            const std::string first = runs[0]->output(name + kind);
            ASSERT_FALSE(first.empty()) << name << kind;
            for (size_t i = 1; i < runs.size(); ++i)
                EXPECT_TRUE(runs[i]->output(name + kind) == first)
                    << name << kind << " differs in run " << i + 1;
        }
    }
}

}  // namespace
