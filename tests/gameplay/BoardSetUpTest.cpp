// The board's construction: furniture, holes and clues, the intro and countdown, the tools and
// the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "effects/ShaderLayer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"
#include "menus/RadioMenu.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/FrameNames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInScene.h"

namespace {

using testing_support::frameOf;

using board_testing::BoardFixture;
using engine::Vec2;

// The fixture's screen: 1638 x 1024.
constexpr float kCx = 819;
// Half the 1024 screen height, as kCx is half of the 1638 width. Expected positions are offsets
// from this centre, so a different fixture screen means changing all three constants together.
constexpr float kCy = 512;
constexpr float kH = 1024;

// Looks at direct children only and keeps the order of getChildren, which the tests rely on when
// they index the result. An empty result means that nothing stands at that z.
std::vector<engine::Node*> childrenAtZ(engine::Node* parent, int z) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren())
        if (child->getZOrder() == z) found.push_back(child);
    return found;
}

// Tests that check starting values use build; tests that need time to pass or taps to land use the
// fixture's open and step.
class BoardSetUp : public BoardFixture {
protected:
    // A board built but not entered: nothing has moved yet.
    MainGame* build(int chapter) {
        // The puzzle is chosen before create because the tests read the finished grid straight
        // after build, with no later call that could name a chapter.
        GameData::sharedGameData()->setPuzzle(0, chapter, 0);
        // Assigning a new board drops this reference to the previous one, so node pointers from an
        // earlier build must not be used after this line.
        built_ = MainGame::create();
        board_ = built_.get();
        return board_;
    }
    // Holds the reference that keeps the built board alive; board_ is set from it as a plain
    // pointer.
    engine::RefPtr<MainGame> built_;
};

