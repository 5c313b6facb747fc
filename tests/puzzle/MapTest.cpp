/*
 * Loads small text bitmaps through Map::create and checks the grid that comes back: run-length
 * clues, filled cells, colours, size class and log lines. The load() helper writes the files under
 * fixed names, and row() and column() turn the buffer-based hint calls into strings. Tests that
 * need several list entries build the PLGridList themselves. A null pointer is how create reports
 * failure, so successful loads are asserted before the map is used.
 */
#include "puzzle/Map.h"

#include <gmock/gmock.h>

#include "tests/support/PuzzleAssetFixture.h"

namespace {

class MapTest : public PuzzleAssetFixture {
protected:
    // A single puzzle from `bitmap` and, unless empty, `colour`.
    engine::RefPtr<Map> load(const std::string& bitmap, const std::string& colour = "") {
        // Repeated calls reuse these paths, so tests that load in a loop rely on the new bitmap
        // replacing the previous one.
        write("g/pic.pbm", bitmap);
        if (!colour.empty()) write("g/res.pbm", colour);
        return Map::create({{"g/pic.pbm", "g/puzzle.png", "g/res.pbm"}}, 0);
    }

    static std::string row(const Map& map, int y) {
        // The buffer starts with text so that a hint call which writes nothing is noticed: "stale"
        // would come back where an empty clue is expected.
        char hint[Map::kHintBufferSize] = "stale";
        map.getHintAtRow(y, hint);
        return hint;
    }

    static std::string column(const Map& map, int x) {
        char hint[Map::kHintBufferSize] = "stale";
        map.getHintAtCol(x, hint);
        return hint;
    }
};

// Cell values separated by spaces, for one line of the grid.
std::string spaced(const std::string& cells) {
    std::string out;
    // "101" becomes "1 0 1 "; without the spaces the reader would take the digits as one value.
    for (char c : cells) (out += c) += ' ';
    return out;
}

TEST_F(MapTest, CluesOfRowsAndColumnsAreOneCharacterPerRun) {
    struct Case {
        std::string cells;
        std::string clue;
    };
    // A run's character is '0' plus its length, so lengths above 9 continue through ASCII: 10
    // gives ':', 11 gives ';' and 12 gives '<'. "1101110" has runs of 2 and 3, hence "23".
    const Case cases[] = {
        {"1101110", "23"},          {"000", ""},         {"10101", "111"},
        {"111111111111", "<"},      {"1111111111", ":"}, {"11111111111", ";"},
        {"011111111110", ":"},      {"1", "1"},          {"100000000001", "11"},
        {"101010101010", "111111"},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.cells.size());
        engine::RefPtr<Map> across = load("P1\n" + std::to_string(n) + " 1\n" + spaced(c.cells));
        ASSERT_TRUE(across) << c.cells;
        EXPECT_EQ(row(*across, 0), c.clue) << c.cells;
        engine::RefPtr<Map> down = load("P1\n1 " + std::to_string(n) + "\n" + spaced(c.cells));
        ASSERT_TRUE(down) << c.cells;
        EXPECT_EQ(column(*down, 0), c.clue) << c.cells;
    }
}

TEST_F(MapTest, ColumnsReadTopToBottomAndIndicesOutsideTheGridGiveEmptyClues) {
    // Column 0 reads 1, 1, 0, 1 downwards and gives "21"; column 2 reads 1, 0, 1, 1 and gives
    // "12". These lopsided columns would come out swapped if read bottom to top. Row 4 and column
    // 3 are the first indices past a grid 3 wide and 4 high.
    engine::RefPtr<Map> map = load("P1\n3 4\n1 0 1\n1 0 0\n0 0 1\n1 1 1\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(column(*map, 0), "21");
    EXPECT_EQ(column(*map, 1), "1");
    EXPECT_EQ(column(*map, 2), "12");
    EXPECT_EQ(row(*map, 3), "3");
    EXPECT_EQ(row(*map, 4), "");
    EXPECT_EQ(row(*map, -1), "");
    EXPECT_EQ(column(*map, 3), "");
    EXPECT_EQ(column(*map, -1), "");
}

TEST_F(MapTest, PositiveCellValuesAreFilledAndColoursFollowTheCells) {
    // Both 2 and 255 count as filled while -1 counts as empty, so the test for a filled cell is
    // "greater than zero", not "equal to 1" or "not zero". Arguments to the queries are x, then y.
    engine::RefPtr<Map> map =
        load("P1\n3 2\n2 255 0\n-1 1 0\n", "P3\n3 2 255\n255 0 0  0 255 0  1 2 3\n4 5 6  0 0 255  7 8 9\n");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isOccupyAt(0, 0));
    EXPECT_TRUE(map->isOccupyAt(1, 0));
    EXPECT_FALSE(map->isOccupyAt(2, 0));
    EXPECT_FALSE(map->isOccupyAt(0, 1));
    EXPECT_TRUE(map->isOccupyAt(1, 1));
    EXPECT_FALSE(map->isOccupyAt(3, 0));
    EXPECT_FALSE(map->isOccupyAt(0, 2));
    EXPECT_EQ(map->getRGB(0, 0), 0xFF0000);
    EXPECT_EQ(map->getRGB(1, 0), 0x00FF00);
    EXPECT_EQ(map->getRGB(1, 1), 0x0000FF);
    // Empty holes have no colour even when the file gives them one.
    EXPECT_EQ(map->getRGB(2, 0), 0);
    EXPECT_EQ(map->getRGB(0, 1), 0);
    EXPECT_EQ(map->getRGB(5, 5), 0);
    EXPECT_EQ(row(*map, 0), "2");
    EXPECT_EQ(row(*map, 1), "1");
}

