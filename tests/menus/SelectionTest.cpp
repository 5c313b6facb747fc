// The puzzle selection screen: its buttons, the category radio group with its wobble, the
// stored flags on the boxes, starting a board from a box or the go button, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/SceneManager.h"
#include "engine/core/KeyEvent.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/KeyValueStore.h"
#include "menus/MenuItemSpriteExt.h"
#include "menus/PLSelectionItem.h"
#include "menus/PLSelectionItem4.h"
#include "menus/RadioMenu.h"
#include "menus/Selection.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "progress/SavedBoard.h"
#include "tests/menus/SelectionFixture.h"

namespace {

using engine::Vec2;

// Scene 4 as a stand-in that counts how often it is built.
class CountingBoard : public StandInScene {
public:
    // The counter belongs to the test fixture; this scene keeps just its address, so the int must
    // outlive the scene's registration.
    explicit CountingBoard(int* built) : StandInScene(SceneManager::SCENE_BOARD), built_(built) {}
    engine::Scene* create() override {
        ++*built_;
        return StandInScene::create();
    }

private:
    int* built_;
};

class SelectionScreen : public SelectionFixture {
protected:
    // With both the board and the main menu replaced, leaving the screen in either direction runs
    // the real scene change without building a real scene.
    void SetUp() override {
        SelectionFixture::SetUp();
        SceneManager::sharedSceneManager()->registerScene(new CountingBoard(&boardsBuilt));
        StandInScene::registerAll({SceneManager::SCENE_MAIN_MENU});
    }
    // Has to run before the helpers below, which go through `screen` without a null check. A
    // second call points `screen` at the new layer.
    Selection* open() {
        screen = show<Selection>();
        return screen;
    }
    // Asks the screen on every call because a category tap replaces the menu. A menu or box
    // pointer held across such a tap must be fetched again.
    PLSelectionMenu* chapters() const { return screen->getChapterMenu(); }
    // Found by type among the direct children, since the screen offers no getter used here; null
    // when there is no radio group.
    RadioMenu* categories() const {
        for (engine::Node* child : screen->getChildren())
            if (auto* radio = dynamic_cast<RadioMenu*>(child)) return radio;
        return nullptr;
    }
    // The buttons carry their pack number as tag, so pack 2 is the child with tag 2.
    MenuItemSpriteExt* category(int pack) const {
        return dynamic_cast<MenuItemSpriteExt*>(categories()->getChildByTag(pack));
    }
    // The icon sits two levels down, as the first child of the button's first child. It is what
    // wobbles and grows, while the button itself keeps its scale. Both levels must have a child,
    // as front() on an empty list is undefined.
    static engine::Node* iconOf(engine::Node* button) {
        return button->getChildren().front()->getChildren().front();
    }
    // At the middle of the icon.
    void tapCategory(int pack) {
        // Going through the icon's own coordinates takes in its current scale and rotation, so the
        // tap still hits the middle while the icon is enlarged.
        engine::Node* icon = iconOf(category(pack));
        const engine::Size size = icon->getContentSize();
        const Vec2 at = icon->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(at.x, at.y);
    }
    void tapChapter(int chapter) {
        const Vec2 at = boxCentre(chapter);
        tap(at.x, at.y);
    }
    // The button menu holds the back and go buttons, in that order.
    engine::MenuItem* button(size_t i) const {
        // The class name must be exactly "Menu". A dynamic_cast would also accept classes derived
        // from it, and could pick the wrong child. An index past the last button makes at() throw.
        for (engine::Node* child : screen->getChildren())
            if (child->className() == std::string("Menu"))
                return static_cast<engine::MenuItem*>(child->getChildren().at(i));
        return nullptr;
    }
    GameData& game() const { return *GameData::sharedGameData(); }

