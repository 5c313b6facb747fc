/*
 * Exercises the progress table, the text dictionaries and the puzzle selection of GameData on the
 * fresh directory and store that ProgressFixture sets up. The table tests load the progress,
 * select a puzzle through the current fields, call setCurrentStatus and then read the statuses
 * back, often as a whole table so that a change to an unrelated chapter fails too. What must
 * outlive the run is checked by ending the store's frame and loading another GameData. The text
 * tests write their dictionaries first, since creating a GameData already reads the English one.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <vector>

#include "progress/PLGameConfig.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using GameDataTest = ProgressFixture;
using Table = std::vector<std::vector<int>>;

// Reads through getStatus, so a comparison covers every pack and chapter, including the entries
// that hold no puzzle.
Table tableOf(const GameData& data) {
    Table table(PLMapData::kPackCount, std::vector<int>(GameData::kChapterCount));
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        for (int chapter = 0; chapter < GameData::kChapterCount; ++chapter)
            table[pack][chapter] = data.getStatus(pack, chapter);
    }
    return table;
}

// The row's first entries as given, then kNoPuzzle.
std::vector<int> row(std::vector<int> first) {
    // resize fills only the entries it adds: eleven given values keep their places and the other
    // 39 of the 50 become kNoPuzzle.
    first.resize(GameData::kChapterCount, GameData::kNoPuzzle);
    return first;
}

// Sets the fields directly instead of going through setPuzzle, so no grid files are needed and
// positions outside the table can be selected too. The piece of a four-part puzzle is not set
// here; it travels in the bit passed to setCurrentStatus.
void playing(GameData& data, int pack, int chapter, int size) {
    data.currentPack = pack;
    data.currentChapter = chapter;
    data.currentSize = size;
}

// ---- progress table ----

TEST_F(GameDataTest, AFreshInstallOpensTheFirstChaptersAndLogsEveryEntryAsRead) {
    GameData* data = GameData::sharedGameData();
    data->loadProgress();
    // The free pack has eleven chapters, of which 0 and 3 to 8 are open. The next two packs open
    // only their first chapter, and the last pack has no puzzle at all.
    EXPECT_EQ(tableOf(*data), (Table{row({1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}),
                                     row({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), row({1, 0, 0}), row({})}));
    // rfind with position 0 matches only at the start of the line, so this counts lines with that
    // prefix. Four packs of 50 chapters must give 200, entries without a puzzle included.
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& line) { return line.rfind("Puzzle i:", 0) == 0; }),
              PLMapData::kPackCount * GameData::kChapterCount);
    // Logged as read, before the launch opens it.
    EXPECT_TRUE(logged("Puzzle i:0, j:3, status:0"));
    // The last entry of the table, where the logged 3 is kNoPuzzle.
    EXPECT_TRUE(logged("Puzzle i:3, j:49, status:3"));
}

TEST_F(GameDataTest, ASinglePuzzleTakesItsValueAndASolveOpensTheNextLockedChapter) {
    struct Case {
        int pack, chapter, size, value;
        int entry, next;  // expected afterwards; next is kNoPuzzle past the table's end
    };
    // The cases run in order on one GameData, each starting from the table the one before left.
    // Chapter 10 is the free pack's last, so the entry after it stays kNoPuzzle instead of
    // opening. Chapter 49 has no entry after it, and takes the value although it held no puzzle.
    // The last case stores kOpen, which is no solve, so chapter 5 stays locked.
    const Case cases[] = {
        {0, 2, Map::kSizeSmall, GameData::kSolved, GameData::kSolved, GameData::kOpen},
        {0, 9, Map::kSizeLarge, GameData::kSolved, GameData::kSolved, GameData::kOpen},
        {0, 10, Map::kSizeLarge, GameData::kSolved, GameData::kSolved, GameData::kNoPuzzle},
        {1, 49, Map::kSizeSmall, GameData::kSolved, GameData::kSolved, GameData::kNoPuzzle},
        {1, 4, Map::kSizeSmall, GameData::kOpen, GameData::kOpen, GameData::kLocked},
    };
    GameData data;
    data.loadProgress();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " chapter " << c.chapter);
        // The expectation is the table before the change with at most two entries replaced, so a
        // write to any other chapter fails the comparison.
        Table expected = tableOf(data);
        expected[c.pack][c.chapter] = c.entry;
        // Chapter 49 would index entry 50, one past the end of the row.
        if (c.chapter + 1 < GameData::kChapterCount) expected[c.pack][c.chapter + 1] = c.next;
        playing(data, c.pack, c.chapter, c.size);
        data.setCurrentStatus(c.value);
        EXPECT_EQ(tableOf(data), expected);
    }
}

TEST_F(GameDataTest, FourPartPiecesAccumulateAndTheLastOneOpensTheNextChapter) {
    GameData data;
    data.loadProgress();
    // With this size the entry gathers one bit per piece instead of taking the given value.
    playing(data, 2, 0, Map::kSizePiece);
    data.setCurrentStatus(GameData::kSolved);  // no piece bit: nothing recorded
    EXPECT_EQ(data.getStatus(2, 0), GameData::kOpen);
    // The first piece replaces the open status, giving 0x10 and not 0x11. Piece 2 then adds 0x40
    // for 0x50, and piece 1 adds 0x20 for 0x70. The pieces come out of order to show that only the
    // set of bits counts, and the next chapter stays locked while one is absent.
    for (auto [piece, entry] : {std::pair{0, 0x10}, {2, 0x50}, {1, 0x70}}) {
        data.setCurrentStatus(GameData::pieceBit(piece));
        EXPECT_EQ(data.getStatus(2, 0), entry) << "piece " << piece;
        EXPECT_EQ(data.getStatus(2, 1), GameData::kLocked) << "piece " << piece;
    }
    // Piece 3 adds 0x80, which completes 0xF0 and opens the next chapter.
    data.setCurrentStatus(GameData::pieceBit(3));
    EXPECT_EQ(data.getStatus(2, 0), 0xF0);
    EXPECT_EQ(data.getStatus(2, 1), GameData::kOpen);
}

TEST_F(GameDataTest, ChaptersOutsideTheTableAreLeftAlone) {
    GameData data;
    data.loadProgress();
    const Table before = tableOf(data);
    // Chapter 50 and pack 4 are the first positions past the end, and the -1 pairs lie just before
    // the start.
    for (auto [pack, chapter] : {std::pair{0, 50}, {0, 60}, {0, -1}, {4, 0}, {-1, 0}}) {
        // Whole solves and piece bits are recorded differently, so both are tried at each
        // position.
        for (int size : {Map::kSizeSmall, Map::kSizePiece}) {
            playing(data, pack, chapter, size);
            data.setCurrentStatus(size == Map::kSizePiece ? GameData::pieceBit(0) : GameData::kSolved);
        }
        // The table comparison below cannot see these positions, so the answer for each is checked
        // here.
        EXPECT_EQ(data.getStatus(pack, chapter), GameData::kNoPuzzle);
    }
    EXPECT_EQ(tableOf(data), before);
}

// A solve in the food pack used to be lost: only the first three rows were written.
TEST_F(GameDataTest, ASolveInEveryPackSurvivesARestart) {
    GameData data;
    data.loadProgress();
    // The last pack has no chapters in this fixture, yet its solve must be stored like the others.
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        playing(data, pack, 1, Map::kSizeSmall);
        data.setCurrentStatus(GameData::kSolved);
    }
    // Saved without a flush of its own: committed with the frame.
    EXPECT_TRUE(store().hasPendingWrites());
    // Reads through a second connection, so the fallback of -1 shows that the solve is not in the
    // file yet.
    EXPECT_EQ(committedInteger("SAVE_PUZZLE_3_1", -1), -1);
    engine::KeyValueStore::endFrame();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack)
        EXPECT_EQ(committedInteger("SAVE_PUZZLE_" + std::to_string(pack) + "_1", -1), GameData::kSolved);

    // A new instance has only the store to read from, so equal tables mean that the opened
    // chapters were saved along with the solves.
    GameData restarted;
    restarted.loadProgress();
    EXPECT_EQ(tableOf(restarted), tableOf(data));
    EXPECT_EQ(restarted.getStatus(3, 1), GameData::kSolved);
}

// The launch used to set chapters 3..8 of the free pack to open whatever they held.
TEST_F(GameDataTest, TheLaunchOpensOnlyLockedChapters) {
    // The values must be in the store before loadProgress reads it. Chapters 6 and 7 get none, so
    // they load as locked and are opened like the stored kLocked of chapter 8.
    const std::pair<int, int> stored[] = {{3, GameData::kSolved},
                                          {4, 0x70},
                                          {5, GameData::kOpen},
                                          {8, GameData::kLocked},
                                          {0, GameData::kSolved}};
    for (auto [chapter, value] : stored)
        store().setInteger("SAVE_PUZZLE_0_" + std::to_string(chapter), value);
    store().setInteger("SAVE_PUZZLE_1_0", GameData::kSolved);
    GameData data;
    data.loadProgress();
    // The solve, the 0x70 of three pieces and the open chapter are kept. Chapter 1 stays locked
    // although chapter 0 is solved: loading opens no follower, only setCurrentStatus does.
    EXPECT_EQ(tableOf(data)[0], row({GameData::kSolved, 0, 0, GameData::kSolved, 0x70, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(data.getStatus(1, 0), GameData::kSolved);
    EXPECT_EQ(data.getStatus(2, 0), GameData::kOpen);
}

// Replaying a puzzle used to set the following chapter to open even when it was solved.
TEST_F(GameDataTest, ReplayingAPuzzleKeepsTheNextChaptersProgress) {
    store().setInteger("SAVE_PUZZLE_0_3", GameData::kSolved);
    // Pieces 0 and 1 are done here, since 0x10 and 0x20 make 0x30.
    store().setInteger("SAVE_PUZZLE_2_2", 0x30);
    GameData data;
    data.loadProgress();
    playing(data, 0, 2, Map::kSizeSmall);
    data.setCurrentStatus(GameData::kSolved);
    EXPECT_EQ(data.getStatus(0, 3), GameData::kSolved);
    playing(data, 2, 1, Map::kSizePiece);
    // The fourth piece completes chapter 1, which is the moment when chapter 2 could lose its 0x30
    // to a plain open status.
    for (int piece = 0; piece < PLMapData::kPieceCount; ++piece)
        data.setCurrentStatus(GameData::pieceBit(piece));
    EXPECT_EQ(data.getStatus(2, 1), 0xF0);
    EXPECT_EQ(data.getStatus(2, 2), 0x30);
}

// Two instances of the game on one data folder each write back only what their solve changed, so
// neither loses the other's: before, each wrote back the whole table it had loaded.
TEST_F(GameDataTest, InstancesSharingAStoreKeepEachOthersSolves) {
    // Both load before either solves, so each table lacks what the other instance records from
    // here on.
    GameData first;
    GameData second;
    first.loadProgress();
    second.loadProgress();
    playing(first, 0, 1, Map::kSizeSmall);
    first.setCurrentStatus(GameData::kSolved);
    playing(second, 0, 9, Map::kSizeSmall);
    second.setCurrentStatus(GameData::kSolved);
    // The second solves the chapter the first's next solve would open, and a piece of the same
    // four-part puzzle the first then finishes.
    playing(second, 1, 1, Map::kSizeSmall);
    second.setCurrentStatus(GameData::kSolved);
    playing(second, 2, 0, Map::kSizePiece);
    second.setCurrentStatus(GameData::pieceBit(0));
    playing(first, 1, 0, Map::kSizeSmall);
    first.setCurrentStatus(GameData::kSolved);
    playing(first, 2, 0, Map::kSizePiece);
    // The first instance adds only 0x20, 0x40 and 0x80, which make 0xE0. The 0x10 comes from the
    // second, so the full 0xF0 needs the stored value merged in.
    for (int piece = 1; piece < PLMapData::kPieceCount; ++piece)
        first.setCurrentStatus(GameData::pieceBit(piece));
    engine::KeyValueStore::endFrame();

    GameData restarted;
    restarted.loadProgress();
    EXPECT_EQ(restarted.getStatus(0, 1), GameData::kSolved);
    EXPECT_EQ(restarted.getStatus(0, 2), GameData::kOpen);
    EXPECT_EQ(restarted.getStatus(0, 9), GameData::kSolved);
    EXPECT_EQ(restarted.getStatus(0, 10), GameData::kOpen);
    EXPECT_EQ(restarted.getStatus(1, 0), GameData::kSolved);
    EXPECT_EQ(restarted.getStatus(1, 1), GameData::kSolved);
    // Opened by the second instance's solve of chapter 1, as the first one only solved chapter 0.
    EXPECT_EQ(restarted.getStatus(1, 2), GameData::kOpen);
    EXPECT_EQ(restarted.getStatus(2, 0), 0xF0);
    // Opens only if the first instance judges completion on the merged bits, because it never
    // recorded piece 0 itself.
    EXPECT_EQ(restarted.getStatus(2, 1), GameData::kOpen);
}

// ---- texts ----

class GameDataTextsTest : public ProgressFixture {
protected:
    // The files have to exist before a test creates its GameData. The number under "level" is
    // there to show that only string values count as texts.
    void SetUp() override {
        ProgressFixture::SetUp();
        writeTexts(
            "text_en.plist",
            {{"greeting", "Hello"}, {"level", 3}, {"title_leaderboard.png", "title_leaderboard_en.png"}});
        writeTexts("text_th.plist", {{"greeting", "Sawasdee"}});
        writeTexts("text_id.plist", {{"greeting", "Halo"}});
    }
};

TEST_F(GameDataTextsTest, TheEnglishTextsAreLoadedAtCreationAndAKeyWithoutTextIsItself) {
    GameData* data = GameData::sharedGameData();
    EXPECT_EQ(data->getStaticText("greeting"), "Hello");
    EXPECT_EQ(data->getStaticText("title_leaderboard.png"), "title_leaderboard_en.png");
    EXPECT_EQ(data->getStaticText("level"), "level");  // not a text
    EXPECT_EQ(data->getStaticText("text_bestrecord.png"), "text_bestrecord.png");
}

TEST_F(GameDataTextsTest, EachLanguageReplacesTheTextsWithItsOwnFile) {
    const std::pair<int, const char*> cases[] = {{PLGameConfig::kThai, "Sawasdee"},
                                                 {PLGameConfig::kEnglish, "Hello"},
                                                 {PLGameConfig::kIndonesian, "Halo"},
                                                 {PLGameConfig::kMalay, "Hello"},
                                                 {0, "Hello"},
                                                 {99, "Hello"}};
    GameData data;
    for (auto [language, greeting] : cases) {
        // Starting from Thai makes each later case replace something: a call that did nothing
        // would leave "Sawasdee" instead of "Hello". Languages without a file of their own end up
        // with the English texts.
        data.setLanguage(PLGameConfig::kThai);
        data.setLanguage(language);
        EXPECT_EQ(data.getStaticText("greeting"), greeting) << "language " << language;
    }
    data.setLanguage(PLGameConfig::kThai);
    // The Thai file lacks this key, and the English value must not show through: a language
    // replaces the dictionary and is not merged into it.
    EXPECT_EQ(data.getStaticText("title_leaderboard.png"), "title_leaderboard.png");
}

TEST_F(GameDataTextsTest, TheTextScaleIsTheDictionarysWhenItIsAPlainNumberInRange) {
    // Both 0.5 and 2 are accepted, while 2.5, 0 and -1 fall back to 1. Trailing characters spoil a
    // number, so "1.2x" gives 1 and not 1.2, and "nan" is refused as well.
    const std::pair<const char*, float> cases[] = {{"1.2", 1.2f}, {"1", 1}, {"2", 2},  {"0.5", 0.5f},
                                                   {"2.5", 1},    {"0", 1}, {"-1", 1}, {"abc", 1},
                                                   {"1.2x", 1},   {"", 1},  {"nan", 1}};
    for (auto [text, scale] : cases) {
        writeTexts("text_th.plist", {{"text_scale", text}});
        GameData data;
        data.setLanguage(PLGameConfig::kThai);
        EXPECT_FLOAT_EQ(data.getTextScale(), scale) << text;
    }
    GameData english;
    EXPECT_FLOAT_EQ(english.getTextScale(), 1) << "no text_scale at all";
}

TEST_F(GameDataTextsTest, AMissingTextFileAnswersEveryKeyWithItself) {
    // Only the Indonesian file goes; the English one is still there, but its "Hello" must not be
    // used as a substitute.
    std::filesystem::remove(root_ + "/text_id.plist");
    GameData data;
    data.setLanguage(PLGameConfig::kIndonesian);
    EXPECT_EQ(data.getStaticText("greeting"), "greeting");
}

// ---- current puzzle ----

TEST_F(GameDataTest, SetPuzzleTakesTheGridsSizeClassAndIgnoresGridsItCannotRead) {
    writeGrid("pic", "0-0");
    // The eight-cell row written by hand puts chapter 1 in the large class, while the grid from
    // writeGrid for chapter 0 counts as small.
    write("pic/pic-0-1.pbm", "P1\n8 1\n1 1 1 1 1 1 1 1\n");
    write("pic/puzzle-0-1.png", "png");
    write("pic/res-0-1.pbm", "P3\n8 1 255\n");
    writeGrid("pic", "0-2");
    // Overwrites just the bitmap of a complete set, so the failure comes from its content and not
    // from an absent file.
    write("pic/pic-0-2.pbm", "not a bitmap");
    for (const char* id : {"2-0-0", "2-0-1", "2-0-2", "2-0-3"}) writeGrid("pic/animal", id);

    struct Case {
        int pack, chapter, sub;
        bool found;
        int size;
    };
    // Of the failing cases, chapter 2 has the broken bitmap, chapter 3 has no files, piece 4
    // follows the last of four and pack 4 does not exist. Their size is not looked at.
    const Case cases[] = {
        {0, 0, 0, true, Map::kSizeSmall},
        {0, 1, 0, true, Map::kSizeLarge},
        {1, 0, 2, true, Map::kSizePiece},
        // What fails must leave the last puzzle (1, 0, 2) in place.
        {0, 2, 0, false, 0},
        {0, 3, 0, false, 0},
        {1, 0, 4, false, 0},
        {4, 0, 0, false, 0},
    };
    GameData data;
    auto current = [&data] {
        return std::vector<int>{data.currentPack, data.currentChapter, data.currentSubChapter,
                                data.currentSize};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pack << " " << c.chapter << " " << c.sub);
        // Taken before setPuzzle runs, so a failing case is compared with the state that the
        // previous case left.
        const std::vector<int> expected =
            c.found ? std::vector<int>{c.pack, c.chapter, c.sub, c.size} : current();
        data.setPuzzle(c.pack, c.chapter, c.sub);
        EXPECT_EQ(current(), expected);
    }
}

}  // namespace
