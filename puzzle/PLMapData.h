// The puzzle catalogue: every pack's chapters and the asset paths of their grids, found by probing
// the asset directories for the fixed file-name patterns once, at start-up.
#pragma once

#include <array>
#include <map>
#include <string>

#include "puzzle/Map.h"
#include "puzzle/PLGridFiles.h"

class PLMapData {
public:
    static constexpr int kPackCount = 4;
    // Puzzle numbers 0..kLastNumber are probed in every group.
    static constexpr int kLastNumber = 50;
    static constexpr int kPieceCount = 4;
    static constexpr int kFourPartGroup = 2;

    struct Chapter {
        int group = 0;  // 0 or 1 for single puzzles, kFourPartGroup for four-part ones
        PLGridList grids;
    };
    // Chapter index (0, 1, 2, ... without gaps) to chapter.
    using Table = std::map<int, Chapter>;

    // Created, and the four packs probed, on first use.
    static PLMapData* sharedInstance();
    // "pic", "pic/animal", "pic/symbol", "pic/food"; nullptr outside 0..3.
    static const char* getDirectory(int pack);

    void init();
    // Appends to `table` every complete single puzzle (group 0, then 1) and then every complete
    // four-part puzzle found in `directory`.
    static void readFile(const char* directory, Table& table);

    // Lookups: 0, nullptr or "" for a pack, chapter or piece that does not exist.
    int getCount(int pack) const;
    int getSubCount(int pack, int chapter) const;
    // A new autoreleased grid, or nullptr (also when its bitmap cannot be read).
    Map* getMap(int pack, int chapter, int sub) const;
    const PLGridFiles* getPuzzleSub(int pack, int chapter, int sub) const;
    std::string getPngPath(int pack, int chapter, int sub) const;
    std::string getColorPath(int pack, int chapter, int sub) const;

private:
    PLMapData() = default;
    const Chapter* findChapter(int pack, int chapter) const;

    std::array<Table, kPackCount> tables_;
};