    Selection* screen = nullptr;
    // Starts at 0 in each test, because the test framework makes a new fixture object for every
    // one.
    int boardsBuilt = 0;
};

// Looks at two moments: the first frame, where buttons have scale 0 and boxes are transparent, and
// two seconds later, when the entry animations are over.
TEST_F(SelectionScreen, TheScreenShowsItsCategoriesButtonsAndThePackZeroBoxes) {
    ASSERT_TRUE(open());
    const Vec2 centre(819, 512);
    ASSERT_TRUE(categories());
    EXPECT_EQ(categories()->getZOrder(), Selection::kMenuZ);
    // The steps of 140 equal the button width, so the buttons stand edge to edge: the first spans
    // -280 to -140 around the centre and the next -140 to 0.
    const float offsets[] = {-210, -70, 70, 210};
    for (int pack = 0; pack < 4; ++pack) {
        SCOPED_TRACE(pack);
        ASSERT_TRUE(category(pack));
        // With the anchor at the bottom middle, 512 + 255 = 767 is the height of the buttons'
        // lower edge.
        EXPECT_EQ(category(pack)->getPosition(), Vec2(centre.x + offsets[pack], centre.y + 255));
        EXPECT_EQ(category(pack)->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(category(pack)->getScale(), 0);
        EXPECT_EQ(category(pack)->getContentSize(), engine::Size(140, 140));
    }
    EXPECT_EQ(categories()->getSelectedItem(), category(0));
    ASSERT_TRUE(chapters());
    EXPECT_EQ(chapters()->getPack(), 0);
    EXPECT_EQ(chapters()->getZOrder(), Selection::kFirstChapterMenuZ);
    EXPECT_EQ(chapters()->getItem(0)->getOpacity(), 0);

    step(2);
    for (int pack = 0; pack < 4; ++pack) EXPECT_EQ(category(pack)->getScale(), 1);
    // The chosen pack's icon ends enlarged and level; the others stay as they are.
    EXPECT_FLOAT_EQ(iconOf(category(0))->getScale(), Selection::kIconPressedScale);
    EXPECT_FLOAT_EQ(iconOf(category(0))->getRotation(), 0);
    EXPECT_FLOAT_EQ(iconOf(category(1))->getScale(), 1);
    // Measured from the window's middle: 20 - 819 = -799 puts the left edge, where the anchor
    // lies, 20 units inside the window.
    EXPECT_EQ(button(0)->getPosition(), Vec2(20 - centre.x, 480));
    EXPECT_EQ(button(0)->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(button(1)->getPosition(), Vec2(0, -360));
    EXPECT_EQ(button(1)->getScale(), 1);
    EXPECT_EQ(chapters()->getItem(0)->getOpacity(), 255);
}

// Covers the four combinations of unlocked and passed on single boxes, then a four-part box that
// is first half solved and later complete.
TEST_F(SelectionScreen, BoxesShowTheStoredFlagsPieceByPiece) {
    const int fourPart = firstFourPart(0);
    ASSERT_GE(fourPart, 2);
    PLGameConfig::setPuzzlePassed(0, 0, true);
    PLGameConfig::setPuzzleUnlock(0, 1, true);
    PLGameConfig::setPuzzlePassed(0, 2, true);  // passed but locked: still a lock
    PLGameConfig::setPuzzleUnlock(0, fourPart, true);
    // Pieces 0 and 2 are solved, 1 and 3 are not, which the loop below tests as i % 2.
    PLGameConfig::setSubChapterPassed(0, fourPart, 0, true);
    PLGameConfig::setSubChapterPassed(0, fourPart, 2, true);
    ASSERT_TRUE(open());

    // Chapter 0 counts as unlocked although nothing above unlocks it: the first chapter of pack 0
    // is open from the start.
    const struct {
        int chapter;
        bool unlocked, passed;
    } singles[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : singles) {
        SCOPED_TRACE(c.chapter);
        auto* box = dynamic_cast<PLSelectionItem*>(chapters()->getItem(c.chapter));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isUnlocked(), c.unlocked);
        EXPECT_EQ(box->isPassed(), c.passed);
    }
    auto* box = dynamic_cast<PLSelectionItem4*>(chapters()->getItem(fourPart));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isUnlocked());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->isPiecePassed(i), i % 2 == 0);
        // The label is the question mark over an unsolved piece, so it shows exactly where the
        // piece is not passed.
        EXPECT_EQ(box->getLabels()[static_cast<size_t>(i)]->isVisible(), i % 2 != 0);
    }

    // All four solved: the whole picture, no question mark.
    PLGameConfig::setSubChapterPassed(0, fourPart, 1, true);
    PLGameConfig::setSubChapterPassed(0, fourPart, 3, true);
    // The flags changed while the screen was open. Tapping the category already shown builds its
    // boxes anew from the store, which is what makes the change visible.
    step(1);
    tapCategory(0);
    // The earlier pointer belonged to the menu that the tap replaced.
    box = dynamic_cast<PLSelectionItem4*>(chapters()->getItem(fourPart));
    ASSERT_TRUE(box);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(box->getSprites()[i]->isVisible());
        EXPECT_FALSE(box->getLabels()[i]->isVisible());
    }
}