// Checks the state before the intro: title and number box start at the top edge (y 1024), the
// bottom panel 275 below the screen, and the pin board and tools at scale 0. The intro test checks
// where they end up.
TEST_F(BoardSetUp, FurnitureFollowsTheLayoutTable) {
    build(board_testing::kFirst5x5);
    auto* shader = dynamic_cast<ShaderLayer*>(root());
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->getZOrder(), MainGame::kRootZ);
    EXPECT_EQ(shader->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(shader->isShaderEnabled());

    engine::Node* pauseMenu = root()->getChildByTag(MainGame::kPauseMenuTag);
    engine::Node* tools = root()->getChildByTag(MainGame::kToolMenuTag);
    ASSERT_TRUE(pauseMenu && tools);
    // Positions are relative to the parent in each row, and an empty frame marks a node whose
    // picture is not checked. The pause item, for instance, has its right edge at x 1638, the edge
    // of the screen.
    const struct {
        engine::Node* parent;
        int tag;
        const char* frame;
        Vec2 anchor, position;
        float scale;
        int z;
    } rows[] = {
        {root(), MainGame::kTitleTag, "puzzle_text.png", {0, 0}, {10, kH}, 1, 0},
        {root(), MainGame::kNumberBoxTag, "box_level.png", {0, 0}, {10 + 250, kH}, 1, 0},
        {root(), MainGame::kPauseMenuTag, "", {0.5f, 0.5f}, {0, 0}, 1, 130},
        {pauseMenu, MainGame::kPauseItemTag, "", {1, 0.5f}, {2 * kCx, kCy + 510}, 1, 0},
        {root(), MainGame::kPinBoardTag, "pinboard.png", {0.5f, 0.5f}, {kCx + 50, kCy}, 0, 110},
        {root(), MainGame::kTouchLayerTag, "", {0.5f, 0.5f}, {kCx + 50 - 220, kCy - 220}, 1, 150},
        {root(), MainGame::kBottomPanelTag, "bg_ingame.png", {0.5f, 0}, {kCx, -275}, 1, 0},
        {root(), MainGame::kToolMenuTag, "", {0.5f, 0.5f}, {0, 0}, 1, 130},
        {tools, MainGame::kBallToolTag, "", {0.5f, 0.5f}, {kCx - 178, kCy - 315}, 0, 0},
        {tools, MainGame::kHintToolTag, "", {0.5f, 0.5f}, {kCx - 12, kCy - 318}, 0, 0},
        {tools, MainGame::kCrossToolTag, "", {0.5f, 0.5f}, {kCx + 160, kCy - 324}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        engine::Node* node = row.parent->getChildByTag(row.tag);
        ASSERT_TRUE(node);
        if (*row.frame) {
            EXPECT_EQ(frameOf(node), row.frame);
        }
        EXPECT_EQ(node->getAnchorPoint(), row.anchor);
        EXPECT_EQ(node->getPosition(), row.position);
        EXPECT_EQ(node->getScale(), row.scale);
        EXPECT_EQ(node->getZOrder(), row.z);
    }
    // The pin board's centre is (869, 512). Taking 220, half of 440, from both gives the layer's
    // position (649, 292), so with that point as its lower left corner the touch square is centred
    // on the pin board.
    EXPECT_EQ(root()->getChildByTag(MainGame::kTouchLayerTag)->getContentSize(), engine::Size(440, 440));
    EXPECT_EQ(dynamic_cast<RadioMenu*>(tools)->getSelectedItem(),
              tools->getChildByTag(MainGame::kBallToolTag));

    // The backdrop and the star corner come first, untagged, after the layer's own machinery.
    std::vector<engine::Node*> flat = childrenAtZ(root(), 0);
    // The capture texture and display sprite may also stand at z 0; left in, they would shift the
    // indexes used below.
    flat.erase(std::remove_if(flat.begin(), flat.end(),
                              [&](engine::Node* node) {
                                  return node == shader->getCaptureTexture() ||
                                         node == shader->getDisplaySprite();
                              }),
               flat.end());
    ASSERT_GE(flat.size(), 2u);
    EXPECT_EQ(frameOf(flat[0]), "popup_bg_b.png");
    EXPECT_EQ(flat[0]->getPosition(), Vec2(kCx, kCy));
    EXPECT_EQ(frameOf(flat[1]), "bg_star.png");
    EXPECT_EQ(flat[1]->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(flat[1]->getPosition(), Vec2(0, kH));
}

TEST_F(BoardSetUp, PuzzleNumberAndTimerLabels) {
    build(board_testing::kFirst8x8);
    auto* number = dynamic_cast<engine::LabelTTF*>(root()->getChildByTag(MainGame::kPuzzleNumberTag));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getString(), "8");
    EXPECT_EQ(number->getFontName(), "fonts/DreamOfMe.ttf");
    EXPECT_FLOAT_EQ(number->getFontSize(), 104 * 0.7f);
    // The number box stands at (260, 1024), so the label sits 52 in and 52 up from it. The intro
    // must move both by the same amount to keep that offset.
    EXPECT_EQ(number->getPosition(), Vec2(260 + 52, kH + 52));

    auto* timer = dynamic_cast<engine::LabelAtlas*>(root()->getChildByTag(MainGame::kTimerTag));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getString(), "00:00");
    EXPECT_EQ(timer->getColor(), (engine::Color3B{70, 180, 174}));
    EXPECT_EQ(timer->getPosition(), Vec2(kCx + 80, kH * 0.9f));
    EXPECT_EQ(timer->getZOrder(), MainGame::kTimerZ);
}

TEST_F(BoardSetUp, StartsPausedWithTheBallToolAndTheSpotFrameOfEveryHole) {
    GameData& game = data();
    // These values are deliberately the opposite of a fresh game, so the checks after build pass
    // only if building the board resets them.
    game.elapsedTime = 12;
    game.isFinished = true;
    game.isPaused = false;
    build(board_testing::kFirst5x5);
    EXPECT_EQ(game.elapsedTime, 0);
    EXPECT_TRUE(game.isPaused);
    EXPECT_FALSE(game.isFinished);
    EXPECT_EQ(board_->getTool(), MainGame::kBallTool);
    // Columns and rows count from 0, so -1 can't be mistaken for a hole.
    EXPECT_EQ(board_->getLastCol(), -1);
    EXPECT_EQ(board_->getLastRow(), -1);
    EXPECT_FALSE(board_->isDragPlaces());

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    EXPECT_EQ(board_->getSpotRect(), frames.getSpriteFrameByName("item_spot.png")->getRect());
    EXPECT_EQ(board_->getCrossRect(), frames.getSpriteFrameByName("item_x.png")->getRect());
    // The test accepts any of the four colours, so it checks the range first and then derives the
    // frame name from the colour it finds.
    ASSERT_GE(board_->getBallColour(), 0);
    ASSERT_LE(board_->getBallColour(), 3);
    // Colours count from 0 and frame names from 1: colour 2 uses pin-ball-3.png.
    const std::string ball = "pin-ball-" + std::to_string(board_->getBallColour() + 1) + ".png";
    EXPECT_EQ(board_->getBallRect(), frames.getSpriteFrameByName(ball)->getRect());
}

