// The program's entry point: reads the options, then runs the game on the chosen platform.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "app/RuntimeConfig.h"
#include "engine/gfx/DeferredRenderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/soft/MemorySurface.h"
#include "engine/gfx/soft/SoftwareRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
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
// Larger scripts are a wrong file (or a device that never ends), not a script.
constexpr size_t kLargestScript = 64 << 20;
// The desktop's log file, in the data folder beside the store; with the one older generation it
// never takes much more than twice this.
constexpr size_t kLogFileLimit = 1 << 20;
constexpr const char* kLogFileName = "pegloom.log";

// False for anything that is not a readable file of at most kLargestScript bytes (a missing
// file, a directory, a device without end).
bool readScript(const std::string& path, std::string& text) {
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[1 << 16];
    size_t read = 0;
    while (text.size() <= kLargestScript && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    const bool ok = !std::ferror(file) && text.size() <= kLargestScript;
    if (file != stdin) std::fclose(file);
    return ok;
}

// With --puzzle, makes the launch open the board on that puzzle; false (with a message) when the
// catalogue, built by the application's construction, has no such puzzle or its grid cannot be
// read.
bool startOnPuzzle(const CommandLine& options, GameApplication& app) {
    if (!options.puzzle) return true;
    const CommandLine::Puzzle& puzzle = *options.puzzle;
    const PLMapData& catalogue = *PLMapData::sharedInstance();
    const PLGridFiles* files = catalogue.getPuzzleSub(puzzle.pack, puzzle.chapter, puzzle.piece);
    if (!files) {
        std::cerr << "pegloom: there is no puzzle " << puzzle.pack << "," << puzzle.chapter << ","
                  << puzzle.piece << " in \"" << options.assets << "\"\n";
        return false;
    }
    if (!catalogue.getMap(puzzle.pack, puzzle.chapter, puzzle.piece)) {
        std::cerr << "pegloom: the grid of puzzle " << puzzle.pack << "," << puzzle.chapter << ","
                  << puzzle.piece << ", \"" << files->bitmap << "\", cannot be read\n";
        return false;
    }
    app.startOnPuzzle(puzzle.pack, puzzle.chapter, puzzle.piece,
                      options.sizeGiven ? static_cast<float>(options.height) : 0);
    return true;
}

// The options that choose what the launch opens; false (with a message) for a missing puzzle.
// Every scene number the command line takes is a registered screen.
bool chooseStart(const CommandLine& options, GameApplication& app) {
    if (options.promotion) app.showPromotionFirst();
    if (options.scene) app.startOnScene(*options.scene);
    return startOnPuzzle(options, app);
}

// "" when `dir` holds the game's assets, else what is wrong with it. The game cannot start
// without its texts and its first pack.
std::string assetProblem(const std::string& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) return "no asset directory \"" + dir + "\"";
    for (const char* needed : {"text_en.plist", "pic/pic-0-0.pbm"}) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / needed, error))
            return "\"" + dir + "\" holds no game assets (no " + needed + ")";
    }
    return "";
}

// Writes each asset the game reads before it first asks whether one has arrived to `path`, once.
bool traceAssets(const std::string& path) {
    auto out = std::make_shared<std::ofstream>(path, std::ios::trunc);
    if (!*out) {
        std::cerr << "pegloom: cannot write the asset trace \"" << path << "\"\n";
        return false;
    }
    auto seen = std::make_shared<std::set<std::string>>();
    engine::FileUtils::shared().traceReadsUntilFirstArrivalQuestion([out, seen](const std::string& asset) {
        if (seen->insert(asset).second) *out << asset << "\n" << std::flush;
    });
    return true;
}

// Points the engine at the asset and data directories (and the asset trace); false (with a
// message) when the assets are not there or the trace cannot be written.
bool useFiles(const CommandLine& options) {
    std::string problem = assetProblem(options.assets);
    if (!problem.empty()) {
        std::cerr << "pegloom: " << problem << "\n";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setAssetRoots({options.assets});
    if (!options.data.empty()) files.setWritablePath(options.data);
    return options.traceAssets.empty() || traceAssets(options.traceAssets);
}

// The game's log stays off the terminal unless asked for: a headless run keeps it for `log`, a
// window also writes it to a bounded file in the data folder.
void routeLog(const CommandLine& options) {
    engine::setLogToStderr(options.verbose);
    if (options.headless) return;
    const std::string path = engine::FileUtils::shared().writablePath() + kLogFileName;
    if (!engine::setLogFile(path, kLogFileLimit))
        std::cerr << "pegloom: cannot write the log file \"" << path << "\": " << engine::openFailure(errno)
                  << "\n";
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
    routeLog(options);
    // Images are decoded only for a `shot` that draws them: the atlases alone would take tens of
    // megabytes and much of the start-up.
    engine::TextureCache::shared().setDecodeOnLoad(false);

    GameApplication app;
    if (!chooseStart(options, app)) return kExitBadInput;
    // Nobody sees a headless frame, so the renderer gets no screen: it draws only for `shot`, and
    // is made on the first one.
    const bool software = options.renderer == CommandLine::Renderer::Software;
    engine::HeadlessView view(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)),
        std::make_unique<engine::DeferredRenderer>([software]() -> std::unique_ptr<engine::Renderer> {
            if (software)
                return std::make_unique<engine::SoftwareRenderer>(
                    std::make_unique<engine::MemorySurface>(0, 0));
            return engine::createOffscreenRenderer(0, 0);
        }));
    engine::HeadlessRunner runner(app, view, options.dt, std::cerr);
    if (!runner.launch()) return engine::HeadlessRunner::kExitFailed;
    return options.script.empty() ? runner.runFor(options.seconds) : runner.run(script);
}

#ifdef PEGLOOM_HAVE_DESKTOP
int runDesktop(const CommandLine& options) {
    if (!useFiles(options)) return kExitBadInput;
    routeLog(options);
    // Before the first screen's atlases start decoding (GameApplication, chooseStart).
    engine::TextureCache::shared().setPixelCacheFolder(RuntimeConfig::imageCacheFolder());
    GameApplication app;
    if (!chooseStart(options, app)) return kExitBadInput;
    engine::DesktopWindow::Settings window;
    window.title = "Pegloom";
    window.iconFile = "icon.png";
    window.width = options.width;
    window.height = options.height;
    window.sizeGiven = options.sizeGiven;
    return engine::DesktopRunner::run(app, window, std::cerr, RuntimeConfig::appId());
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
    int exitCode = options.headless ? runHeadless(options) : runDesktop(options);
#else
    if (!options.headless) {
        std::cerr << "pegloom: this build has no window platform; run with --headless\n";
        return kExitBadInput;
    }
    int exitCode = runHeadless(options);
#endif
    // Folds the store's write-ahead log into its main file, so a copy of that file alone is whole.
    engine::KeyValueStore::closeShared();
    return exitCode;
}
