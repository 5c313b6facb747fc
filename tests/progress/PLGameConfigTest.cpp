/*
 * Checks the static accessors of PLGameConfig against the key-value store beneath them. Tests
 * change a setting through PLGameConfig, then read it back both through its getters and under the
 * literal key, so a renamed key fails even when setter and getter still agree. Pending writes and
 * the commit count tell whether a change was flushed, left for the end of the frame or refused.
 * Unlocking also depends on the grid files present, which writeCatalogue supplies.
 */
#include "progress/PLGameConfig.h"

#include <functional>

#include "tests/progress/ProgressFixture.h"

namespace {

class PLGameConfigTest : public ProgressFixture {
protected:
    // Pack 0 has chapters 0 and 1; the other packs have none.
    void writeCatalogue() {
        writeGrid("pic", "0-0");
        writeGrid("pic", "0-1");
    }
};

// No grids are written here, so these answers are defaults for absent keys: chapter 0 counts as
// unlocked even in a pack without chapters, and a record of 0 means none.
TEST_F(PLGameConfigTest, AFreshInstallHasOnlyTheFirstChapterOfEveryPackUnlocked) {
    for (int pack = 0; pack < 4; ++pack) {
        SCOPED_TRACE(pack);
        EXPECT_TRUE(PLGameConfig::isPuzzleUnlock(pack, 0));
        EXPECT_FALSE(PLGameConfig::isPuzzleUnlock(pack, 1));
        EXPECT_FALSE(PLGameConfig::isPuzzlePass(pack, 0));
        EXPECT_FALSE(PLGameConfig::isSubChapterPass(pack, 0, 0));
        EXPECT_FALSE(PLGameConfig::isAllSubChaterPass(pack, 0));
        EXPECT_EQ(PLGameConfig::getRecord(pack, 0, 0), 0);
    }
    EXPECT_EQ(PLGameConfig::getLanguageTag(), PLGameConfig::kEnglish);
    EXPECT_EQ(PLGameConfig::getPlayerName(), "");
    EXPECT_FALSE(PLGameConfig::containsPlayerName());
    EXPECT_FALSE(PLGameConfig::isRegisterLB());
}

TEST_F(PLGameConfigTest, EachChangeIsStoredUnderItsKeyAndFlushedUnlessItIsTheLeaderboardFlag) {
    writeCatalogue();
    engine::KeyValueStore& kv = store();
    struct Row {
        const char* name;
        // Held as a function so that the change happens inside the loop, after the previous row
        // has been committed, and not while the array is built.
        std::function<void()> change;
        std::function<bool()> stored;    // the value under the literal key
        std::function<bool()> readBack;  // through PLGameConfig
        bool flushed;
    };
    // Only the unlock row needs its chapter to exist. The passed, piece and record rows use
    // chapters that the catalogue lacks and are stored all the same.
    const Row rows[] = {
        {"unlock", [] { PLGameConfig::setPuzzleUnlock(0, 1, true); },
         [&] { return kv.getBool("UnlockKey_atLevel_0_chapter_1"); },
         [] { return PLGameConfig::isPuzzleUnlock(0, 1); }, true},
        {"passed", [] { PLGameConfig::setPuzzlePassed(2, 7, true); },
         [&] { return kv.getBool("PassedKey_atLevel_2_chapter_7"); },
         [] { return PLGameConfig::isPuzzlePass(2, 7); }, true},
        {"piece", [] { PLGameConfig::setSubChapterPassed(1, 3, 2, true); },
         [&] { return kv.getBool("SubChapterPassedKey_atLevel_1_chap_3_sub_2"); },
         [] { return PLGameConfig::isSubChapterPass(1, 3, 2); }, true},
        {"record", [] { PLGameConfig::setRecordOnce(3, 4, 1, 42); },
         [&] { return kv.getInteger("Record_atLevel_3_chap_4_sub_1") == 42; },
         [] { return PLGameConfig::getRecord(3, 4, 1) == 42; }, true},
        {"language", [] { PLGameConfig::setLanguage(PLGameConfig::kThai); },
         [&] { return kv.getInteger("LanguageKey") == PLGameConfig::kThai; },
         [] { return PLGameConfig::getLanguageTag() == PLGameConfig::kThai; }, true},
        {"player", [] { PLGameConfig::setPlayerName("Nok"); },
         [&] { return kv.getString("PlayersNameKey") == "Nok"; },
         [] { return PLGameConfig::getPlayerName() == "Nok" && PLGameConfig::containsPlayerName(); }, true},
        {"leaderboard", [] { PLGameConfig::setRegisterLB(true); },
         [&] { return kv.getBool("RegisterLeaderBoardKey"); }, [] { return PLGameConfig::isRegisterLB(); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_TRUE(row.stored());
        EXPECT_TRUE(row.readBack());
        // The setter must already have committed for the flushed rows, while the leaderboard flag
        // is still waiting at this point.
        EXPECT_EQ(kv.hasPendingWrites(), !row.flushed);
        // Commits whatever is left, so that one row's pending write cannot be counted against the
        // next.
        engine::KeyValueStore::endFrame();
    }
}

TEST_F(PLGameConfigTest, UnlockingAChapterTheCatalogueDoesNotHaveWritesNothing) {
    writeCatalogue();
    // Locking an existing chapter proves that the setter works with this catalogue, and that a
    // stored false wins over the default of chapter 0.
    PLGameConfig::setPuzzleUnlock(0, 0, false);
    EXPECT_FALSE(PLGameConfig::isPuzzleUnlock(0, 0));
    const unsigned commits = store().commitCount();
    PLGameConfig::setPuzzleUnlock(0, 2, true);   // one past the last chapter
    PLGameConfig::setPuzzleUnlock(3, 0, false);  // a pack without chapters
    PLGameConfig::setPuzzleUnlock(4, 0, false);  // no such pack
    EXPECT_FALSE(PLGameConfig::isPuzzleUnlock(0, 2));
    // Still the default, since the refused call stored no false.
    EXPECT_TRUE(PLGameConfig::isPuzzleUnlock(3, 0));
    // Both checks are needed: a flushed write would raise the commit count, and an unflushed one
    // would be pending.
    EXPECT_FALSE(store().hasPendingWrites());
    EXPECT_EQ(store().commitCount(), commits);
}

TEST_F(PLGameConfigTest, OnlyTheFirstPositiveRecordIsKept) {
    struct Case {
        std::vector<int> offered;
        int kept;
    };
    // Zeros are passed over until a positive time arrives. In the third case both zeros are
    // skipped, 12 is kept and 5 is refused although it is lower. Each case uses a chapter of its
    // own, so no record carries over.
    const Case cases[] = {{{95, 60}, 95}, {{0, 60}, 60}, {{0, 0, 12, 5}, 12}, {{30}, 30}};
    int chapter = 0;
    for (const Case& c : cases) {
        for (int seconds : c.offered) PLGameConfig::setRecordOnce(1, chapter, 0, seconds);
        EXPECT_EQ(PLGameConfig::getRecord(1, chapter, 0), c.kept) << "chapter " << chapter;
        ++chapter;
    }
    // A refused offer writes nothing at all.
    const unsigned commits = store().commitCount();
    // Chapter 0 already holds 95 from the first case, so even a better time is refused.
    PLGameConfig::setRecordOnce(1, 0, 0, 10);
    EXPECT_EQ(store().commitCount(), commits);
    EXPECT_FALSE(store().hasPendingWrites());
}

TEST_F(PLGameConfigTest, TheBestTimeIsTheLowestOfferedAndFallsBackOnTheFirstTime) {
    struct Case {
        int record;  // stored by an earlier version, 0 for none
        std::vector<int> offered;
        int best;
    };
    // A zero is a valid best time, unlike a record, so 12 does not replace it. With a record of
    // 50, an offer of 70 still answers 50 and an offer of 30 answers 30.
    const Case cases[] = {
        {0, {}, 0}, {0, {95, 60, 70}, 60}, {0, {0, 12}, 0}, {50, {}, 50}, {50, {70}, 50}, {50, {30}, 30},
    };
    int chapter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(chapter);
        // Written straight to the store under piece 1, the same piece that the best times below
        // use. Without a record the key stays absent.
        if (c.record)
            store().setInteger("Record_atLevel_2_chap_" + std::to_string(chapter) + "_sub_1", c.record);
        for (int seconds : c.offered) PLGameConfig::setBestTime(2, chapter, 1, seconds);
        EXPECT_EQ(PLGameConfig::getBestTime(2, chapter, 1), c.best);
        ++chapter;
    }
    // A negative piece is stored under piece 0, as it is for records.
    PLGameConfig::setBestTime(2, 9, -1, 33);
    EXPECT_EQ(store().getInteger("Best_atLevel_2_chap_9_sub_0"), 33);
}

TEST_F(PLGameConfigTest, ANegativePieceRecordsUnderPieceZero) {
    PLGameConfig::setRecordOnce(0, 4, -1, 30);
    EXPECT_EQ(store().getInteger("Record_atLevel_0_chap_4_sub_0"), 30);
    // The fallback of -5 comes back only if nothing was stored under the unadjusted piece number.
    EXPECT_EQ(store().getInteger("Record_atLevel_0_chap_4_sub_-1", -5), -5);
    EXPECT_EQ(PLGameConfig::getRecord(0, 4, -1), 30);
    EXPECT_EQ(PLGameConfig::getRecord(0, 4, 0), 30);
}

TEST_F(PLGameConfigTest, SetSubChapterPassedAnswersWhetherAllFourPiecesAreNowPassed) {
    // Piece 2 is left for last, so the answer has to come from all four flags and not from the
    // highest piece number.
    for (int piece : {0, 1, 3}) EXPECT_FALSE(PLGameConfig::setSubChapterPassed(0, 5, piece, true)) << piece;
    EXPECT_FALSE(PLGameConfig::isAllSubChaterPass(0, 5));
    EXPECT_TRUE(PLGameConfig::setSubChapterPassed(0, 5, 2, true));
    EXPECT_TRUE(PLGameConfig::isAllSubChaterPass(0, 5));
    EXPECT_FALSE(PLGameConfig::isAllSubChaterPass(0, 6));
    EXPECT_FALSE(PLGameConfig::isAllSubChaterPass(1, 5));
    // Clearing one piece makes the set incomplete again, and the answer follows the new state.
    EXPECT_FALSE(PLGameConfig::setSubChapterPassed(0, 5, 1, false));
}

TEST_F(PLGameConfigTest, AnEmptyPlayerNameCountsAsNone) {
    // A real name goes in first, so the empty one has to replace it and not merely find the key
    // absent.
    PLGameConfig::setPlayerName("Nok");
    PLGameConfig::setPlayerName("");
    EXPECT_FALSE(PLGameConfig::containsPlayerName());
}

}  // namespace
