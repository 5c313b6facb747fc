/*
 * Holds the shipped puzzle assets to the rules the game relies on, reading them through PLMapData
 * and the game's own parser. One pair of tests walks the flat list built by shippedGrids(),
 * checking solvability, colours, pictures and dimensions grid by grid. The other pair walks packs
 * and chapters directly, because chapter order and duplicates within a pack matter there. Grid
 * names go into most failure messages, so a bad asset can be found from the test output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "puzzle/PLMapData.h"
#include "tools/puzzle/PuzzleChecker.h"

namespace {

// Points the shared file lookup at the source tree's assets and discards log output while a test
// runs.
class ShippedPuzzles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({std::string(PEGLOOM_SOURCE_DIR) + "/assets"});
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        // Drains the shared pool after each test, so objects left to it do not pile up over the
        // walk of the whole catalogue.
        engine::ReleasePool::shared().drain();
        engine::setLogSink(nullptr);
    }
};

// Width of a PNG from its header; 0 when the bytes are not a PNG.
uint32_t pngWidth(const std::vector<unsigned char>& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and its width and
    // height. Checking the size first keeps the reads below in range.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return 0;
    // The width is big-endian at bytes 16 to 19: 0, 0, 1, 224 gives 256 + 224 = 480. Widening each
    // byte before its shift keeps a high first byte from overflowing a signed int.
    return uint32_t{bytes[16]} << 24 | uint32_t{bytes[17]} << 16 | uint32_t{bytes[18]} << 8 | bytes[19];
}

// One catalogue entry with what the tests need: the bitmap path to name it in failures, the
// picture path, and the parsed map.
struct ShippedGrid {
    std::string bitmap;
    std::string picture;
    bool piece;               // one of the four grids of a four-part chapter
    engine::RefPtr<Map> map;  // none when the game cannot read it
};

// Every catalogued grid of every pack, read with the game's parser.
std::vector<ShippedGrid> shippedGrids() {
    PLMapData* data = PLMapData::sharedInstance();
    std::vector<ShippedGrid> grids;
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        for (int chapter = 0; chapter < data->getCount(pack); ++chapter) {
            const int subCount = data->getSubCount(pack, chapter);
            for (int sub = 0; sub < subCount; ++sub) {
                // A chapter's sub count decides the piece flag, so all grids of one chapter get
                // the same value.
                grids.push_back({data->getPuzzleSub(pack, chapter, sub)->bitmap,
                                 data->getPngPath(pack, chapter, sub), subCount == PLMapData::kPieceCount,
                                 data->getMap(pack, chapter, sub)});
            }
        }
    }
    return grids;
}

TEST_F(ShippedPuzzles, EveryGridHasExactlyOneSolutionThatLineLogicFinds) {
    const std::vector<ShippedGrid> grids = shippedGrids();
    // Without this an empty catalogue would pass, since the loop would check nothing.
    ASSERT_FALSE(grids.empty());
    for (const ShippedGrid& grid : grids) {
        const std::string& name = grid.bitmap;
        // Stops the test before the null map would be dereferenced below.
        ASSERT_TRUE(grid.map) << name;
        PuzzleChecker::Report report = PuzzleChecker::check(*grid.map);
        EXPECT_LE(report.width, 12) << name;
        EXPECT_LE(report.height, 12) << name;
        EXPECT_GE(report.filled, 1) << name;
        EXPECT_EQ(report.result.solutions, 1) << name;
        EXPECT_TRUE(report.result.lineSolvable) << name;
        EXPECT_EQ(report.uncoloured, 0) << name;

        std::vector<unsigned char> picture;
        ASSERT_TRUE(engine::FileUtils::shared().readFile(grid.picture, picture)) << name;
        // A file that is not a PNG gives width 0 and so fails here too.
        EXPECT_GE(pngWidth(picture), 240u) << name;
    }
}

// The board has a hole spacing only for grids 3, 5, 8 and 12 high; any other height is drawn at
// the 12-hole spacing in the board's corner.
TEST_F(ShippedPuzzles, EverySingleIsASquareTheBoardSpansAndEveryPieceIsTwelveSquare) {
    static const std::set<int> kSingleSides = {3, 5, 8, 12};
    for (const ShippedGrid& grid : shippedGrids()) {
        ASSERT_TRUE(grid.map) << grid.bitmap;
        const int height = grid.map->getHeight();
        EXPECT_EQ(grid.map->getWidth(), height) << grid.bitmap;
        if (grid.piece) {
            // With width equal to height checked above, this makes each piece 12 by 12.
            EXPECT_EQ(height, 12) << grid.bitmap;
        } else {
            EXPECT_EQ(kSingleSides.count(height), 1u) << grid.bitmap << ": " << height << " high";
        }
    }
}

// The selection screen shows nine chapters a page; every pack fills three pages.
TEST_F(ShippedPuzzles, EveryPackFillsThreePagesRisingInSizeWithFourPartChaptersLast) {
    PLMapData* data = PLMapData::sharedInstance();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        const int count = data->getCount(pack);
        // Three pages of nine chapters make 27; more are allowed.
        EXPECT_GE(count, 27) << "pack " << pack;
        int fourPart = 0;
        // Starts at 0, so the first single chapter passes the width comparison whatever its size.
        int lastWidth = 0;
        for (int chapter = 0; chapter < count; ++chapter) {
            engine::RefPtr<Map> map = data->getMap(pack, chapter, 0);
            ASSERT_TRUE(map);
            if (chapter == 0) {
                EXPECT_LE(map->getWidth(), 5) << "pack " << pack;
            }
            if (data->getSubCount(pack, chapter) == PLMapData::kPieceCount) {
                ++fourPart;
                EXPECT_EQ(map->getSize(), Map::kSizePiece);
                // Four-part chapters skip the checks on single ones and leave lastWidth alone;
                // only their count goes on.
                continue;
            }
            // Once a four-part chapter has been counted, any later single chapter fails.
            EXPECT_EQ(fourPart, 0) << "pack " << pack << ": single chapter " << chapter
                                   << " after a four-part one";
            // Equal neighbours are fine: widths 3, 5, 5, 8 pass, while 3, 8, 5 fails at the last.
            EXPECT_GE(map->getWidth(), lastWidth) << "pack " << pack << " chapter " << chapter;
            lastWidth = map->getWidth();
        }
        EXPECT_GE(fourPart, pack == 0 ? 2 : 3) << "pack " << pack;
    }
}

// Two grids with the same holes are the same puzzle whatever their colours (a copied source, or
// two quarters of a picture that are both one flat block).
TEST_F(ShippedPuzzles, NoTwoGridsOfAPackAreTheSamePuzzle) {
    PLMapData* data = PLMapData::sharedInstance();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        // The key needs the width beside the flattened holes: a full 2 by 3 grid and a full 3 by 2
        // grid both flatten to six filled holes. The height follows from the list's length. The
        // map is new for each pack, so a puzzle shared by two packs is not reported.
        std::map<std::pair<int, std::vector<bool>>, std::string> seen;
        for (int chapter = 0; chapter < data->getCount(pack); ++chapter) {
            for (int sub = 0; sub < data->getSubCount(pack, chapter); ++sub) {
                engine::RefPtr<Map> map = data->getMap(pack, chapter, sub);
                ASSERT_TRUE(map);
                std::vector<bool> holes;
                for (int y = 0; y < map->getHeight(); ++y) {
                    for (int x = 0; x < map->getWidth(); ++x) holes.push_back(map->isOccupyAt(x, y));
                }
                const std::string name = data->getPuzzleSub(pack, chapter, sub)->bitmap;
                // When the key is already there, emplace keeps the old entry, so found->second
                // names the earlier grid of the pair.
                auto [found, added] = seen.emplace(std::make_pair(map->getWidth(), std::move(holes)), name);
                EXPECT_TRUE(added) << name << " is the same puzzle as " << found->second;
            }
        }
    }
}

}  // namespace
