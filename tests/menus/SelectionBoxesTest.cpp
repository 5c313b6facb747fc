// The selection boxes: the single box's three looks, the four-part box's quarters, its selected
// piece with the quarter highlight, and the numbered box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Common.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "menus/PLSelectionItem.h"
#include "menus/PLSelectionItem4.h"
#include "menus/PLStageNumberSprite.h"
#include "tests/menus/MenuScreenFixture.h"

namespace {

// Builds the box classes directly, without a menu around them, and checks which child nodes are
// visible, where they stand and which image they display. SetUp loads the in-game atlases after
// the base fixture has made the scene, because both the boxes and shows() depend on frames being
// in the shared cache. The selectable boxes get the fixture itself as their target, with
// onChosen() counting activations. The look of a box follows from two states, unlocked and passed,
// and the tests set them in different orders to show that neither is lost.
class SelectionBoxes : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        Common::loadInGame(scene());
    }
    static bool shows(engine::Sprite* sprite, const char* frame) {
        // Compares with the cached frame of that name, so the atlases must have been loaded.
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }
    // The four pieces of the first four-part chapter of pack 0.
    static std::vector<engine::Sprite*> pieces() {
        std::vector<engine::Sprite*> found;
        for (int i = 0; i < 4; ++i)
            found.push_back(engine::Sprite::create("pic/puzzle-2-0-" + std::to_string(i) + ".png"));
        return found;
    }

public:
    // Public because the tests are derived classes that take this method's address through
    // SelectionBoxes, which C++ refuses for a protected member.
    void onChosen(engine::Ref*) { ++chosen; }
    int chosen = 0;
};

TEST_F(SelectionBoxes, ASingleBoxShowsALockAnOpenLockOrThePicture) {
    const struct {
        bool unlocked, passed;
        // Being passed does not open a box: the second row still expects the closed lock.
        const char* lockFrame;  // nullptr: the lock is hidden and the picture shows
    } looks[] = {{false, false, "icon_lock.png"},
                 {false, true, "icon_lock.png"},
                 {true, false, "icon_unlock.png"},
                 {true, true, nullptr}};
    for (const auto& look : looks) {
        SCOPED_TRACE(std::to_string(look.unlocked) + std::to_string(look.passed));
        PLSelectionItem* box = PLSelectionItem::create("pic/puzzle-0-3.png", this, &SelectionBoxes::onChosen);
        ASSERT_TRUE(box && box->getPuzzleImage() && box->getLockIcon());
        EXPECT_FALSE(box->isUnlocked());
        // The passed mark is set while the box is still locked. In the last row it must survive
        // until the unlocking, which then brings up the picture.
        box->setIsPassed(look.passed);
        box->setUnlocked(look.unlocked);
        EXPECT_EQ(box->getLockIcon()->isVisible(), look.lockFrame != nullptr);
        if (look.lockFrame) {
            EXPECT_TRUE(shows(box->getLockIcon(), look.lockFrame));
        }
        EXPECT_EQ(box->getPuzzleImage()->isVisible(), look.lockFrame == nullptr);
    }
}

TEST_F(SelectionBoxes, ASingleBoxCentresItsPictureAtTheBoxsWidthAndDrawsTheLockOverIt) {
    PLSelectionItem* box = PLSelectionItem::create("pic/puzzle-0-3.png", this, &SelectionBoxes::onChosen);
    ASSERT_TRUE(box);
    EXPECT_TRUE(shows(static_cast<engine::Sprite*>(box->getNormalImage()), "box_bg.png"));
    EXPECT_TRUE(shows(static_cast<engine::Sprite*>(box->getSelectedImage()), "box_bg_a.png"));
    const engine::Size size = box->getContentSize();
    engine::Sprite* picture = box->getPuzzleImage();
    EXPECT_EQ(picture->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScale(), size.width);
    const auto& children = box->getChildren();
    const auto at = [&](engine::Node* node) { return std::find(children.begin(), children.end(), node); };
    // Children of equal z order are drawn in list order, so the earlier place puts the picture
    // underneath the lock.
    EXPECT_LT(at(picture), at(box->getLockIcon()));
    box->activate();
    EXPECT_EQ(chosen, 1);
}

