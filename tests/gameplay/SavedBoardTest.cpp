// The unsolved board kept in the store: its text, what comes back when the puzzle opens again,
// and what starts afresh (retry, a solve, a board that no longer fits its puzzle).
#include <gtest/gtest.h>

#include <string>

#include "engine/io/KeyValueStore.h"
#include "gameplay/PauseLayer.h"
#include "progress/SavedBoard.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;
using board_testing::Mark;

class KeptBoard : public BoardFixture {
protected:
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    std::string kept(int chapter) { return store().getString(SavedBoard::keyFor(0, chapter, 0)); }
    // Another screen replaces the board, as the back key's main menu would.
    void leave() {
        director().replaceScene(engine::Scene::create());
        step();
        board_ = nullptr;
    }
};

TEST_F(KeptBoard, TheTextRoundTripsAndRefusesWhatIsNotThisPuzzlesBoard) {
    Map* plus = PLMapData::sharedInstance()->getMap(0, board_testing::kPlus3x3, 0);
    Map* other = PLMapData::sharedInstance()->getMap(0, board_testing::kFirst5x5, 0);
    ASSERT_TRUE(plus && other);
    SavedBoard board;
    board.width = 3;
    board.height = 3;
    board.elapsedTime = 12.345f;
    board.marks = {HoleMark::Ball,  HoleMark::Empty, HoleMark::Cross, HoleMark::Empty, HoleMark::Ball,
                   HoleMark::Empty, HoleMark::Empty, HoleMark::Empty, HoleMark::Cross};
    const std::string text = board.encode(SavedBoard::pictureOf(*plus));
    EXPECT_EQ(text.substr(0, 6), "1;3;3;");
    EXPECT_EQ(text.substr(text.size() - 16), ";12345;o.x.o...x");

    SavedBoard read;
    ASSERT_TRUE(read.decode(text, *plus));
    EXPECT_EQ(read.marks, board.marks);
    EXPECT_FLOAT_EQ(read.elapsedTime, 12.345f);
    EXPECT_FALSE(read.decode(text, *other)) << "another size";

    const std::string picture = text.substr(6, 8);
    const std::string refused[] = {
        "",
        "2;3;3;" + picture + ";0;.........",   // another version
        "1;3;3;00000000;0;.........",          // another picture of the same size
        "1;3;3;" + picture + ";0;........",    // a hole short
        "1;3;3;" + picture + ";0;........y",   // not a mark
        "1;3;3;" + picture + ";-5;.........",  // a time before the start
        "1;3;3;" + picture + ";99999999999999;.........",
        "1;3;3;" + picture + ";0;.........;",
        "1;3;3;" + picture + ";0x1;.........",
        "1;+3;3;" + picture + ";0;.........",
        std::string(300, '.'),
    };
    for (const std::string& bad : refused) EXPECT_FALSE(read.decode(bad, *plus)) << bad;
}

TEST_F(KeptBoard, ABoardLeftComesBackWithItsMarksAndTimeAndAnEmptyHistory) {
    play(board_testing::kFirst5x5);
    EXPECT_EQ(kept(board_testing::kFirst5x5), "") << "nothing happened yet";
    tapHole({0, 0});
    useTool(MainGame::kCrossTool);
    tapHole({4, 4});
    // Each change is in the store at once, so a kill loses at most the frame's change.
    EXPECT_NE(kept(board_testing::kFirst5x5), "");
    step(2);
    const float played = data().elapsedTime;
    leave();

    open(board_testing::kFirst5x5);
    EXPECT_EQ(markAt({0, 0}), Mark::Ball);
    EXPECT_EQ(markAt({4, 4}), Mark::Cross);
    EXPECT_EQ(markAt({1, 0}), Mark::Empty);
    EXPECT_NEAR(data().elapsedTime, played, 1.5f * kDt) << "the time up to the frame it was left in";
    EXPECT_EQ(board_->getHistory().undoCount(), 0u);
    const int filled = static_cast<int>(holes(true).size());
    EXPECT_EQ(board_->getMismatchCount(), filled - (this->filled({0, 0}) ? 1 : -1));
    // The kept ball pops in at its own size.
    step(2);
    EXPECT_FLOAT_EQ(board_->getPin(0, 0)->getScale(), board_->getBoardScale() * 0.25f);
}

TEST_F(KeptBoard, RetryAndASolveStartAfresh) {
    play(board_testing::kFirst5x5);
    tapHole({2, 2});
    ASSERT_NE(kept(board_testing::kFirst5x5), "");
    board_->onPause(nullptr);
    auto* pause = dynamic_cast<PauseLayer*>(board_->getChildByTag(MainGame::kPausePopupTag));
    ASSERT_TRUE(pause);
    pause->onRetry(nullptr);
    step(1);
    EXPECT_EQ(kept(board_testing::kFirst5x5), "");

    play(board_testing::kPlus3x3);
    tapHole({0, 0});
    ASSERT_NE(kept(board_testing::kPlus3x3), "");
    tapHole({0, 0});
    ballEveryFilledHoleBut({});
    ASSERT_TRUE(data().isSolved);
    EXPECT_EQ(kept(board_testing::kPlus3x3), "");
    leave();
    EXPECT_EQ(kept(board_testing::kPlus3x3), "") << "a solved board is not kept when it is left";
}

TEST_F(KeptBoard, ABoardThatNoLongerFitsItsPuzzleIsDroppedWithOneLogLine) {
    store().setString(SavedBoard::keyFor(0, board_testing::kFirst5x5, 0), "1;3;3;00000000;1000;o........");
    LogCapture log;
    open(board_testing::kFirst5x5);
    EXPECT_EQ(markAt({0, 0}), Mark::Empty);
    EXPECT_EQ(data().elapsedTime, 0);
    EXPECT_EQ(kept(board_testing::kFirst5x5), "");
    int lines = 0;
    for (const std::string& line : log.lines) lines += line.find("does not fit") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