// The scale is 12 / side and the holes are 36 * scale apart, so the grid always spans 432. For 5 x
// 5 the scale is 2.4 and the spacing 86.4; four steps from kCx - 124.8 reach kCx + 220.8.
TEST_F(BoardSetUp, HolesFillTheBoardAtEverySize) {
    const struct {
        int chapter;
        int side;
        float scale;
        Vec2 first, last;
    } cases[] = {
        {board_testing::kPlus3x3, 3, 4, {kCx - 96, kCy + 146}, {kCx + 192, kCy - 142}},
        {board_testing::kFirst5x5, 5, 2.4f, {kCx - 124.8f, kCy + 174.8f}, {kCx + 220.8f, kCy - 170.8f}},
        {board_testing::kFirst8x8, 8, 1.5f, {kCx - 141, kCy + 191}, {kCx + 237, kCy - 187}},
        {board_testing::kFirst12x12, 12, 1, {kCx - 150, kCy + 200}, {kCx + 246, kCy - 196}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        build(c.chapter);
        EXPECT_EQ(board_->getBoardWidth(), c.side);
        EXPECT_EQ(board_->getBoardHeight(), c.side);
        EXPECT_FLOAT_EQ(board_->getBoardScale(), c.scale);
        const std::vector<engine::Node*> pins = childrenAtZ(root(), MainGame::kHoleZ);
        EXPECT_EQ(pins.size(), static_cast<size_t>(c.side * c.side));
        for (engine::Node* pin : pins) {
            EXPECT_EQ(frameOf(pin), "item_spot.png");
            // The board scale spreads the holes apart but doesn't enlarge them, so this is 1 at
            // each size.
            EXPECT_EQ(pin->getScale(), 1);
            // The one action is the opening ripple, already queued on the hole; the ripple test
            // sees this count fall to 0 once it has run.
            EXPECT_EQ(pin->getNumberOfRunningActions(), 1u);
        }
        const Vec2 first = board_->getPin(0, 0)->getPosition();
        const Vec2 last = board_->getPin(c.side - 1, c.side - 1)->getPosition();
        // Spacings such as 86.4 have no exact float value, so positions are compared with a
        // tolerance.
        EXPECT_NEAR(first.x, c.first.x, 1e-3);
        EXPECT_NEAR(first.y, c.first.y, 1e-3);
        EXPECT_NEAR(last.x, c.last.x, 1e-3);
        EXPECT_NEAR(last.y, c.last.y, 1e-3);
        // Keys are column then row: column 0 of row 2 sits left, below the first hole.
        EXPECT_NEAR(board_->getPin(0, 2)->getPositionX(), first.x, 1e-3);
        EXPECT_LT(board_->getPin(0, 2)->getPositionY(), first.y);
        // One past the last column or row must find nothing. On a 5 x 5 board (5, 0) must not wrap
        // round to a hole of the next row.
        EXPECT_FALSE(board_->getPin(c.side, 0));
        EXPECT_FALSE(board_->getPin(0, c.side));
    }
}

TEST_F(BoardSetUp, CluesStandLeftOfTheRowsAndAboveTheColumns) {
    for (int chapter : {board_testing::kFirst5x5, board_testing::kFirst12x12}) {
        SCOPED_TRACE(chapter);
        build(chapter);
        const Map& grid = *board_->getMap();
        const int side = grid.getWidth();
        const std::vector<engine::Node*> clues = childrenAtZ(root(), MainGame::kClueZ);
        // All the column clues come first, then all the row clues: with side 5, indexes 0 to 4 are
        // columns and 5 to 9 are rows. The loop below depends on that order of creation.
        ASSERT_EQ(clues.size(), static_cast<size_t>(2 * side));
        char text[Map::kHintBufferSize];
        for (int i = 0; i < side; ++i) {
            auto* column = dynamic_cast<engine::LabelAtlas*>(clues[i]);
            auto* row = dynamic_cast<engine::LabelAtlas*>(clues[side + i]);
            ASSERT_TRUE(column && row);
            grid.getHintAtCol(i, text);
            EXPECT_EQ(column->getString(), text);
            EXPECT_EQ(column->getRotation(), 90);
            // A column clue shares its x with the holes below it, and a row clue its y with the
            // holes beside it. On the 12 x 12 board this leaves 40 above the top row and 30 left
            // of the first column.
            EXPECT_EQ(column->getPosition(), Vec2(board_->getPin(i, 0)->getPositionX(), kCy + 240));
            grid.getHintAtRow(i, text);
            EXPECT_EQ(row->getString(), text);
            EXPECT_EQ(row->getRotation(), 0);
            EXPECT_EQ(row->getPosition(), Vec2(kCx - 180, board_->getPin(0, i)->getPositionY()));
            for (engine::LabelAtlas* clue : {column, row}) {
                EXPECT_EQ(clue->getScale(), 0.5f);
                // The anchor is at the end of the text, so a longer clue grows away from the holes
                // instead of over them.
                EXPECT_EQ(clue->getAnchorPoint(), Vec2(1, 0.5f));
                EXPECT_EQ(clue->getColor(), (engine::Color3B{0, 0, 0}));
            }
        }
    }
}

// With no balls placed, each filled hole is a mismatch and each empty one already a match. If 30
// of the 64 holes were filled, the counts would be 30 and 34.
TEST_F(BoardSetUp, CountsTheEmptyBoardBeforePlay) {
    build(board_testing::kFirst8x8);
    const int filled = static_cast<int>(holes(true).size());
    EXPECT_GT(filled, 0);
    EXPECT_EQ(board_->getMismatchCount(), filled);
    EXPECT_EQ(board_->getMatchCount(), 64 - filled);
}

TEST_F(BoardSetUp, WithoutAGridOnlyTheFrameIsBuiltAndNothingMarks) {
    data().currentChapter = 999;
    // The capture has to exist before open, or the line logged while the board is built would be
    // missed.
    LogCapture log;
    open(999);
    EXPECT_FALSE(board_->getMap());
    EXPECT_EQ(board_->getBoardWidth(), 0);
    EXPECT_EQ(board_->getBoardHeight(), 0);
    EXPECT_TRUE(childrenAtZ(root(), MainGame::kHoleZ).empty());
    EXPECT_TRUE(childrenAtZ(root(), MainGame::kClueZ).empty());
    EXPECT_EQ(board_->getMatchCount() + board_->getMismatchCount(), 0);
    for (int tag :
         {MainGame::kTimerTag, MainGame::kPinBoardTag, MainGame::kToolMenuTag, MainGame::kTouchLayerTag})
        EXPECT_TRUE(root()->getChildByTag(tag)) << tag;
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "init ....."), log.lines.end());

    // Waits until the game is no longer paused, so that the silent tap below is due to the missing
    // grid and not to the countdown.
    step(board_testing::kCountdown + 0.1f);
    EXPECT_FALSE(data().isPaused);
    forgetSounds();
    tap(kCx + 50, kCy);
    EXPECT_EQ(played("drop"), 0);
    // With no holes there are also no mismatches, and that must not count as a solved puzzle.
    EXPECT_FALSE(data().isSolved);
}

