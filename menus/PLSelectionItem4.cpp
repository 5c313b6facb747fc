/*
 * Lays out four pictures and four "?" labels around the centre of one menu box and switches them
 * by state. init fills sprites_ and labels_ in piece order, and the same index 0 to 3 then selects
 * the picture, the label, the passed flag and the highlight image. The setters change the state
 * and leave the visible result to updateAppearence, which needs a completed init because it reads
 * all four places of both lists.
 */
#include "menus/PLSelectionItem4.h"

#include <string>

#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"

namespace {

constexpr float kLabelSize = 40;
const engine::Color3B kLabelColour{41, 178, 230};
// Each piece hangs from the box's centre into its own quarter.
const engine::Vec2 kPieceAnchors[] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
// The pictures keep this share of the box's width clear at each side, so their square corners
// stay inside the frame's rounded corners.
constexpr float kPictureInset = 0.13f;
// Quarter centres in quarters of the box's width and height.
const engine::Vec2 kLabelPlaces[] = {{1, 3}, {3, 3}, {1, 1}, {3, 1}};

}  // namespace

PLSelectionItem4* PLSelectionItem4::create(const std::vector<engine::Sprite*>& pieceSprites,
                                           const engine::MenuCallback& callback) {
    return engine::createAutoreleased<PLSelectionItem4>(pieceSprites, callback);
}

bool PLSelectionItem4::init(const std::vector<engine::Sprite*>& pieceSprites,
                            const engine::MenuCallback& callback) {
    // Checked before anything is built, since the loop below indexes four sprites and uses each
    // without a further test.
    if (pieceSprites.size() != kPieceCount) return false;
    for (engine::Sprite* piece : pieceSprites)
        if (!piece) return false;
    if (!MenuItemSprite::init(engine::Sprite::createWithSpriteFrameName("box_bg.png"),
                              engine::Sprite::createWithSpriteFrameName("box_bg_a.png"), nullptr, callback))
        return false;
    const engine::Size box = getContentSize();
    const engine::Vec2 centre(box.width / 2, box.height / 2);

    const float pieceWidth = pieceSprites[0]->getContentSize().width;
    // In a box of 200 the four pictures share 200 * 0.74 = 148 units. A piece 296 wide gets 148 /
    // 296 * 0.5 = 0.25 and becomes 74 wide, leaving 26 clear at each side. The first piece's width
    // sets the scale for all four, so they should be equal in size.
    const float scale = pieceWidth > 0 ? box.width * (1 - 2 * kPictureInset) / pieceWidth * 0.5f : 1;
    for (int i = 0; i < kPieceCount; ++i) {
        engine::Sprite* piece = pieceSprites[static_cast<size_t>(i)];
        piece->setAnchorPoint(kPieceAnchors[i]);
        piece->setPosition(centre);
        piece->setScale(scale);
        // A counted reference is kept besides the one in the child list, so the entry stays valid
        // even if the child is removed.
        sprites_.emplace_back(piece);
        addChild(piece, kPictureZ);

        engine::LabelTTF* label = engine::LabelTTF::create("?", "fonts/DreamOfMe.ttf", kLabelSize);
        if (!label) return false;
        // For a box of 200 by 200, place {1, 3} gives (50, 150), the middle of the top-left
        // quarter.
        label->setPosition(box.width / 4 * kLabelPlaces[i].x, box.height / 4 * kLabelPlaces[i].y);
        label->setFontFillColor(kLabelColour);
        labels_.emplace_back(label);
        addChild(label, kLabelZ);
    }
    lockIcon_ = engine::Sprite::createWithSpriteFrameName("icon_lock.png");
    if (lockIcon_) {
        lockIcon_->setPosition(centre);
        addChild(lockIcon_, kLockZ);
    }
    passedPieces_.fill(false);
    // Must follow the loop, because updateAppearence reads four entries from both lists.
    setUnlocked(false);
    return true;
}

void PLSelectionItem4::setUnlocked(bool unlocked) {
    unlocked_ = unlocked;
    updateAppearence();
}

void PLSelectionItem4::setPassed(int piece) {
    if (piece < 0 || piece >= kPieceCount) return;
    // Recorded even while the box is locked; the picture then appears when it is unlocked.
    passedPieces_[static_cast<size_t>(piece)] = true;
    updateAppearence();
}

bool PLSelectionItem4::isPiecePassed(int piece) const {
    // The range is tested first, so a bad number gives false without touching the array.
    return piece >= 0 && piece < kPieceCount && passedPieces_[static_cast<size_t>(piece)];
}

void PLSelectionItem4::setSelectedIndex(int piece) {
    if (!unlocked_ || piece < 0 || piece >= kPieceCount) return;
    engine::log("setSelectedIndex %i", piece);
    // Stored before the highlight is loaded, so the selection holds even when that image is
    // missing and the former pressed image stays.
    selectedIndex_ = piece;
    // One image per quarter, so the pressed box lights only the quarter that was touched.
    if (engine::Sprite* highlight = engine::Sprite::create(engine::formatString("box_bg_a_%i.png", piece)))
        setSelectedImage(highlight);
    updateAppearence();
}

void PLSelectionItem4::updateAppearence() {
    // In an open box each quarter shows either its label or its picture; in a locked one both are
    // hidden.
    for (size_t i = 0; i < kPieceCount; ++i) {
        labels_[i]->setVisible(unlocked_ && !passedPieces_[i]);
        sprites_[i]->setVisible(unlocked_ && passedPieces_[i]);
    }
    if (lockIcon_) {
        if (!unlocked_) lockIcon_->setSpriteFrame("icon_lock.png");
        lockIcon_->setVisible(!unlocked_);
    }
}
