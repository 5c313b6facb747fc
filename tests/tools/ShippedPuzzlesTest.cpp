#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "puzzle/PLMapData.h"
#include "tools/puzzle/PuzzleChecker.h"

namespace {

class ShippedPuzzles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({std::string(PEGLOOM_SOURCE_DIR) + "/assets"});
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        engine::ReleasePool::shared().drain();
        engine::setLogSink(nullptr);
    }
};

// Width of a PNG from its header; 0 when the bytes are not a PNG.
uint32_t pngWidth(const std::vector<unsigned char>& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return 0;
    return uint32_t{bytes[16]} << 24 | uint32_t{bytes[17]} << 16 | uint32_t{bytes[18]} << 8 | bytes[19];
}

TEST_F(ShippedPuzzles, EveryGridHasExactlyOneSolutionThatLineLogicFinds) {
    PLMapData* data = PLMapData::sharedInstance();
    int grids = 0;
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        for (int chapter = 0; chapter < data->getCount(pack); ++chapter) {
            for (int sub = 0; sub < data->getSubCount(pack, chapter); ++sub) {
                const std::string name = data->getPuzzleSub(pack, chapter, sub)->bitmap;
                engine::RefPtr<Map> map = data->getMap(pack, chapter, sub);
                ASSERT_TRUE(map) << name;
                PuzzleChecker::Report report = PuzzleChecker::check(*map);
                EXPECT_LE(report.width, 12) << name;
                EXPECT_LE(report.height, 12) << name;
                EXPECT_GE(report.filled, 1) << name;
                EXPECT_EQ(report.result.solutions, 1) << name;
                EXPECT_TRUE(report.result.lineSolvable) << name;
                EXPECT_EQ(report.uncoloured, 0) << name;

                std::vector<unsigned char> picture;
                ASSERT_TRUE(
                    engine::FileUtils::shared().readFile(data->getPngPath(pack, chapter, sub), picture));
                EXPECT_GE(pngWidth(picture), 240u) << name;
                ++grids;
            }
        }
    }
    EXPECT_GT(grids, 0);
}

TEST_F(ShippedPuzzles, EveryPackFillsTwoPagesRisingInSizeWithFourPartChaptersLast) {
    PLMapData* data = PLMapData::sharedInstance();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        const int count = data->getCount(pack);
        EXPECT_GE(count, 18) << "pack " << pack;
        int fourPart = 0;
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
                continue;
            }
            EXPECT_EQ(fourPart, 0) << "pack " << pack << ": single chapter " << chapter
                                   << " after a four-part one";
            EXPECT_GE(map->getWidth(), lastWidth) << "pack " << pack << " chapter " << chapter;
            lastWidth = map->getWidth();
        }
        if (pack > 0) {
            EXPECT_GE(fourPart, 2) << "pack " << pack;
        }
    }
}

}  // namespace
