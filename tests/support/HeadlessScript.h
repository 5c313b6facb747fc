// HeadlessScript: what the end-to-end tests share to drive the real program by an input script:
// script lines in the design units of the default window, the diagonal solve, and a fixture that
// runs `pegloom --headless` on a data directory of its own and reads the scene dumps it writes.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace testing_support {

// The default 1280 x 800 window is 1638 x 1024 design units; its centre.
inline const engine::Vec2 kScreenCentre(819, 512);
// The board's hint tool, where its layout puts it in that window.
inline const engine::Vec2 kHintTool(kScreenCentre.x - 12, kScreenCentre.y - 318);

// "WHAT X Y\n": one script line at a point ("tap", "down", "move", "up").
std::string scriptLine(const char* what, engine::Vec2 point);
std::string tap(engine::Vec2 point);
// Solves the size x size board on show in the default window: a hint on each hole of the
// diagonal reveals that hole's row and column.
std::string solveByHints(int size);

class HeadlessScriptFixture : public ::testing::Test {
protected:
    // Runs the program headless on the fixture's data directory with `script`, then `args`.
    ProcessResult runScript(const std::string& script, const std::vector<std::string>& args = {});
    // Reads a dump the last run wrote; false unless it holds a scene.
    bool load(const std::string& name);
    // The first node of class `className` in the dump's scene, depth first.
    const rapidjson::Value* find(const std::string& className) const;

    TemporaryDirectory work_;
    TemporaryDirectory data_;
    rapidjson::Document dump_;
};

}  // namespace testing_support
