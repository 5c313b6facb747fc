/*
 * Turns the argument list into a CommandLine. parse() splits an argument at its first '=', tries
 * the name as a flag through findFlag, then looks it up in kValueOptions, whose function pointer
 * checks the value text and stores it in `out`. The first bad argument ends the parse with a
 * message, and options stored before it stay in `out`. When no asset folder was given, one is
 * worked out last from the path of the running program.
 */
#include "app/CommandLine.h"

#include <filesystem>

#include "app/SceneManager.h"
#include "engine/core/StringFormat.h"
#include "engine/platform/headless/ParseNumber.h"
#include "engine/platform/headless/Script.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr int kLargestFrameSide = 16384;
// The scenes are numbered 0 to the tutorial.
constexpr int kLastScene = SceneManager::SCENE_TUTORIAL;
// The design resolution is this high and as wide as the frame's shape makes it; that width must
// come out between 1 and the largest side.
constexpr int kDesignHeight = 1024;
// Steps below a tenth of a millisecond would make even a short run take hours.
constexpr float kShortestStep = 0.0001f;

using engine::parseNumber;

// The number goes into a local first, so a refused text leaves the step already in `out`
// untouched; parseSeconds, parseSize, parsePuzzle and parseScene work the same way.
bool parseDt(const std::string& text, CommandLine& out) {
    float dt = 0;
    if (!parseNumber(text, dt) || dt < kShortestStep || dt > 1) return false;
    out.dt = dt;
    return true;
}

bool parseSeconds(const std::string& text, CommandLine& out) {
    double seconds = 0;
    if (!parseNumber(text, seconds) || seconds < 0 || seconds > engine::kLongestRunSeconds) return false;
    out.seconds = seconds;
    return true;
}

bool parseSize(const std::string& text, CommandLine& out) {
    size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    int width = 0;
    int height = 0;
    if (!parseNumber(std::string_view(text).substr(0, cross), width) ||
        !parseNumber(std::string_view(text).substr(cross + 1), height)) {
        return false;
    }
    auto fits = [](long long side) { return side >= 1 && side <= kLargestFrameSide; };
    // The order matters: the height is known to be at least 1 before it divides. The third test is
    // the design width, rounded down: 1280x800 gives 1280 * 1024 / 800 = 1638 and passes, while
    // 15x16384 gives 0 and 16384x1000 gives 16777, so both are refused.
    if (!fits(width) || !fits(height) || !fits(static_cast<long long>(width) * kDesignHeight / height))
        return false;
    out.width = width;
    out.height = height;
    // Set even for 1280x800, so a typed default can be told from one that was left out.
    out.sizeGiven = true;
    return true;
}

bool parsePuzzle(const std::string& text, CommandLine& out) {
    size_t first = text.find(',');
    // A missing first comma hands npos on to `second`, so the one test below catches both cases.
    size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) return false;
    std::string_view view(text);
    CommandLine::Puzzle puzzle;
    // In "1,12,3" the commas are at 1 and 4: the pack is "1", the chapter is the 4 - 1 - 1 = 2
    // characters from position 2, "12", and the piece is the rest from 5, "3".
    if (!parseNumber(view.substr(0, first), puzzle.pack) ||
        !parseNumber(view.substr(first + 1, second - first - 1), puzzle.chapter) ||
        !parseNumber(view.substr(second + 1), puzzle.piece)) {
        return false;
    }
    if (puzzle.pack < 0 || puzzle.pack >= PLMapData::kPackCount || puzzle.chapter < 0 || puzzle.piece < 0 ||
        puzzle.piece >= PLMapData::kPieceCount) {
        return false;
    }
    out.puzzle = puzzle;
    return true;
}

bool parseScene(const std::string& text, CommandLine& out) {
    int scene = 0;
    if (!parseNumber(text, scene) || scene < 0 || scene > kLastScene) return false;
    out.scene = scene;
    return true;
}

bool parseRenderer(const std::string& text, CommandLine& out) {
    if (text == "gl") {
        out.renderer = CommandLine::Renderer::Gl;
    } else if (text == "software") {
        out.renderer = CommandLine::Renderer::Software;
    } else {
        return false;
    }
    return true;
}

// Stores before it tests: an empty text clears `out` and returns false, which makes parse() stop.
// Because empty paths are refused, parse() can read an empty `assets` as "not given".
bool parsePath(const std::string& text, std::string& out) {
    out = text;
    return !text.empty();
}

struct ValueOption {
    const char* name;
    const char* expects;  // completes "NAME needs ..."
    // A plain function pointer, so the lambdas in the table cannot capture anything. False makes
    // parse() build its message from `name`, `expects` and an excerpt of the value.
    bool (*parse)(const std::string& value, CommandLine& out);
};