TEST_F(SelectionBoxes, AFourPartBoxShowsThePicturesOfSolvedPiecesAndAQuestionMarkElsewhere) {
    PLSelectionItem4* box = PLSelectionItem4::create(pieces(), this, &SelectionBoxes::onChosen);
    ASSERT_TRUE(box);
    const engine::Size size = box->getContentSize();
    // The quarters run upper left, upper right, lower left, lower right. In a box 184 units square
    // the first label stands at (46, 138).
    const engine::Vec2 labelPlaces[] = {{size.width / 4, 3 * size.height / 4},
                                        {3 * size.width / 4, 3 * size.height / 4},
                                        {size.width / 4, size.height / 4},
                                        {3 * size.width / 4, size.height / 4}};
    // All four pieces are positioned at the centre of the box, and the anchor decides which way
    // each extends. Piece 0 has its lower right corner there, so it fills up and to the left.
    const engine::Vec2 anchors[] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        engine::Sprite* piece = box->getSprites()[i].get();
        EXPECT_EQ(piece->getAnchorPoint(), anchors[i]);
        EXPECT_EQ(piece->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
        // Inside the frame: its rounded corners (radius about a sixth of the box, from 7 % in)
        // leave a square corner clear from an eighth of the box inwards.
        const float side = piece->getContentSize().width * piece->getScale();
        // For a box 184 wide, the side must lie between 55.2 and 69.
        EXPECT_LE(side, size.width * (0.5f - 0.125f));
        EXPECT_GE(side, size.width * 0.3f) << "still a clear picture";
        EXPECT_EQ(piece->getZOrder(), PLSelectionItem4::kPictureZ);
        engine::LabelTTF* label = box->getLabels()[i].get();
        EXPECT_EQ(label->getString(), "?");
        EXPECT_EQ(label->getPosition(), labelPlaces[i]);
        // The parentheses keep the preprocessor from splitting the macro's arguments at the commas
        // inside the braces.
        EXPECT_EQ(label->getFontFillColor(), (engine::Color3B{41, 178, 230}));
    }
    // Locked: only the lock, whatever is solved.
    box->setPassed(0);
    box->setPassed(2);
    EXPECT_TRUE(box->getLockIcon()->isVisible());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(box->getSprites()[i]->isVisible());
        EXPECT_FALSE(box->getLabels()[i]->isVisible());
    }
    // The marks for pieces 0 and 2 were made under the lock and have to appear now, without being
    // set again.
    box->setUnlocked(true);
    EXPECT_FALSE(box->getLockIcon()->isVisible());
    const bool solved[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->getSprites()[i]->isVisible(), solved[i]);
        EXPECT_EQ(box->getLabels()[i]->isVisible(), !solved[i]);
    }
}

TEST_F(SelectionBoxes, TheSelectedPieceOfAnOpenFourPartBoxLightsItsQuarter) {
    PLSelectionItem4* box = PLSelectionItem4::create(pieces(), this, &SelectionBoxes::onChosen);
    ASSERT_TRUE(box);
    engine::Node* pressed = box->getSelectedImage();
    box->setSelectedIndex(2);  // locked: ignored
    EXPECT_EQ(box->getSelectedIndex(), 0);
    EXPECT_EQ(box->getSelectedImage(), pressed);

    box->setUnlocked(true);
    // Two picks in a row show that the second highlight replaces the first, and leave piece 1
    // selected for the range check below.
    for (int piece : {3, 1}) {
        box->setSelectedIndex(piece);
        EXPECT_EQ(box->getSelectedIndex(), piece);
        // Fetched again after each pick, since the box may hold a different node as its selected
        // image by then.
        auto* highlight = dynamic_cast<engine::Sprite*>(box->getSelectedImage());
        ASSERT_TRUE(highlight);
        EXPECT_EQ(highlight->getDisplayName(),
                  PEGLOOM_SOURCE_DIR "/assets/box_bg_a_" + std::to_string(piece) + ".png");
    }
    // Valid pieces are 0 to 3; any other index must leave the earlier choice in place rather than
    // reset it to 0.
    box->setSelectedIndex(4);
    EXPECT_EQ(box->getSelectedIndex(), 1);
}

TEST_F(SelectionBoxes, AFourPartBoxNeedsExactlyFourPieces) {
    std::vector<engine::Sprite*> three = pieces();
    three.pop_back();
    // The refusal is a null result from create(), so callers that assemble the pieces themselves
    // have to check it.
    EXPECT_FALSE(PLSelectionItem4::create(three, this, &SelectionBoxes::onChosen));
}

TEST_F(SelectionBoxes, TheStageNumberBoxShowsItsNumberInTheMiddle) {
    PLStageNumberSprite* box = PLStageNumberSprite::create(12);
    ASSERT_TRUE(box);
    EXPECT_TRUE(shows(box, "box_level.png"));
    // The box is itself the background sprite and the label its sole child, which makes index 0
    // valid below.
    ASSERT_EQ(box->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::LabelTTF*>(box->getChildren()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "12");
    EXPECT_EQ(label->getPosition(),
              engine::Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
    // The text scales with the box: a height of 100 would give a font size of 80.
    EXPECT_FLOAT_EQ(label->getFontSize(), box->getContentSize().height * 0.8f);
}

}  // namespace