TEST_F(SelectionScreen, ACategoryRebuildsItsChapterMenuEvenWhenAlreadyShown) {
    ASSERT_TRUE(open());
    step(2);
    // Chapter 3 has no unlock flag, so this tap moves the selection without leaving the screen.
    tapChapter(3);
    ASSERT_EQ(chapters()->getSelectedChapter(), 3);
    const int clicksBefore = clicks();

    tapCategory(2);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    ASSERT_TRUE(chapters());
    EXPECT_EQ(chapters()->getPack(), 2);
    // The menu built on entry has kFirstChapterMenuZ; one built by a category tap is added at 0.
    EXPECT_EQ(chapters()->getZOrder(), 0);
    EXPECT_EQ(categories()->getSelectedItem(), category(2));
    step(1);
    EXPECT_FLOAT_EQ(iconOf(category(2))->getScale(), Selection::kIconPressedScale);
    EXPECT_FLOAT_EQ(iconOf(category(0))->getScale(), 1);

    // The same pack once more: a shortcut for an unchanged choice would keep the old menu and its
    // fully opaque boxes.
    tapCategory(2);
    PLSelectionMenu* again = chapters();
    EXPECT_EQ(again->getPack(), 2);
    EXPECT_EQ(again->getSelectedChapter(), 0);
    EXPECT_LT(again->getItem(0)->getOpacity(), 100) << "the boxes fade in again";
    const auto& children = screen->getChildren();
    // Counting shows that the replaced menu has left the screen. Comparing pointers could mislead,
    // since a new object may get a freed address.
    EXPECT_EQ(
        std::count_if(children.begin(), children.end(),
                      [](engine::Node* child) { return dynamic_cast<PLSelectionMenu*>(child) != nullptr; }),
        1);
}

TEST_F(SelectionScreen, ATapOnTheTopOfABoxInTheFirstRowIsNotACategoryTap) {
    PLGameConfig::setPuzzleUnlock(0, 0, false);  // so no tap starts a board
    ASSERT_TRUE(open());
    step(2);
    // The taps land 15 units below the top edge of a box, close under the row of category buttons.
    const float halfBox = chapters()->getItem(0)->getContentSize().height / 2;
    for (int chapter = 0; chapter < 3; ++chapter) {
        SCOPED_TRACE(chapter);
        PLSelectionMenu* shown = chapters();
        const Vec2 at = boxCentre(chapter) + Vec2(0, halfBox - 15);
        tap(at.x, at.y);
        // The same menu object and the same radio choice mean that no category button reacted, and
        // the selection below shows that the box did.
        EXPECT_EQ(chapters(), shown);
        EXPECT_EQ(categories()->getSelectedItem(), category(0));
        EXPECT_EQ(chapters()->getSelectedChapter(), chapter);
    }
}

// Box 1 has no unlock flag. Both the tap and the go button click, yet neither leads to a board.
TEST_F(SelectionScreen, ALockedBoxIsSelectedButNotStarted) {
    ASSERT_TRUE(open());
    step(2);
    tapChapter(1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(chapters()->getSelectedChapter(), 1);
    EXPECT_TRUE(chapters()->getItem(1)->isSelected());
    button(1)->activate();  // go
    EXPECT_EQ(clicks(), 2);
    // Half a second is as long as a started cross-fade needs here, so a late start would show up
    // too.
    step(0.5f);
    EXPECT_EQ(boardsBuilt, 0);
    // The test's own scene is running still; it has no registered scene tag.
    EXPECT_EQ(runningSceneTag(), -1);
}

TEST_F(SelectionScreen, AnOpenBoxStartsItsPuzzleOnceWithoutTheGoButton) {
    PLGameConfig::setPuzzleUnlock(1, 4, true);
    ASSERT_TRUE(open());
    step(2);
    tapCategory(1);
    step(1);
    const int clicksBefore = clicks();
    tapChapter(4);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    // The board is built during the tap itself, since the transition needs its target scene from
    // the start.
    EXPECT_EQ(boardsBuilt, 1);
    EXPECT_EQ(game().currentPack, 1);
    EXPECT_EQ(game().currentChapter, 4);
    EXPECT_EQ(game().currentSubChapter, 0);
    // While a transition plays, it is itself the running scene; the board takes its place when the
    // fade is over.
    auto* fade = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->kind(), engine::TransitionKind::CrossFade);
    step(0.5f);
    EXPECT_EQ(runningSceneTag(), SceneManager::SCENE_BOARD);
    // Checked again after the fade, so that a second start queued by the same tap would be
    // noticed.
    EXPECT_EQ(boardsBuilt, 1);
}