// The limits in these texts are literals that repeat what the parsers check, so a changed limit
// needs its text changed here and in usage() too. The path entries use lambdas because parsePath
// fills a string, and the lambda picks the member.
const ValueOption kValueOptions[] = {
    {"--assets", "a directory", [](const std::string& v, CommandLine& o) { return parsePath(v, o.assets); }},
    {"--data", "a directory", [](const std::string& v, CommandLine& o) { return parsePath(v, o.data); }},
    {"--script", "a file name (or - for standard input)",
     [](const std::string& v, CommandLine& o) { return parsePath(v, o.script); }},
    {"--dt", "a number of seconds from 0.0001 to 1", parseDt},
    {"--size",
     "WIDTHxHEIGHT in pixels, each from 1 to 16384, the height at most 1024 times the width and the width at "
     "most 16 times the height",
     parseSize},
    {"--seconds", "a number of seconds from 0 to 86400 (a day)", parseSeconds},
    {"--puzzle", "PACK,CHAPTER,PIECE with pack 0..3, chapter 0 or more and piece 0..3", parsePuzzle},
    {"--scene", "a scene number from 0 to 8", parseScene},
    {"--renderer", "gl or software", parseRenderer},
    {"--trace-assets", "a file name",
     [](const std::string& v, CommandLine& o) { return parsePath(v, o.traceAssets); }},
};

// Returns a pointer into `out`, so parse() can set the flag without knowing which one it is;
// nullptr sends the name on to findValueOption.
bool* findFlag(const std::string& name, CommandLine& out) {
    if (name == "--help" || name == "-h") return &out.help;
    if (name == "--headless") return &out.headless;
    if (name == "--verbose") return &out.verbose;
    if (name == "--promotion") return &out.promotion;
    return nullptr;
}

const ValueOption* findValueOption(const std::string& name) {
    for (const ValueOption& option : kValueOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

bool CommandLine::parse(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        size_t equals = argument.find('=');
        // Without '=' `equals` is npos and the whole argument is the name. Later '=' signs belong
        // to the value: "--data=a=b" gives "a=b".
        std::string name = argument.substr(0, equals);

        if (bool* flag = findFlag(name, out)) {
            // Without this test "--headless=0" would switch headless on.
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return false;
            }
            *flag = true;
            continue;
        }
        const ValueOption* option = findValueOption(name);
        if (!option) {
            error = (argument.rfind('-', 0) == 0 ? "unknown option \"" : "unexpected argument \"") +
                    engine::printableExcerpt(argument) + "\"";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, which lets "--script -" name
            // standard input. The increment keeps the loop from reading the value again as an
            // option.
            value = argv[++i];
        } else {
            error = name + " needs " + option->expects;
            return false;
        }
        if (!option->parse(value, out)) {
            error = name + " needs " + option->expects + ", not \"" + engine::printableExcerpt(value) + "\"";
            return false;
        }
    }
    if (out.assets.empty()) {
        // The error_code overload does not throw; on failure the path is empty and defaultAssets
        // falls through to the source folder. This `error` hides the string parameter, which stays
        // as it was.
        std::error_code error;
        out.assets = defaultAssets(std::filesystem::read_symlink("/proc/self/exe", error).string());
    }
    return true;
}

std::string CommandLine::defaultAssets(const std::string& executable) {
    namespace fs = std::filesystem;
    if (!executable.empty()) {
        // For an executable in /opt/bin this is a folder under /opt/bin/../share, which
        // weakly_canonical shortens to /opt/share. It is used only if it exists as a directory.
        const fs::path installed = fs::path(executable).parent_path() / "../share/pegloom";
        std::error_code error;
        if (fs::is_directory(installed, error)) return fs::weakly_canonical(installed, error).string();
    }
    // The macro has to expand to a string literal, since the compiler joins it to "/assets".
    return PEGLOOM_SOURCE_DIR "/assets";
}

const char* CommandLine::usage() {
    return "usage: pegloom [options]\n"
           "  --headless            run without a window and without sound\n"
           "  --assets DIR          asset root (default: ../share/pegloom from the program, else\n"
           "                        this checkout's assets/)\n"
           "  --data DIR            writable directory for the progress store\n"
           "  --script FILE         input script for a headless run (- reads standard input)\n"
           "  --dt SECONDS          time step of a headless run, 0.0001 to 1 (default 1/60)\n"
           "  --size WIDTHxHEIGHT   frame size in pixels (default 1280x800)\n"
           "  --seconds N           with no script: stop after N seconds of game time, at most a day\n"
           "                        (default 10)\n"
           "  --verbose             also print the game's log on the error stream\n"
           "  --puzzle PACK,CHAPTER,PIECE\n"
           "                        open the board on that puzzle instead of the splash screen\n"
           "  --scene N             open scene N instead (6: the puzzle selection screen); with\n"
           "                        --puzzle, that puzzle is the current one\n"
           "  --renderer gl|software\n"
           "                        what draws a headless run's shots (default gl; software needs\n"
           "                        no GL driver)\n"
           "  --trace-assets FILE   write the assets read before the game first asks whether one\n"
           "                        has arrived, one a line\n"
           "  --promotion           show the promotion layer first ($PEGLOOM_EVENTS_URL); the game\n"
           "                        starts when it closes\n"
           "  --help                show this text\n"
           "Script lines (design units, origin bottom-left; # starts a comment):\n"
           "  wait S, tap X Y, down X Y, move X Y, up X Y, cancel, back, background, foreground,\n"
           "  dump FILE, shot FILE, log FILE, quit\n";
}
