// The chapter menu: its spacing on the screen, a box of the right kind per chapter, the selection
// with its notification and piece, the looks it is told to show, and the fade-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/NotificationCenter.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "menus/PLSelectionItem.h"
#include "menus/PLSelectionItem4.h"
#include "menus/PLSelectionMenu.h"
#include "tests/menus/SelectionFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Puts a real PLSelectionMenu into the running scene, drives it with simulated touches or direct
// calls, and reads the result back from its boxes. A test calls show() first, since that fills the
// menu pointer the later steps use, and observe() afterwards if it wants notifications counted in
// posts. Expected box places come from the menu's own gridSpacing and gridOrigin through
// boxCentre(), so one test pins those two functions to plain numbers. TearDown takes the observer
// off the shared notification center before the base fixture is torn down.
class ChapterMenu : public SelectionFixture {
protected:
    PLSelectionMenu* show(int pack) {
        menu = PLSelectionMenu::create(pack);
        if (menu) scene()->addChild(menu);
        step();
        return menu;
    }
    void observe() {
        engine::NotificationCenter::shared().addObserver(this, &ChapterMenu::onGo,
                                                         PLSelectionMenu::kSelectedNotification);
    }
    void TearDown() override {
        engine::NotificationCenter::shared().removeAllObservers(this);
        SelectionFixture::TearDown();
    }
    void tapChapter(int chapter) {
        // boxCentre() gives the place a box has while its page is shown, so the chapter's page
        // must be the current one.
        const Vec2 at = boxCentre(chapter);
        tap(at.x, at.y);
    }

public:
    void onGo(engine::Ref*) { ++posts; }
    int posts = 0;
    PLSelectionMenu* menu = nullptr;
};

TEST_F(ChapterMenu, TheGridStepGrowsWithTheScreensHeight) {
    const struct {
        float height;
        float spacing;
    } cases[] = {{1024, 194.667f}, {864, 164}, {1200, 228}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(PLSelectionMenu::gridSpacing({1638, c.height}), c.spacing, 0.001);
    }
    // The origin is the centre of the first box, with y counted down from the top: boxCentre()
    // turns 337.333 into 1024 - 337.333 = 686.667. The first column stands 190.667 left of the
    // middle while the step is 194.667, so the middle column lies at x = 823, not 819.
    const Vec2 origin = PLSelectionMenu::gridOrigin({1638, 1024});
    EXPECT_NEAR(origin.x, 819 - 190.667, 0.001);
    EXPECT_NEAR(origin.y, 337.333, 0.001);
}

TEST_F(ChapterMenu, EveryChapterHasABoxOfItsKindOnPagesOfNine) {
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        SCOPED_TRACE(pack);
        ASSERT_TRUE(show(pack));
        const PLMapData* catalogue = PLMapData::sharedInstance();
        const int count = catalogue->getCount(pack);
        ASSERT_EQ(menu->getItemCount(), static_cast<size_t>(count));
        // Rounds up to whole pages: 9 chapters give 17 / 9 = 1 page, 10 give 18 / 9 = 2, and none
        // give 0.
        EXPECT_EQ(menu->getPageCount(), (count + 8) / 9);
        EXPECT_EQ(menu->getPack(), pack);
        EXPECT_FLOAT_EQ(menu->GetSwipeDeadZone(), 30);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const bool fourPart = catalogue->getSubCount(pack, i) >= 2;
            EXPECT_EQ(dynamic_cast<PLSelectionItem4*>(menu->getItem(i)) != nullptr, fourPart);
            EXPECT_EQ(dynamic_cast<PLSelectionItem*>(menu->getItem(i)) != nullptr, !fourPart);
            // Pages lie side by side, one screen width apart. Chapter 10 is the second box of page
            // 1, so x = 628.333 + 194.667 + 1638 = 2461 and y = 686.667.
            const Vec2 expected = boxCentre(i) + Vec2(1638.0f * static_cast<float>(pageOf(i)), 0);
            EXPECT_NEAR(menu->getItem(i)->getPositionX(), expected.x, 0.01);
            EXPECT_NEAR(menu->getItem(i)->getPositionY(), expected.y, 0.01);
            EXPECT_EQ(menu->getItem(i)->isSelected(), i == 0);
        }
        EXPECT_EQ(menu->getSelectedChapter(), 0);
        // The scene lives on through the loop, so each pack's menu leaves before the next one is
        // shown.
        menu->removeFromParent();
    }
    EXPECT_FALSE(PLSelectionMenu::create(-1));
    EXPECT_FALSE(PLSelectionMenu::create(PLMapData::kPackCount));
}