// Here the tap on a piece is what starts the board, and the quarter that was hit decides the
// sub-chapter.
TEST_F(SelectionScreen, TheGoButtonStartsTheSelectedPieceAndPieceZeroAfterAPackChange) {
    const int chapter = firstFourPart(3);
    ASSERT_GE(chapter, 0);
    PLGameConfig::setPuzzleUnlock(3, chapter, true);
    ASSERT_TRUE(open());
    step(2);
    tapCategory(3);
    step(2);
    // pageOf counts from 0 and gotoPage from 1, hence the + 1. Jumping without animation puts the
    // box at its final place before the tap position is worked out.
    chapters()->gotoPage(pageOf(chapter) + 1, false);
    auto* box = dynamic_cast<PLSelectionItem4*>(chapters()->getItem(chapter));
    ASSERT_TRUE(box);
    const float quarter = box->getContentSize().width / 4;
    // A quarter of the width right of and above the centre is the middle of the top right piece,
    // which has index 1.
    const Vec2 at = boxCentre(chapter) + Vec2(quarter, quarter);
    tap(at.x, at.y);
    EXPECT_EQ(boardsBuilt, 1);
    EXPECT_EQ(game().currentPack, 3);
    EXPECT_EQ(game().currentChapter, chapter);
    EXPECT_EQ(game().currentSubChapter, 1);
}

// Nothing has been tapped: a fresh menu has chapter 0 selected, and that box is open by default.
TEST_F(SelectionScreen, OnEnteringTheGoButtonStartsChapterZeroOfPackZero) {
    ASSERT_TRUE(open());
    step(2);
    button(1)->activate();
    EXPECT_EQ(boardsBuilt, 1);
    EXPECT_EQ(game().currentPack, 0);
    EXPECT_EQ(game().currentChapter, 0);
}

// The two ways out share their target but not their manner: the button clicks and cross-fades, the
// key is silent and flips.
TEST_F(SelectionScreen, BackButtonAndBackKeyReturnToTheMainMenu) {
    const struct {
        const char* what;
        bool key;
        engine::TransitionKind transition;
        int clicks;
    } cases[] = {{"back button", false, engine::TransitionKind::CrossFade, 1},
                 {"back key", true, engine::TransitionKind::FlipHorizontal, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(open());
        // Clicks add up over both rows, so each row compares against its own starting count.
        const int clicksBefore = clicks();
        if (c.key) {
            director().queueBackKey();
        } else {
            button(0)->activate();
        }
        // A queued key is handled in the next frame, whereas activate() acts at once; the step
        // serves both.
        step();
        EXPECT_EQ(clicks(), clicksBefore + c.clicks);
        auto* transition = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->kind(), c.transition);
        step(0.6f);
        EXPECT_EQ(runningSceneTag(), SceneManager::SCENE_MAIN_MENU);
        // Gone from the screen, it no longer hears a chosen box.
        EXPECT_EQ(engine::NotificationCenter::shared().observerCount(PLSelectionMenu::kSelectedNotification),
                  0u);
    }
}

}  // namespace