TEST_F(MapTest, WithoutAColourFileEveryHoleHasColourZero) {
    engine::RefPtr<Map> map = load("P1\n2 1\n1 1\n");
    ASSERT_TRUE(map);
    // A colour of 0 could also be black, so hasColours() is what tells a map without colours
    // apart.
    EXPECT_FALSE(map->hasColours());
    EXPECT_EQ(map->getRGB(0, 0), 0);
    EXPECT_EQ(map->getRGB(1, 0), 0);
}

TEST_F(MapTest, SizeClassComesFromWidthAndTheChapterKind) {
    struct Case {
        int width;
        int entries;
        int index;
        int size;
    };
    // With one entry the width decides: 7 is small and 8 is large, and the index is ignored, so 3
    // and -5 still load. With four entries the map is a piece whatever its width, as 3 and 12
    // show.
    const Case cases[] = {{7, 1, 0, Map::kSizeSmall},  {8, 1, 0, Map::kSizeLarge},
                          {12, 1, 3, Map::kSizeLarge}, {3, 4, 2, Map::kSizePiece},
                          {12, 4, 0, Map::kSizePiece}, {1, 1, -5, Map::kSizeSmall}};
    for (const Case& c : cases) {
        write("g/pic.pbm", "P1\n" + std::to_string(c.width) + " 2\n1");
        PLGridList grids(static_cast<size_t>(c.entries),
                         PLGridFiles{"g/pic.pbm", "g/puzzle.png", "g/res.pbm"});
        engine::RefPtr<Map> map = Map::create(grids, c.index);
        ASSERT_TRUE(map) << c.width << " " << c.entries;
        EXPECT_EQ(map->getSize(), c.size) << c.width << " " << c.entries;
        EXPECT_EQ(map->getWidth(), c.width);
        EXPECT_EQ(map->getHeight(), 2);
    }
}

TEST_F(MapTest, EachPieceReadsItsOwnEntryAndAnIndexOutsideTheListFails) {
    PLGridList grids;
    for (int piece = 0; piece < 4; ++piece) {
        std::string name = "g/pic-" + std::to_string(piece) + ".pbm";
        // Piece 2 is 3 cells wide, so the width reveals which entry was read; the surplus values
        // on the line do no harm. The empty picture and colour paths show that the bitmap alone is
        // enough to load.
        write(name, "P1\n" + std::to_string(piece + 1) + " 1\n1 1 1 1");
        grids.push_back({name, "", ""});
    }
    for (int piece = 0; piece < 4; ++piece) {
        engine::RefPtr<Map> map = Map::create(grids, piece);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->getWidth(), piece + 1);
    }
    EXPECT_EQ(Map::create(grids, 4), nullptr);
    EXPECT_EQ(Map::create(grids, -1), nullptr);
    EXPECT_EQ(Map::create({}, 0), nullptr);
}

TEST_F(MapTest, LogsTheFilesAndWhatItRead) {
    ASSERT_TRUE(load("P1 magic\n3 2\n1 0 1\n0 1 0\n", "P3 colour\n9 9 255\n"));
    // Both "Reading" lines come before any content is reported. The second size line repeats the
    // bitmap's 3 by 2 although the colour file says 9 9, so the bitmap's size is the one in force.
    EXPECT_THAT(log_,
                ::testing::ElementsAre("Reading 1 g/pic.pbm", "Reading 2 g/res.pbm", "first line P1 magic",
                                       "width 3, height 2", "first line P3 colour", "width 3, height 2"));
}