TEST_F(BoardSetUp, TheIntroBringsTheFurnitureIn) {
    open(board_testing::kFirst5x5);
    engine::Node* tools = root()->getChildByTag(MainGame::kToolMenuTag);
    engine::Node* pinBoard = root()->getChildByTag(MainGame::kPinBoardTag);
    step(0.5f);  // the pin board has grown to its overshoot
    EXPECT_NEAR(pinBoard->getScale(), 1.2f, 0.03f);
    // Now 1.5 s in, when each intro move checked below has to be over.
    step(1.0f);
    const struct {
        engine::Node* node;
        Vec2 position;
    } moved[] = {
        {root()->getChildByTag(MainGame::kTitleTag), {10, kH * 0.85f}},
        {root()->getChildByTag(MainGame::kNumberBoxTag), {260, kH * 0.85f}},
        {root()->getChildByTag(MainGame::kPuzzleNumberTag), {260 + 52, kH * 0.85f + 52}},
        {root()->getChildByTag(MainGame::kBottomPanelTag), {kCx, 0}},
    };
    for (const auto& m : moved) {
        EXPECT_NEAR(m.node->getPositionX(), m.position.x, 1e-3) << m.node->getTag();
        EXPECT_NEAR(m.node->getPositionY(), m.position.y, 1e-3) << m.node->getTag();
    }
    // The final scale makes the pin board 460 wide whatever the size of its picture, a little more
    // than the 432 that the holes span.
    EXPECT_FLOAT_EQ(pinBoard->getScale(), 460 / pinBoard->getContentSize().width);
    for (int tag : {MainGame::kBallToolTag, MainGame::kHintToolTag, MainGame::kCrossToolTag})
        EXPECT_EQ(tools->getChildByTag(tag)->getScale(), 1) << tag;
}

