/*
 * Turns command-line arguments into grid checks or into a JSON list of score bounds. For a check,
 * gridsOf() expands each path into chapters of grids, and one Checking object prints the reports
 * and keeps the totals across all paths. Score bounds come straight from the pack tables without
 * solving any grid. Both routes set the process-wide asset roots, so a path's grids are checked
 * before the next path is expanded.
 */
#include "tools/puzzle/PuzzleTool.h"

#include <filesystem>
#include <ostream>

#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "leaderboard/LeaderboardLayer.h"
#include "puzzle/PLMapData.h"
#include "tools/puzzle/PuzzleChecker.h"

namespace fs = std::filesystem;

namespace {

// The colour file and picture that belong to a bitmap: "pic-X.pbm" -> "res-X.pbm", "puzzle-X.png".
PLGridFiles companionFiles(const fs::path& bitmap) {
    std::string name = bitmap.filename().string();
    // "pic-0-1.pbm" gives the id "0-1.pbm" and so "res-0-1.pbm" and "puzzle-0-1.png". A name
    // without the prefix is used whole: "x.pbm" leads to "res-x.pbm" and "puzzle-x.png".
    std::string id = name.rfind("pic-", 0) == 0 ? name.substr(4) : name;
    fs::path stem = fs::path(id).replace_extension();
    return {bitmap.string(), (bitmap.parent_path() / ("puzzle-" + stem.string() + ".png")).string(),
            (bitmap.parent_path() / ("res-" + id)).string()};
}

// The grids of one argument, in catalogue order for a pack directory.
std::vector<PLGridList> gridsOf(const fs::path& path) {
    // A path that is not a directory, even one that does not exist, becomes one chapter of one
    // grid, so a mistyped file name shows up as a failed grid and not as an empty path.
    if (!fs::is_directory(path)) return {{companionFiles(fs::absolute(path))}};
    fs::path directory = fs::absolute(path).lexically_normal();
    // With a trailing slash, "/a/pic/" has an empty file name; its parent path is "/a/pic", which
    // supplies the pack name needed below.
    if (!directory.has_filename()) directory = directory.parent_path();
    // The catalogue is looked up by pack name, so the folder above the pack has to be the asset
    // root before the table is read.
    engine::FileUtils::shared().setAssetRoots({directory.parent_path().string()});
    PLMapData::Table table;
    PLMapData::readFile(directory.filename().string().c_str(), table);
    std::vector<PLGridList> chapters;
    for (const auto& entry : table) chapters.push_back(entry.second.grids);
    return chapters;
}

// Prints and counts checked grids while holding the global log sink. The sink captures this
// object, so the destructor must remove it before the object is gone.
class Checking {
public:
    explicit Checking(std::ostream& out) : out_(out) {
        // The parser's lines are kept per grid and shown only for a grid that cannot be read.
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    ~Checking() { engine::setLogSink(nullptr); }

    void checkChapter(const PLGridList& grids, const std::string& title) {
        if (!title.empty()) out_ << title << "\n";
        for (size_t piece = 0; piece < grids.size(); ++piece) {
            // Drops lines from earlier grids, and from reading the catalogue, so that a failed
            // parse shows only its own.
            log_.clear();
            PuzzleChecker::Report report = PuzzleChecker::check(grids, static_cast<int>(piece));
            PuzzleChecker::print(report, out_);
            if (!report.parsed) {
                for (const std::string& line : log_) out_ << "  log: " << line << "\n";
            }
            ++checked_;
            if (!report.passed()) ++failed_;
        }
    }

    int checked() const { return checked_; }
    int failed() const { return failed_; }

private:
    std::ostream& out_;
    std::vector<std::string> log_;
    int checked_ = 0;
    int failed_ = 0;
};

// The leaderboard service's score bounds for every board of the catalogue under `assetRoot`: a
// solve takes at least a second and the game keeps no time over a day.
int printScoreBounds(const std::string& assetRoot, std::ostream& out, std::ostream& err) {
    // Bounds in seconds; a day is 24 * 60 * 60 = 86400.
    constexpr int kFastest = 1, kSlowest = 24 * 60 * 60;
    engine::FileUtils::shared().setAssetRoots({assetRoot});
    rapidjson::OStreamWrapper stream(out);
    rapidjson::PrettyWriter<rapidjson::OStreamWrapper> json(stream);
    json.SetIndent(' ', 2);
    json.StartObject();
    json.Key("pegloom");
    json.StartObject();
    int boards = 0;
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        // A new table for each pack keeps one pack's chapters from being listed again under the
        // next.
        PLMapData::Table table;
        PLMapData::readFile(PLMapData::getDirectory(pack), table);
        for (const auto& [chapter, entry] : table) {
            for (size_t piece = 0; piece < entry.grids.size(); ++piece) {
                json.Key(LeaderboardLayer::boardName(pack, chapter, static_cast<int>(piece)).c_str());
                json.StartObject();
                json.Key("min");
                json.Int(kFastest);
                json.Key("max");
                json.Int(kSlowest);
                json.EndObject();
                ++boards;
            }
        }
    }
    json.EndObject();
    json.EndObject();
    out << "\n";
    // The JSON has already been written by now, with an empty "pegloom" object if nothing was
    // found, so only the exit code and the error text tell a caller that the output is of no use.
    if (boards == 0) {
        err << assetRoot << ": no puzzles found\n";
        return PuzzleTool::kSomeFailed;
    }
    return PuzzleTool::kAllPassed;
}

}  // namespace

int PuzzleTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Takes exactly one path; "score-bounds" with none or several falls through to the usage text.
    if (args.size() == 2 && args[0] == "score-bounds") return printScoreBounds(args[1], out, err);
    if (args.size() < 2 || args[0] != "check") {
        err << "usage: pegloom-puzzle check PATH...\n"
               "       pegloom-puzzle score-bounds ASSETS\n"
               "  PATH is a grid bitmap (pic-*.pbm) or a pack directory (every catalogued grid)\n"
               "  score-bounds prints the leaderboard service's score bounds for every board of the\n"
               "  catalogue under ASSETS (pegloom-services --score-bounds)\n";
        return kUsage;
    }
    // Created before any path is expanded, so log lines from reading a catalogue also go to its
    // sink and stay out of the output.
    Checking checking(out);
    int emptyPaths = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        std::vector<PLGridList> chapters = gridsOf(args[i]);
        if (chapters.empty()) {
            out << args[i] << ": no puzzles found\n";
            // Counted apart from failed grids: an empty pack adds nothing to either total, but
            // must still make the exit code non-zero.
            ++emptyPaths;
        }
        const bool catalogue = fs::is_directory(args[i]);
        for (size_t chapter = 0; chapter < chapters.size(); ++chapter) {
            // Chapters are numbered from 0 by their position in the list. A single bitmap gets an
            // empty title, which prints no heading.
            checking.checkChapter(chapters[chapter], catalogue ? "chapter " + std::to_string(chapter) : "");
        }
    }
    out << checking.checked() << " grids checked, " << checking.failed() << " failed\n";
    return checking.failed() == 0 && emptyPaths == 0 ? kAllPassed : kSomeFailed;
}
