/*
 * Checks how PLMapData turns a directory of numbered files into chapters, and how its lookups
 * answer for indices that exist and those that do not. The first tests call readFile on a table of
 * their own, so they see the catalogue for one directory. The last two go through
 * sharedInstance(), whose first index selects a directory, followed by chapter and piece. The
 * fixture's writeGrid creates the picture, bitmap and colour files that make up a grid.
 */
#include "puzzle/PLMapData.h"

#include <cstdio>

#include "tests/support/PuzzleAssetFixture.h"

namespace {

using PLMapDataTest = PuzzleAssetFixture;

// Flattens the table into "chapter path" strings in table order, so one comparison covers
// numbering, order and the number of pieces.
std::vector<std::string> bitmapsOf(const PLMapData::Table& table) {
    std::vector<std::string> paths;
    for (const auto& [chapter, record] : table) {
        for (const PLGridFiles& files : record.grids) {
            paths.push_back(std::to_string(chapter) + " " + files.bitmap);
        }
    }
    return paths;
}

TEST_F(PLMapDataTest, SinglePuzzlesAreNumberedInProbingOrderAcrossGaps) {
    // The files are written out of order on purpose. Chapters follow group and then number, and
    // gaps use up no chapter: 0-0 becomes 0, 0-2 becomes 1 and 1-5 becomes 2.
    writeGrid("pic", "1-5");
    writeGrid("pic", "0-2");
    writeGrid("pic", "0-0");
    PLMapData::Table table;
    PLMapData::readFile("pic", table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(bitmapsOf(table),
              (std::vector<std::string>{"0 pic/pic-0-0.pbm", "1 pic/pic-0-2.pbm", "2 pic/pic-1-5.pbm"}));
    EXPECT_EQ(table[0].group, 0);
    EXPECT_EQ(table[2].group, 1);
    const PLGridFiles& files = table[2].grids.at(0);
    EXPECT_EQ(files.picture, "pic/puzzle-1-5.png");
    EXPECT_EQ(files.colour, "pic/res-1-5.pbm");
}

TEST_F(PLMapDataTest, AGridMissingAnyOfItsThreeFilesIsNotCatalogued) {
    // Grids 0-1, 0-2 and 0-3 each lose a different file, so a check that skipped one of the three
    // kinds would let a grid through. 0-0 stays whole as the control.
    for (const char* id : {"0-0", "0-1", "0-2", "0-3"}) writeGrid("pic", id);
    std::remove((root_ + "/pic/res-0-1.pbm").c_str());
    std::remove((root_ + "/pic/puzzle-0-2.png").c_str());
    std::remove((root_ + "/pic/pic-0-3.pbm").c_str());
    PLMapData::Table table;
    PLMapData::readFile("pic", table);
    EXPECT_EQ(bitmapsOf(table), (std::vector<std::string>{"0 pic/pic-0-0.pbm"}));
}

TEST_F(PLMapDataTest, FourPartPuzzlesNeedAllFourPiecesAndFollowTheSingles) {
    writeGrid("pic/food", "0-4");
    // Puzzle 2-0 lacks piece 2 and is dropped entirely instead of being listed with three pieces.
    // Puzzle 2-3 is complete and becomes chapter 1, after the single 0-4.
    for (const char* id : {"2-0-0", "2-0-1", "2-0-3", "2-3-0", "2-3-1", "2-3-2", "2-3-3"}) {
        writeGrid("pic/food", id);
    }
    PLMapData::Table table;
    PLMapData::readFile("pic/food", table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].group, PLMapData::kFourPartGroup);
    EXPECT_EQ(bitmapsOf(table),
              (std::vector<std::string>{"0 pic/food/pic-0-4.pbm", "1 pic/food/pic-2-3-0.pbm",
                                        "1 pic/food/pic-2-3-1.pbm", "1 pic/food/pic-2-3-2.pbm",
                                        "1 pic/food/pic-2-3-3.pbm"}));
    EXPECT_EQ(table[1].grids[3].picture, "pic/food/puzzle-2-3-3.png");
    EXPECT_EQ(table[1].grids[3].colour, "pic/food/res-2-3-3.pbm");
}

TEST_F(PLMapDataTest, NumberFiftyIsProbedAndFiftyOneIsNot) {
    // Pins the inclusive upper bound of 50 for both single groups and the four-part group. The 51s
    // are complete grids, so their number is the sole reason they are left out.
    for (const char* id : {"0-50", "0-51", "1-50", "1-51", "2-51-0", "2-51-1", "2-51-2", "2-51-3"}) {
        writeGrid("pic", id);
    }
    for (const char* id : {"2-50-0", "2-50-1", "2-50-2", "2-50-3"}) writeGrid("pic", id);
    PLMapData::Table table;
    PLMapData::readFile("pic", table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].grids[0].bitmap, "pic/pic-0-50.pbm");
    EXPECT_EQ(table[1].grids[0].bitmap, "pic/pic-1-50.pbm");
    EXPECT_EQ(table[2].grids[0].bitmap, "pic/pic-2-50-0.pbm");
}