TEST_F(ChapterMenu, APackWithoutChaptersGivesAnEmptyGrid) {
    // Assets whose pack directories hold no puzzle.
    TemporaryDirectory assets;
    // The pic directory is not linked: through a link, the directories made below would be the
    // shipped ones, with their puzzles.
    for (const auto& entry : std::filesystem::directory_iterator(PEGLOOM_SOURCE_DIR "/assets"))
        if (entry.path().filename() != "pic")
            std::filesystem::create_symlink(entry.path(), assets.path + entry.path().filename().string());
    for (const char* directory : {"pic/animal", "pic/symbol", "pic/food"})
        std::filesystem::create_directories(assets.path + directory);
    engine::FileUtils::shared().setAssetRoots({assets.path});
    // Checks the premise that the catalogue counts what the new roots hold; with chapters left
    // over, the rest would prove nothing about an empty grid.
    ASSERT_EQ(PLMapData::sharedInstance()->getCount(2), 0);
    ASSERT_TRUE(show(2));
    EXPECT_EQ(menu->getItemCount(), 0u);
    EXPECT_EQ(menu->getPageCount(), 0);
    EXPECT_EQ(menu->getSelectedSubChapter(), 0);
    observe();
    // In a filled grid this point falls on the middle box, whose centre is (823, 492).
    tap(819, 512);
    EXPECT_EQ(posts, 0);
}

TEST_F(ChapterMenu, ATapSelectsItsBoxOnceAndPostsTheNotificationOnce) {
    ASSERT_TRUE(show(0));
    observe();
    // A locked box is selected and announced like an open one, so a receiver of the notification
    // has to look at the lock itself before it starts a board.
    tapChapter(4);  // locked
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(menu->getSelectedChapter(), 4);
    EXPECT_TRUE(menu->getItem(4)->isSelected());
    EXPECT_FALSE(menu->getItem(0)->isSelected());
    auto* box = dynamic_cast<PLSelectionItem*>(menu->getItem(4));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isUnlocked());
    EXPECT_TRUE(box->getLockIcon()->isVisible());
    EXPECT_EQ(menu->getSelectedSubChapter(), 0);
}

TEST_F(ChapterMenu, ASwipeThatBeganOnTheSelectedBoxKeepsItsMark) {
    ASSERT_TRUE(show(0));
    ASSERT_GT(menu->getPageCount(), 1);
    observe();
    const Vec2 at = boxCentre(0);
    const float halfGap = PLSelectionMenu::gridSpacing(Common::getVisibleSize()) / 2;
    touch(TouchPhase::Began, at.x, at.y);
    // Half a step is about 97 units, which is past the edge of a 184-unit box (92) but short of
    // its neighbour's edge (about 103). The finger is then over no box, and the pressed one loses
    // its mark.
    touch(TouchPhase::Moved, at.x + halfGap, at.y);
    EXPECT_FALSE(menu->getItem(0)->isSelected());
    // Now 200 units left of the start, well beyond the dead zone of 30, so the release turns the
    // page instead of choosing a box.
    touch(TouchPhase::Moved, at.x - 200, at.y);
    touch(TouchPhase::Ended, at.x - 200, at.y);
    step(0.4f);
    EXPECT_EQ(menu->getCurrentPage(), 1);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(menu->getSelectedChapter(), 0);
    EXPECT_TRUE(menu->getItem(0)->isSelected());
}