// Where the animal button hangs over the top of box 1, a tap is the button's alone (it also
// started the box).
TEST_F(SelectionScreen, ACategoryButtonWinsWhereItIsDrawnOverABox) {
    // Unlocking the box gives the check its force: if the tap reached the box as well, a board
    // would be built.
    PLGameConfig::setPuzzleUnlock(0, 1, true);
    ASSERT_TRUE(open());
    step(2);
    // Each rectangle is in its parent's coordinates. They can be compared and tapped directly as
    // long as the grid stands unshifted on its first page.
    const engine::Rect button = category(1)->getBoundingBox();
    const engine::Rect box = chapters()->getItem(1)->getBoundingBox();
    // The overlap runs from the larger of the two lower edges to the smaller of the two upper
    // ones, on each axis.
    const float left = std::max(button.minX(), box.minX());
    const float right = std::min(button.maxX(), box.maxX());
    const float bottom = std::max(button.minY(), box.minY());
    const float top = std::min(button.maxY(), box.maxY());
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top) << "the button and the box overlap";
    tap((left + right) / 2, (bottom + top) / 2);
    step(0.5f);
    EXPECT_EQ(chapters()->getPack(), 1);
    EXPECT_EQ(boardsBuilt, 0);
    // One click in all, so the box did not answer along with the button.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(SelectionScreen, KeysAndTheWheelTurnPagesAndEnterStartsTheSelectedBox) {
    ASSERT_TRUE(open());
    step(2);
    ASSERT_EQ(chapters()->getPageCount(), 3);
    struct Turn {
        const char* key;  // or the wheel when null
        float notches;
        int page;
    };
    // The rows build on each other from page 0. "down" on page 2 and "up" on page 0 stay put at
    // the ends. A positive wheel turn goes back and a negative one forward, by one page whatever
    // its size: -3 leads from 0 to 1.
    const Turn turns[] = {{"right", 0, 1}, {"page_down", 0, 2}, {"down", 0, 2},   {nullptr, 1, 1},
                          {"left", 0, 0},  {"up", 0, 0},        {nullptr, -3, 1}, {"page_up", 0, 0}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.key ? turn.key : "wheel");
        if (turn.key) {
            engine::KeyEvent event;
            ASSERT_TRUE(engine::KeyEvent::fromName(turn.key, event));
            director().queueKey(event);
        } else {
            director().queueWheel(turn.notches);
        }
        step(0.5f);
        EXPECT_EQ(chapters()->getCurrentPage(), turn.page);
        // Half a second outlasts the snap, so the grid must rest exactly on its page and not
        // somewhere between two.
        EXPECT_EQ(chapters()->getPosition(), chapters()->GetPositionOfCurrentPage());
    }
    engine::KeyEvent enter;
    ASSERT_TRUE(engine::KeyEvent::fromName("enter", enter));
    // Turning pages leaves the selection alone, so enter still starts chapter 0.
    director().queueKey(enter);
    step(0.5f);
    EXPECT_EQ(boardsBuilt, 1);
    EXPECT_EQ(game().currentChapter, 0);
}

TEST_F(SelectionScreen, EveryPageSaysWhichOfHowManyItIsAndKeptBoardsAreMarked) {
    SavedBoard::forget(0, 2, 0);
    // Written straight to the store under the board's key, without playing a puzzle first.
    engine::KeyValueStore::shared().setString(SavedBoard::keyFor(0, 2, 0), "1;3;3;00000000;0;...");
    const int fourPart = firstFourPart(0);
    ASSERT_GE(fourPart, 0);
    // Text that is no board still marks the box, so the mark depends on an entry being there, not
    // on its content. An entry for piece 3 alone is enough for a four-part box.
    engine::KeyValueStore::shared().setString(SavedBoard::keyFor(0, fourPart, 3), "anything");
    ASSERT_TRUE(open());
    step(2);
    for (int page = 1; page <= 3; ++page) {
        // Page labels are tagged from 1: kPageLabelTag + 1 belongs to the first page.
        auto* label =
            dynamic_cast<engine::LabelTTF*>(chapters()->getChildByTag(PLSelectionMenu::kPageLabelTag + page));
        ASSERT_TRUE(label) << page;
        EXPECT_EQ(label->getString(), std::to_string(page) + " / 3");
        // Centred under its own page's middle column, one window width further per page.
        const engine::Size window = director().getWinSize();
        // The origin is the first column, so one spacing further is the middle of three.
        const float middle = PLSelectionMenu::gridOrigin(window).x + PLSelectionMenu::gridSpacing(window);
        EXPECT_NEAR(label->getPositionX() - static_cast<float>(page - 1) * window.width, middle, 1e-3);
    }
    // Walks over all boxes, so a mark on a box without a kept board fails as well.
    for (int chapter = 0; chapter < static_cast<int>(chapters()->getItemCount()); ++chapter) {
        const bool kept = chapter == 2 || chapter == fourPart;
        EXPECT_EQ(chapters()->getItem(chapter)->getChildByTag(PLSelectionMenu::kInProgressTag) != nullptr,
                  kept)
            << chapter;
    }
}