TEST_F(BoardSetUp, ToolButtonsPopInOneAfterAnother) {
    open(board_testing::kFirst5x5);
    engine::Node* tools = root()->getChildByTag(MainGame::kToolMenuTag);
    step(0.7f);  // the ball tool is growing, the hint tool is about to, the cross tool waits
    EXPECT_GT(tools->getChildByTag(MainGame::kBallToolTag)->getScale(), 0);
    EXPECT_EQ(tools->getChildByTag(MainGame::kHintToolTag)->getScale(), 0);
    EXPECT_EQ(tools->getChildByTag(MainGame::kCrossToolTag)->getScale(), 0);
    // The hint tool starts between 0.70 and 0.75 s, so both steps are tight; a change to the
    // intro's delays has to be matched here.
    step(0.05f);
    EXPECT_GT(tools->getChildByTag(MainGame::kHintToolTag)->getScale(), 0);
    EXPECT_EQ(tools->getChildByTag(MainGame::kCrossToolTag)->getScale(), 0);
}

TEST_F(BoardSetUp, HolesRippleFromTheTopLeftCorner) {
    open(board_testing::kFirst5x5);
    engine::Node* corner = board_->getPin(0, 0);
    engine::Node* far = board_->getPin(4, 4);  // waits 0.56 s
    step(0.1f);                                // in the pause after the dip
    EXPECT_FLOAT_EQ(corner->getScale(), 0.05f);
    EXPECT_EQ(far->getScale(), 1);
    // At 0.65 s the far hole is past its 0.56 s wait and has begun to dip.
    step(0.55f);
    EXPECT_LT(far->getScale(), 1);
    step(1);
    EXPECT_EQ(far->getScale(), 1);
    EXPECT_EQ(far->getNumberOfRunningActions(), 0u);
}

