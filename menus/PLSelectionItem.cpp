/*
 * Builds a menu box with a picture and a lock icon stacked at its centre, and shows one or the
 * other. Two independent flags decide which: each setter stores its flag and calls
 * updateAppearence, which works out the look from both, so they may be set in any order.
 */
#include "menus/PLSelectionItem.h"

#include "engine/gfx/Sprite.h"

PLSelectionItem* PLSelectionItem::create(const std::string& picturePath,
                                         const engine::MenuCallback& callback) {
    return engine::createAutoreleased<PLSelectionItem>(picturePath, callback);
}

bool PLSelectionItem::init(const std::string& picturePath, const engine::MenuCallback& callback) {
    if (!MenuItemSprite::init(engine::Sprite::createWithSpriteFrameName("box_bg.png"),
                              engine::Sprite::createWithSpriteFrameName("box_bg_a.png"), nullptr, callback))
        return false;
    const engine::Size box = getContentSize();
    const engine::Vec2 centre(box.width / 2, box.height / 2);

    puzzleImage_ = engine::Sprite::create(picturePath);
    if (puzzleImage_) {
        puzzleImage_->setPosition(centre);
        const float width = puzzleImage_->getContentSize().width;
        // Fits the picture to the box's width and keeps its proportions: 300 units wide in a box
        // of 150 gives a scale of 0.5. A width of zero is left unscaled.
        if (width > 0) puzzleImage_->setScale(box.width / width);
        addChild(puzzleImage_);
    }
    // After the picture, so it draws over it.
    lockIcon_ = engine::Sprite::createWithSpriteFrameName("icon_lock.png");
    if (lockIcon_) {
        lockIcon_->setPosition(centre);
        addChild(lockIcon_);
    }
    // Comes last because it applies the first look to the children made above.
    setUnlocked(false);
    return true;
}

void PLSelectionItem::setUnlocked(bool unlocked) {
    unlocked_ = unlocked;
    updateAppearence();
}

void PLSelectionItem::setIsPassed(bool passed) {
    passed_ = passed;
    updateAppearence();
}

void PLSelectionItem::updateAppearence() {
    // A chapter passed but still locked goes on showing the lock.
    const bool solved = unlocked_ && passed_;
    if (lockIcon_) {
        // When solved, the icon is hidden, so its frame is left as it is.
        if (!solved) lockIcon_->setSpriteFrame(unlocked_ ? "icon_unlock.png" : "icon_lock.png");
        lockIcon_->setVisible(!solved);
    }
    if (puzzleImage_) puzzleImage_->setVisible(solved);
}
