// The program's entry point: reads the options, then runs the game on the chosen platform.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "engine/gfx/DeferredRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/egl/OffscreenRenderer.h"
#ifdef PEGLOOM_HAVE_DESKTOP
#include "engine/platform/desktop/DesktopRunner.h"
#endif
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/headless/ScriptParser.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr int kExitBadInput = engine::HeadlessRunner::kExitBadInput;

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), {});
    return !file.bad();
}

// With --puzzle, makes the launch open the board on that puzzle; false (with a message) when the
// catalogue, built by the application's construction, has no such puzzle.
bool startOnPuzzle(const CommandLine& options, GameApplication& app) {
    if (!options.puzzle) return true;
    const CommandLine::Puzzle& puzzle = *options.puzzle;
    if (!PLMapData::sharedInstance()->getPuzzleSub(puzzle.pack, puzzle.chapter, puzzle.piece)) {
        std::cerr << "pegloom: there is no puzzle " << puzzle.pack << "," << puzzle.chapter << ","
                  << puzzle.piece << " in \"" << options.assets << "\"\n";
        return false;
    }
    app.startOnPuzzle(puzzle.pack, puzzle.chapter, puzzle.piece);
    return true;
}

// Points the engine at the asset and data directories; false (with a message) when the assets
// are not there.
bool useFiles(const CommandLine& options) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.assets, error)) {
        std::cerr << "pegloom: no asset directory \"" << options.assets << "\"\n";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setAssetRoots({options.assets});
    if (!options.data.empty()) files.setWritablePath(options.data);
    return true;
}

int runHeadless(const CommandLine& options) {
    // Everything the run needs is checked before the game starts, so bad input changes nothing.
    engine::Script script;
    if (!options.script.empty()) {
        std::string text;
        if (!readScript(options.script, text)) {
            std::cerr << "pegloom: cannot read the script \"" << options.script << "\"\n";
            return kExitBadInput;
        }
        engine::ScriptParser::Result parsed = engine::ScriptParser::parse(text);
        if (!parsed.ok()) {
            std::cerr << parsed.error() << "\n";
            return kExitBadInput;
        }
        script = std::move(parsed.script);
    }
    if (!useFiles(options)) return kExitBadInput;

    GameApplication app;
    if (!startOnPuzzle(options, app)) return kExitBadInput;
    // Nobody sees a headless frame, so the renderer gets no screen: it draws only for `shot`, and
    // is made on the first one.
    engine::HeadlessView view(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)),
        std::make_unique<engine::DeferredRenderer>([] { return engine::createOffscreenRenderer(0, 0); }));
    engine::HeadlessRunner runner(app, view, options.dt, std::cerr);
    if (!runner.launch()) return engine::HeadlessRunner::kExitFailed;
    return options.script.empty() ? runner.runFor(options.seconds) : runner.run(script);
}

#ifdef PEGLOOM_HAVE_DESKTOP
int runDesktop(const CommandLine& options) {
    if (!useFiles(options)) return kExitBadInput;
    GameApplication app;
    if (!startOnPuzzle(options, app)) return kExitBadInput;
    return engine::DesktopRunner::run(app, "Pegloom", options.width, options.height, std::cerr);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(argc, argv, options, error)) {
        std::cerr << "pegloom: " << error << "\n" << CommandLine::usage();
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
#ifdef PEGLOOM_HAVE_DESKTOP
    if (!options.headless) return runDesktop(options);
#else
    if (!options.headless) {
        std::cerr << "pegloom: this build has no window platform; run with --headless\n";
        return kExitBadInput;
    }
#endif
    return runHeadless(options);
}
