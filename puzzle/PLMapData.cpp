/*
 * Builds the puzzle catalogue by probing for files and then answers lookups from it. The first
 * sharedInstance call runs init, which lets readFile fill one table per pack. Chapters are
 * numbered in the order they are found, so an index depends on which files are present. Lookups go
 * through findChapter, which refuses an unknown pack or chapter; the tables hold only paths, and a
 * grid is made when getMap asks for it.
 */
#include "puzzle/PLMapData.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/EngineContext.h"
#include "engine/io/FileUtils.h"

namespace {

// Asset paths are built in buffers of this size; a name that does not fit is never probed.
constexpr size_t kPathBufferSize = 200;

// The attribute makes the compiler check the arguments: the format is parameter 2 and its values
// start at 3.
bool formatPath(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool formatPath(std::string& out, const char* format, ...) {
    char buffer[kPathBufferSize];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so 199 characters fit beside the NUL and
    // 200 mean a cut path. `out` is then left unchanged.
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
    out = buffer;
    return true;
}

bool allExist(const PLGridFiles& files) {
    const engine::FileUtils& fileUtils = engine::FileUtils::shared();
    return fileUtils.exists(files.bitmap) && fileUtils.exists(files.picture) &&
           fileUtils.exists(files.colour);
}

// The three files of the grid whose names end in `id` ("G-N" for a single puzzle, "2-N-S" for a piece).
bool gridFiles(const char* directory, const char* id, PLGridFiles& files) {
    // The chain stops at the first path that does not fit, so files are probed only when all three
    // paths are whole.
    return formatPath(files.bitmap, "%s/pic-%s.pbm", directory, id) &&
           formatPath(files.picture, "%s/puzzle-%s.png", directory, id) &&
           formatPath(files.colour, "%s/res-%s.pbm", directory, id) && allExist(files);
}

}  // namespace

PLMapData* PLMapData::sharedInstance() {
    return &engine::EngineContext::current().get<PLMapData>(
        [] {
            // The constructor is private, so the object has to be made inside a member such as
            // this one.
            auto* data = new PLMapData();
            data->init();
            return data;
        },
        engine::EngineContext::AtExit::Kept);
}

const char* PLMapData::getDirectory(int pack) {
    static const char* const kDirectories[kPackCount] = {"pic", "pic/animal", "pic/symbol", "pic/food"};
    return pack >= 0 && pack < kPackCount ? kDirectories[pack] : nullptr;
}

void PLMapData::init() {
    for (int pack = 0; pack < kPackCount; ++pack) {
        readFile(getDirectory(pack), tables_[static_cast<size_t>(pack)]);
    }
}

void PLMapData::readFile(const char* directory, Table& table) {
    int chapter = 0;
    for (int group = 0; group < kFourPartGroup; ++group) {
        for (int number = 0; number <= kLastNumber; ++number) {
            char id[32];
            std::snprintf(id, sizeof id, "%d-%d", group, number);
            PLGridFiles files;
            // The index grows only on a hit, which leaves no gaps: with 0-0 and 0-2 complete but
            // 0-1 not, 0-2 becomes chapter 1.
            if (gridFiles(directory, id, files)) table[chapter++] = Chapter{group, {files}};
        }
    }
    // Four-part puzzles come last, so one more complete single puzzle moves all their indices up
    // by one.
    for (int number = 0; number <= kLastNumber; ++number) {
        PLGridList pieces;
        for (int piece = 0; piece < kPieceCount; ++piece) {
            char id[32];
            std::snprintf(id, sizeof id, "%d-%d-%d", kFourPartGroup, number, piece);
            PLGridFiles files;
            if (gridFiles(directory, id, files)) pieces.push_back(files);
        }
        // A puzzle lacking a piece is dropped whole, so the position in a stored list equals the
        // piece number.
        if (pieces.size() == kPieceCount) table[chapter++] = Chapter{kFourPartGroup, std::move(pieces)};
    }
}

const PLMapData::Chapter* PLMapData::findChapter(int pack, int chapter) const {
    if (pack < 0 || pack >= kPackCount) return nullptr;
    const Table& table = tables_[static_cast<size_t>(pack)];
    auto found = table.find(chapter);
    return found == table.end() ? nullptr : &found->second;
}

int PLMapData::getCount(int pack) const {
    return pack >= 0 && pack < kPackCount ? static_cast<int>(tables_[static_cast<size_t>(pack)].size()) : 0;
}

int PLMapData::getSubCount(int pack, int chapter) const {
    const Chapter* found = findChapter(pack, chapter);
    return found ? static_cast<int>(found->grids.size()) : 0;
}

Map* PLMapData::getMap(int pack, int chapter, int sub) const {
    const Chapter* found = findChapter(pack, chapter);
    // `sub` goes on unchecked here, unlike in getPuzzleSub, which refuses one outside the list.
    return found ? Map::create(found->grids, sub) : nullptr;
}

const PLGridFiles* PLMapData::getPuzzleSub(int pack, int chapter, int sub) const {
    const Chapter* found = findChapter(pack, chapter);
    if (!found || sub < 0 || static_cast<size_t>(sub) >= found->grids.size()) return nullptr;
    // Points into the table itself, so it must not be kept across another init, which assigns the
    // entries anew.
    return &found->grids[static_cast<size_t>(sub)];
}

std::string PLMapData::getPngPath(int pack, int chapter, int sub) const {
    const PLGridFiles* files = getPuzzleSub(pack, chapter, sub);
    return files ? files->picture : std::string();
}

std::string PLMapData::getColorPath(int pack, int chapter, int sub) const {
    const PLGridFiles* files = getPuzzleSub(pack, chapter, sub);
    return files ? files->colour : std::string();
}
