// Script: the parsed form of a headless input script, one command per meaningful line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/KeyEvent.h"

namespace engine {

// The most game time one headless run may cover, a day: anything longer is a typing mistake that
// would otherwise run for ever.
constexpr double kLongestRunSeconds = 24 * 60 * 60;

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        RightTap,
        Down,
        RightDown,
        Move,
        Up,
        Cancel,
        Back,
        Key,
        Wheel,
        Press,
        Background,
        Foreground,
        Dump,
        Shot,
        FrameShot,
        Log,
        Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;        // 1-based line in the script text
    Vec2 point;          // tap, down, move, up (and the right-button forms): design units, origin bottom-left
    double seconds = 0;  // wait
    double notches = 0;  // wheel: positive scrolls up
    std::string path;    // dump, shot, frameshot, log: as written, relative to the working directory
    KeyEvent key;        // key
    std::vector<int> tags;  // press: child tags from the running scene down to the node

    bool operator==(const ScriptCommand& o) const {
        return kind == o.kind && line == o.line && point == o.point && seconds == o.seconds &&
               notches == o.notches && path == o.path && key.key == o.key.key &&
               key.modifiers == o.key.modifiers && tags == o.tags;
    }
};

using Script = std::vector<ScriptCommand>;

}  // namespace engine