TEST_F(ChapterMenu, TheTouchedQuarterOfAnOpenFourPartBoxIsTheSelectedPiece) {
    const int chapter = firstFourPart(0);
    ASSERT_GE(chapter, 0);
    ASSERT_TRUE(show(0));
    menu->setUnlockIndex(chapter);
    // gotoPage counts pages from 1, while pageOf() and getCurrentPage() count from 0.
    menu->gotoPage(pageOf(chapter) + 1, false);
    observe();
    auto* box = dynamic_cast<PLSelectionItem4*>(menu->getItem(chapter));
    ASSERT_TRUE(box);
    const float quarter = box->getContentSize().width / 4;
    // Scene y grows upwards, so right and down is the lower right quarter, piece 3. The chapter
    // was unlocked above because a locked four-part box ignores the choice of a piece.
    const Vec2 at = boxCentre(chapter) + Vec2(quarter, -quarter);
    tap(at.x, at.y);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(menu->getSelectedChapter(), chapter);
    EXPECT_EQ(menu->getSelectedSubChapter(), 3);
    auto* highlight = dynamic_cast<engine::Sprite*>(box->getSelectedImage());
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->getDisplayName(), PEGLOOM_SOURCE_DIR "/assets/box_bg_a_3.png");
    EXPECT_TRUE(box->isSelected());
}

TEST_F(ChapterMenu, PassedChaptersShowTheirPictures) {
    const int fourPart = firstFourPart(0);
    ASSERT_GE(fourPart, 0);
    ASSERT_TRUE(show(0));
    menu->setUnlockIndex(5);
    // A single box shows its picture whichever piece is named, here 2. It must also be unlocked,
    // or the lock would stay.
    menu->setPassedIndex(5, 2);
    auto* single = dynamic_cast<PLSelectionItem*>(menu->getItem(5));
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->getPuzzleImage()->isVisible());
    EXPECT_FALSE(single->getLockIcon()->isVisible());

    menu->setUnlockIndex(fourPart);
    menu->setPassedIndex(fourPart, 2);
    auto* box = dynamic_cast<PLSelectionItem4*>(menu->getItem(fourPart));
    ASSERT_TRUE(box);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->getSprites()[static_cast<size_t>(i)]->isVisible(), i == 2);
        EXPECT_EQ(box->getLabels()[static_cast<size_t>(i)]->isVisible(), i != 2);
    }
    // Chapters the pack does not have are ignored.
    menu->setUnlockIndex(-1);
    menu->setPassedIndex(static_cast<int>(menu->getItemCount()), 0);
}

TEST_F(ChapterMenu, BoxesFadeInOneAfterAnother) {
    ASSERT_TRUE(show(0));
    // Either flag leaves the boxes at opacity 0; it takes animate() to bring them up.
    for (bool flag : {true, false}) {
        menu->setHidden(flag);
        for (size_t i = 0; i < menu->getItemCount(); ++i)
            EXPECT_EQ(menu->getItem(static_cast<int>(i))->getOpacity(), 0);
    }
    menu->animate(0.5f);
    step(0.5f + PLSelectionMenu::kFadeDuration + 0.02f);
    // Each box 0.125 s behind the one before.
    EXPECT_EQ(menu->getItem(0)->getOpacity(), 255);
    EXPECT_LT(menu->getItem(1)->getOpacity(), 255);
    EXPECT_LT(menu->getItem(2)->getOpacity(), menu->getItem(1)->getOpacity());
    EXPECT_GT(menu->getItem(2)->getOpacity(), 0);
    // Box 3 waits until 0.5 + 3 * 0.125 = 0.875 s, which the step above has not reached.
    EXPECT_EQ(menu->getItem(3)->getOpacity(), 0);
    // The box's opacity reaches its images.
    auto* box = dynamic_cast<PLSelectionItem*>(menu->getItem(1));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getLockIcon()->getDisplayedOpacity(), box->getDisplayedOpacity());
    // Rules out a box at full opacity, where the equality above would hold even if the fade did
    // not reach the icon.
    EXPECT_LT(box->getDisplayedOpacity(), 255);
    const float lastStart =
        0.5f + static_cast<float>(menu->getItemCount() - 1) * PLSelectionMenu::kFadeStagger;
    step(lastStart + PLSelectionMenu::kFadeDuration + 0.05f - 0.8f);
    EXPECT_EQ(menu->getItem(static_cast<int>(menu->getItemCount()) - 1)->getOpacity(), 255);
}

}  // namespace
