// Completion: the balls burst one by one, a dot of each hole's colour grows in its place, and the
// board stops for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/ShaderLayer.h"
#include "engine/anim/AnimationCache.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;
using board_testing::Mark;

// Seconds between one ball's burst and the next, about 0.083. Ball k, counted from 1, bursts at k
// / 12 s.
constexpr float kBurst = 1.0f / 12;

class Completion : public BoardFixture {
protected:
    // Plays the 5 x 5 board up to the last ball but one, then drops that ball.
    void SetUp() override {
        // The fixture's own set-up has to run first, since play and the helpers below rely on it.
        BoardFixture::SetUp();
        play(board_testing::kFirst5x5);
        filled_ = holes(true);
        useTool(MainGame::kCrossTool);
        // Puts a cross into a hole the picture leaves empty, so that a test can see this mark
        // survive the bursts.
        tapHole(holes(false).front());
        useTool(MainGame::kBallTool);
        ballEveryFilledHoleBut({filled_.back()});
        ASSERT_FALSE(data().isSolved);
        // Sounds are cleared and the log capture starts just before the last ball, so the tests
        // count what completion causes and nothing from the play before it.
        forgetSounds();
        log_ = std::make_unique<LogCapture>();
        tapHole(filled_.back());
        ASSERT_TRUE(data().isSolved);
    }
    // Keeps the order in which the dots were added, which lets a test pair dot k with filled_[k].
    std::vector<engine::Node*> dots() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : root()->getChildren())
            if (child->getZOrder() == MainGame::kDotZ) found.push_back(child);
        return found;
    }
    // rfind with position 0 can match at the start of the line and nowhere else, so this is a
    // prefix test.
    size_t linesStartingWith(const std::string& prefix) const {
        return std::count_if(log_->lines.begin(), log_->lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // The explosion depends on the ball colour, which is random access into the four names from 0
    // to 3. A missing animation gives 0, which the burst test reports before it relies on the
    // length.
    float burstLength() const {
        const char* names[] = {"explode1_2", "explode2_2", "explode3_2", "explode4_2"};
        engine::Animation* burst =
            engine::AnimationCache::shared().getAnimation(names[board_->getBallColour()]);
        return burst ? burst->getDuration() : 0;
    }
    // The completion's end: the last dot grows from (total + 4) / 12 s for 0.4 s, then 0.8 s pass.
    float resultTime() const { return kBurst * static_cast<float>(filled_.size() + 4) + 0.4f + 0.8f; }

    // The filled holes row by row, the order in which they burst and in which their dots are
    // created.
    std::vector<Hole> filled_;
    // Held by pointer because the capture has to begin in the middle of SetUp, not when the
    // fixture is constructed.
    std::unique_ptr<LogCapture> log_;
};

TEST_F(Completion, StopsTheBoardAndGrowsOneDotOfTheCellsColourPerFilledHoleRowByRow) {
    EXPECT_TRUE(data().isPaused);
    const std::vector<engine::Node*> grown = dots();
    ASSERT_EQ(grown.size(), filled_.size());
    for (size_t k = 0; k < filled_.size(); ++k) {
        SCOPED_TRACE(k);
        const Hole hole = filled_[k];
        // The colour is packed as red, green, blue from the high byte down, and the casts below
        // keep the low eight bits. For 0x12AB34 the shift by 8 gives 0x12AB, and the cast leaves
        // green 0xAB.
        const int rgb = board_->getMap()->getRGB(hole.first, hole.second);
        auto* dot = dynamic_cast<engine::Sprite*>(grown[k]);
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->getDisplayName(), "pin-ball-0.png");
        EXPECT_EQ(dot->getPosition(), board_->getPin(hole.first, hole.second)->getPosition());
        EXPECT_EQ(dot->getColor(),
                  (engine::Color3B{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)}));
        // 2.4 is the board scale for side 5, so a dot starts at 0.15.
        EXPECT_FLOAT_EQ(dot->getScale(), 2.4f / 16);
    }
    std::vector<std::string> indices;
    for (const std::string& line : log_->lines)
        if (line.rfind("index = ", 0) == 0) indices.push_back(line);
    ASSERT_EQ(indices.size(), filled_.size());
    EXPECT_EQ(indices.front(), "index = 1");
    EXPECT_EQ(indices.back(), "index = " + std::to_string(filled_.size()));
}

