/*
 * Builds input scripts as text, plays them through the real program and reads back the JSON dumps
 * it leaves. A run has to come before load, which looks in the directory that run worked in, and
 * find indexes the parsed scene directly, so it needs a load that returned true.
 */
#include "tests/support/HeadlessScript.h"

#include <fstream>
#include <sstream>

#include "gameplay/BoardGeometry.h"
#include "tests/support/SceneDump.h"

namespace testing_support {

std::string scriptLine(const char* what, engine::Vec2 point) {
    std::ostringstream line;
    line << what << " " << point.x << " " << point.y << "\n";
    return line.str();
}

std::string tap(engine::Vec2 point) {
    return scriptLine("tap", point);
}

std::string solveByHints(int size) {
    std::string lines;
    const float scale = BoardGeometry::scaleFor(size);
    // The holes (0,0), (1,1) up to (size-1,size-1) meet each row and column once. The hint tool is
    // tapped again before each hole, so size 5 gives ten tap lines.
    for (int i = 0; i < size; ++i)
        lines += tap(kHintTool) + tap(BoardGeometry::holePosition(kScreenCentre, scale, i, i));
    return lines;
}

ProcessResult HeadlessScriptFixture::runScript(const std::string& script,
                                               const std::vector<std::string>& args) {
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the child starts.
    std::ofstream(work_.path + "run.txt") << script;
    std::vector<std::string> all{"--headless", "--data", data_.path, "--script", "run.txt"};
    all.insert(all.end(), args.begin(), args.end());
    return runPegloom(all, work_.path);
}

bool HeadlessScriptFixture::load(const std::string& name) {
    dump_.Parse(readWholeFile(work_.path + name).c_str());
    return dump_.IsObject() && dump_.HasMember("scene") && dump_["scene"].IsObject();
}

const rapidjson::Value* HeadlessScriptFixture::find(const std::string& className) const {
    return findClass(dump_["scene"], className);
}

}  // namespace testing_support