TEST_F(BoardSetUp, TheCountdownShowsThreeTwoOneInColourAndThenStartsTheGame) {
    open(board_testing::kFirst5x5);
    // The digits hang on the board itself, not on root(). They are gone once the countdown ends,
    // so these pointers must not be followed after the game starts.
    const std::vector<engine::Node*> digits = childrenAtZ(board_, MainGame::kCountdownZ);
    ASSERT_EQ(digits.size(), 3u);
    for (engine::Node* digit : digits) {
        EXPECT_FALSE(digit->isVisible());
        EXPECT_EQ(digit->getScale(), 0.2f);
        EXPECT_EQ(digit->getPosition(), Vec2(kCx, kCy));
    }
    const std::vector<std::string> frames{"pegloom_t_3.png", "pegloom_t_2.png", "pegloom_t_1.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(frames[i]);
        // The first step is slightly longer so that the checks fall at 1.02, 2.02 and 3.02 s, just
        // after each digit appears and not on the boundary.
        step(i == 0 ? 1.02f : 1.0f);
        EXPECT_EQ(played("countdown"), i + 1);
        EXPECT_TRUE(digits[i]->isVisible());
        EXPECT_EQ(frameOf(digits[i]), frames[i]);
        EXPECT_TRUE(data().isPaused);
    }
    step(0.1f);
    EXPECT_EQ(digits[2]->getScale(), 1);
    step(0.75f);  // 3.87 s
    EXPECT_TRUE(data().isPaused);
    // This reaches 3.92 s, so the pause has to end between 3.87 and 3.92 s.
    step(0.05f);
    EXPECT_FALSE(data().isPaused);
    EXPECT_TRUE(childrenAtZ(board_, MainGame::kCountdownZ).empty());
}

TEST_F(BoardSetUp, ToolButtonsClickAndSelectTheirToolEvenDuringTheCountdown) {
    open(board_testing::kFirst5x5);
    auto* tools = dynamic_cast<RadioMenu*>(root()->getChildByTag(MainGame::kToolMenuTag));
    step(1.5f);  // the buttons have popped in; still counting down
    // The ball tool is selected from the start, so it comes last; that way each tap has to change
    // the selection.
    const struct {
        int tag;
        int tool;
    } buttons[] = {{MainGame::kHintToolTag, MainGame::kHintTool},
                   {MainGame::kCrossToolTag, MainGame::kCrossTool},
                   {MainGame::kBallToolTag, MainGame::kBallTool}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.tag);
        // The tool menu and the root both sit at (0, 0) with scale 1, so an item's own position is
        // also the point to tap on the screen.
        const Vec2 at = tools->getChildByTag(button.tag)->getPosition();
        forgetSounds();
        tap(at.x, at.y);
        EXPECT_EQ(played("click"), 1);
        EXPECT_TRUE(data().isPaused);
        EXPECT_EQ(board_->getTool(), button.tool);
        EXPECT_EQ(tools->getSelectedItem(), tools->getChildByTag(button.tag));
        EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(tools->getChildByTag(button.tag))->isSelected());
    }
}

TEST_F(BoardSetUp, UpdatePanelToleratesAMissingMenuOrItem) {
    build(board_testing::kFirst5x5);
    engine::Node* tools = root()->getChildByTag(MainGame::kToolMenuTag);
    LogCapture log;
    // Only the cross item goes, so the menu is still found but has nothing to select: the tool
    // changes while the ball button stays selected.
    tools->removeChildByTag(MainGame::kCrossToolTag);
    board_->onCross(nullptr);
    EXPECT_EQ(board_->getTool(), MainGame::kCrossTool);
    EXPECT_EQ(dynamic_cast<RadioMenu*>(tools)->getSelectedItem(),
              tools->getChildByTag(MainGame::kBallToolTag));
    // The menu may be destroyed here, so tools must not be used below.
    root()->removeChild(tools);
    board_->onHints(nullptr);
    EXPECT_EQ(board_->getTool(), MainGame::kHintTool);
    // Compares the whole log in order: one line for the missing item, then one for the missing
    // menu, and nothing else.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"No item selected", "menu not found"}));
}

TEST_F(BoardSetUp, TheBackKeyLeavesForTheMainMenuDuringTheCountdownAndDuringPlay) {
    StandInScene::registerAll({3});
    // The first wait falls inside the countdown, the second half a second into play; each pass
    // opens a fresh board.
    for (float wait : {0.5f, board_testing::kCountdown + 0.5f}) {
        SCOPED_TRACE(wait);
        open(board_testing::kFirst5x5);
        step(wait);
        director().queueBackKey();
        // The key is only queued above, so it takes a step to act on it. A step longer than the
        // fade makes the running scene the destination and not the transition.
        step(0.3f);  // the cross-fade takes 0.2 s
        ASSERT_TRUE(director().getRunningScene());
        EXPECT_EQ(director().getRunningScene()->getTag(), 3);
    }
}

}  // namespace