TEST_F(PLMapDataTest, EmptyDirectoryGivesNoChapters) {
    PLMapData::Table table;
    PLMapData::readFile("pic/symbol", table);
    EXPECT_TRUE(table.empty());
}

TEST_F(PLMapDataTest, LookupsAnswerNothingForWhatDoesNotExist) {
    writeGrid("pic", "0-0");
    for (const char* id : {"2-7-0", "2-7-1", "2-7-2", "2-7-3"}) writeGrid("pic/animal", id);
    // The files are in place before the shared instance is requested, and the expected counts
    // assume a catalogue that reflects this test's files, not those of another test.
    PLMapData* data = PLMapData::sharedInstance();
    // Index 0 is "pic" and index 1 is "pic/animal". Indices without chapters, beyond the
    // directories or negative all count as 0.
    EXPECT_EQ(data->getCount(0), 1);
    EXPECT_EQ(data->getCount(1), 1);
    EXPECT_EQ(data->getCount(2), 0);
    EXPECT_EQ(data->getCount(4), 0);
    EXPECT_EQ(data->getCount(-1), 0);
    EXPECT_EQ(data->getSubCount(0, 0), 1);
    EXPECT_EQ(data->getSubCount(1, 0), 4);
    EXPECT_EQ(data->getSubCount(0, 999), 0);
    EXPECT_EQ(data->getSubCount(7, 0), 0);

    // Chapter 0 here is file number 7: callers pass the position in the catalogue, and the stored
    // paths carry the number from the file name.
    EXPECT_EQ(data->getPngPath(1, 0, 2), "pic/animal/puzzle-2-7-2.png");
    EXPECT_EQ(data->getColorPath(1, 0, 2), "pic/animal/res-2-7-2.pbm");
    EXPECT_EQ(data->getPngPath(0, 1, 0), "");
    EXPECT_EQ(data->getColorPath(5, 0, 0), "");
    EXPECT_EQ(data->getPngPath(1, 0, 4), "");
    EXPECT_EQ(data->getPuzzleSub(0, 0, 1), nullptr);
    EXPECT_EQ(data->getPuzzleSub(0, 0, -1), nullptr);
    ASSERT_NE(data->getPuzzleSub(0, 0, 0), nullptr);
    EXPECT_EQ(data->getPuzzleSub(0, 0, 0)->bitmap, "pic/pic-0-0.pbm");
}

TEST_F(PLMapDataTest, GetMapReadsTheGridOrGivesNone) {
    writeGrid("pic", "0-0");
    writeGrid("pic", "0-1");
    // Replaces a good bitmap with a 20 by 20 one. The three files still exist, so the chapter
    // stays catalogued, and the failure appears when getMap tries to read the grid.
    write("pic/pic-0-1.pbm", "P1\n20 20\n");
    for (const char* id : {"2-0-0", "2-0-1", "2-0-2", "2-0-3"}) writeGrid("pic/symbol", id);
    PLMapData* data = PLMapData::sharedInstance();
    engine::RefPtr<Map> single = data->getMap(0, 0, 0);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->getSize(), Map::kSizeSmall);
    EXPECT_EQ(single->getRGB(0, 0), 0x010203);
    // The piece size comes from the chapter having four grids, which getMap must pass on to
    // Map::create together with the piece index.
    engine::RefPtr<Map> piece = data->getMap(2, 0, 3);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->getSize(), Map::kSizePiece);
    EXPECT_EQ(data->getMap(0, 1, 0), nullptr);
    EXPECT_TRUE(logged("pic/pic-0-1.pbm read error "));
    // The remaining requests name a chapter, a directory and a piece that do not exist, and give
    // null as well.
    EXPECT_EQ(data->getMap(0, 2, 0), nullptr);
    EXPECT_EQ(data->getMap(4, 0, 0), nullptr);
    EXPECT_EQ(data->getMap(2, 0, 4), nullptr);
}

}  // namespace