TEST_F(Completion, BallsBurstTwelveASecondWithASoundAndVanish) {
    ASSERT_GT(burstLength(), 0) << "the explosion animations are missing";
    EXPECT_FLOAT_EQ(burstLength(), 8.0f / 30);
    engine::Sprite* first = board_->getPin(filled_[0].first, filled_[0].second);
    engine::Sprite* second = board_->getPin(filled_[1].first, filled_[1].second);
    // At 1.5 / 12 s the first ball has burst and the second, due at 2 / 12 s, is still whole.
    step(kBurst * 1.5f);
    EXPECT_EQ(played("broken"), 1);
    EXPECT_EQ(first->getDisplayName().rfind("explode", 0), 0u) << first->getDisplayName();
    EXPECT_EQ(second->getOpacity(), 255);
    step(kBurst);
    EXPECT_EQ(played("broken"), 2);
    // The first explosion began at 1 / 12 s and lasts 8 / 30 s, so it is over at 0.35 s; the clock
    // now stands at about 0.475 s.
    step(burstLength());
    EXPECT_EQ(first->getOpacity(), 0);
    // Adds a full round of bursts to the time already passed, which takes the clock beyond the
    // last explosion for any number of filled holes.
    step(kBurst * static_cast<float>(filled_.size()));
    EXPECT_EQ(played("broken"), static_cast<int>(filled_.size()));
    for (const Hole& hole : filled_) EXPECT_EQ(board_->getPin(hole.first, hole.second)->getOpacity(), 0);
    // Holes the picture leaves empty keep their marks.
    EXPECT_EQ(markAt(holes(false).front()), Mark::Cross);
    EXPECT_EQ(board_->getPin(holes(false).front().first, holes(false).front().second)->getOpacity(), 255);
}

TEST_F(Completion, EachDotGrowsFourBurstsAfterItsBall) {
    engine::Node* second = dots()[1];
    step(kBurst * 5);  // ball 2 burst at 2/12 s; its dot waits until 6/12 s
    EXPECT_FLOAT_EQ(second->getScale(), 2.4f / 16);
    // The clock reaches 6 / 12 + 0.4 = 0.9 s, the end of this dot's growth, where it has gone from
    // 0.15 to 0.6.
    step(kBurst + 0.4f);
    EXPECT_FLOAT_EQ(second->getScale(), 2.4f * 0.25f);
}

TEST_F(Completion, TheLastDotEndsInTheStopThatFinishesTheBoard) {
    // Stops 0.1 s short of the end. With 14 filled holes the end would be at 18 / 12 + 0.4 + 0.8 =
    // 2.7 s.
    step(resultTime() - 0.1f);
    EXPECT_FALSE(data().isFinished);
    EXPECT_FALSE(dynamic_cast<ShaderLayer*>(root())->isShaderEnabled());
    const float time = data().elapsedTime;
    step(0.15f);
    EXPECT_TRUE(data().isFinished);
    EXPECT_TRUE(data().isPaused);
    EXPECT_TRUE(dynamic_cast<ShaderLayer*>(root())->isShaderEnabled());
    EXPECT_EQ(linesStartingWith("create result"), 1u);
    EXPECT_EQ(data().elapsedTime, time);
    // A further second shows that the stop happens once: the result is not created again and the
    // time stays where it was.
    step(1);
    EXPECT_EQ(data().elapsedTime, time);
    EXPECT_EQ(linesStartingWith("create result"), 1u);
}

TEST_F(Completion, TouchesAndThePauseButtonChangeNothingOnceTheBoardIsComplete) {
    // Removes the sound of the ball that completed the board, which would otherwise count as a
    // drop.
    forgetSounds();
    tapHole(filled_[0]);
    EXPECT_EQ(played("drop"), 0);
    // Calls the handler directly, so the refusal has to come from the board and not from a
    // disabled button.
    board_->onPause(nullptr);
    EXPECT_FALSE(board_->getChildByTag(MainGame::kPausePopupTag));
    EXPECT_EQ(played("click"), 0);
    step(resultTime());
    EXPECT_TRUE(data().isFinished);
    EXPECT_TRUE(data().isPaused);
}

// A picture without a filled hole (not among the real puzzles).
class EmptyPicture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        std::filesystem::create_directories(grids_.path + "pic");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement. Nine zeros describe a 3 x 3 picture with nothing filled.
        std::ofstream(grids_.path + "pic/pic-0-0.pbm") << "P1\n3 3\n0 0 0\n0 0 0\n0 0 0\n";
        std::ofstream colours(grids_.path + "pic/res-0-0.pbm");
        colours << "P3\n3 3 255\n";
        // Three colour values for each of the nine cells make 27.
        for (int i = 0; i < 27; ++i) colours << "0 ";
        // The temporary directory is listed ahead of the real assets, which are still needed for
        // the board's pictures.
        engine::FileUtils::shared().setAssetRoots({grids_.path, PEGLOOM_SOURCE_DIR "/assets"});
    }
    // Lives as long as the fixture, because the asset roots refer to its path.
    TemporaryDirectory grids_;
};

TEST_F(EmptyPicture, CompletesOnTheFirstChangeAndStopsWithoutBursting) {
    play(0);
    // A height of 3 confirms that the board loaded the picture written above.
    ASSERT_EQ(board_->getBoardHeight(), 3);
    // Nothing is wrong from the start, yet the board is not complete until a mark changes.
    ASSERT_EQ(board_->getMismatchCount(), 0);
    useTool(MainGame::kCrossTool);
    tapHole({1, 0});
    EXPECT_TRUE(data().isSolved);
    // With no balls to burst and no dots to grow, just the final 0.8 s wait remains: unfinished at
    // 0.7 s, finished at 0.85 s.
    step(0.7f);
    EXPECT_FALSE(data().isFinished);
    step(0.15f);
    EXPECT_TRUE(data().isFinished);
}

}  // namespace