TEST_F(MapTest, BadSizesAndUnreadableBitmapsGiveNoGrid) {
    // Covers absent, non-numeric, zero, negative and oversized dimensions; 13 is refused in either
    // direction, while 12 loads in other tests. 99999999999 does not fit a 32-bit int. In the last
    // entry everything sits on the first line, which is skipped, leaving no size to read.
    const char* const bitmaps[] = {
        "",
        "P1\n",
        "P1\n5\n",
        "P1\nfive 5\n1 1 1 1 1",
        "P1\n5 x\n1 1 1 1 1",
        "P1\n0 5\n",
        "P1\n5 0\n",
        "P1\n-3 5\n1 1 1",
        "P1\n13 5\n1",
        "P1\n5 13\n1",
        "P1\n5 2000000000\n1",
        "P1\n99999999999 1\n1",
        "P1 5 5 1 1 1 1 1\n",
    };
    for (const char* bitmap : bitmaps) {
        // Clearing the log ties the error message to this bitmap instead of an earlier one in the
        // loop.
        log_.clear();
        EXPECT_EQ(load(bitmap), nullptr) << bitmap;
        EXPECT_TRUE(logged("g/pic.pbm read error ")) << bitmap;
    }
    log_.clear();
    EXPECT_EQ(Map::create({{"g/missing.pbm", "", ""}}, 0), nullptr);
    EXPECT_TRUE(logged("g/missing.pbm read error "));
}

TEST_F(MapTest, MissingOrNonNumericCellsAreEmpty) {
    // The "x" uses up a cell, so the 1 after it stays in column 2 and row 0 gives "11", not "2".
    engine::RefPtr<Map> map = load("P1\n3 2\n1 x 1\n1");
    ASSERT_TRUE(map);
    EXPECT_EQ(row(*map, 0), "11");
    EXPECT_EQ(row(*map, 1), "1");
    EXPECT_FALSE(map->isOccupyAt(1, 1));
    // Digits without white space between them are one value, not several cells.
    engine::RefPtr<Map> joined = load("P1\n4 1\n0110\n");
    ASSERT_TRUE(joined);
    // "0110" is one positive number and fills the first cell; the other three have no value and
    // stay empty.
    EXPECT_EQ(row(*joined, 0), "1");
    EXPECT_TRUE(joined->isOccupyAt(0, 0));
}

TEST_F(MapTest, BadOrMissingColourTriplesGiveZero) {
    // The first triple packs to 0x0A141E, from 10, 20 and 30. The others fail for a word, a
    // component above 255, a negative component and a missing third number, yet the file still
    // counts as giving colours.
    engine::RefPtr<Map> map =
        load("P1\n5 1\n1 1 1 1 1\n", "P3\n5 1 255\n10 20 30  red 0 0  1 2 256  -1 0 0  7 8");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->hasColours());
    EXPECT_EQ(map->getRGB(0, 0), 0x0A141E);
    EXPECT_EQ(map->getRGB(1, 0), 0);
    EXPECT_EQ(map->getRGB(2, 0), 0);
    EXPECT_EQ(map->getRGB(3, 0), 0);
    EXPECT_EQ(map->getRGB(4, 0), 0);
}

TEST_F(MapTest, CrlfTabsAndTrailingWhiteSpaceReadFine) {
    engine::RefPtr<Map> map = load("P1\r\n3\t2 \r\n1\t0 1 \t\r\n0 1\t0  \r\n\r\n",
                                   "P3\r\n3 2\t255\r\n1 1 1\t0 0 0 2 2 2 \r\n0 0 0\t3 3 3 0 0 0\t\r\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getWidth(), 3);
    EXPECT_EQ(map->getHeight(), 2);
    EXPECT_EQ(row(*map, 0), "11");
    EXPECT_EQ(row(*map, 1), "1");
    EXPECT_EQ(map->getRGB(2, 0), 0x020202);
    EXPECT_EQ(map->getRGB(1, 1), 0x030303);
    EXPECT_TRUE(logged("first line P1"));
    EXPECT_TRUE(logged("first line P3"));
}

TEST_F(MapTest, ALongFirstLineIsSkippedWholeAndLoggedShortened) {
    // This line has 603 characters, of which 499 are logged. The load succeeds only if the
    // remaining 104 are dropped too, since they would otherwise be read as the width.
    const std::string first = "P1 " + std::string(600, '7');
    ASSERT_TRUE(load(first + "\n1 1\n1\n"));
    EXPECT_TRUE(logged("first line " + first.substr(0, 499)));
}

}  // namespace
