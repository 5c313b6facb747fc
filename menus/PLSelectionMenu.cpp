/*
 * Builds the paged grid of chapter boxes for one pack and keeps one of them marked as selected.
 * The index in items is the chapter number, and getItem is the checked way from one to the other
 * for the methods that take a chapter. A tap reaches onSelected, which moves the mark, stores the
 * chapter and posts a notification without data, so listeners ask the menu for the selection. The
 * touch handlers restore the mark after the grid's own handling.
 */
#include "menus/PLSelectionMenu.h"

#include <algorithm>

#include "app/Common.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "menus/PLSelectionItem.h"
#include "menus/PLSelectionItem4.h"
#include "puzzle/PLMapData.h"

PLSelectionMenu* PLSelectionMenu::create(int pack) {
    return engine::createAutoreleased<PLSelectionMenu>(pack);
}

float PLSelectionMenu::gridSpacing(const engine::Size& visible) {
    // Grows with the screen's height from 164 units at a height of 861.
    const int k = static_cast<int>(static_cast<double>(visible.height) / 3.5);
    // At a height of 1136, k is 324, q is 2 * 78 / 6 = 26 and the spacing is 216. Heights under
    // 861 make q negative and the spacing smaller than 164. As k is a whole number, the result
    // moves in steps of two thirds of a unit.
    const float q = static_cast<float>(2 * (k - 246)) / 6;
    return q + q + 164;
}

engine::Vec2 PLSelectionMenu::gridOrigin(const engine::Size& visible) {
    const float s = gridSpacing(visible);
    // Comes to half the height, less one spacing, plus 20. A screen of 640 by 1136 has a spacing
    // of 216, so y is 108 + 568 - 324 + 20 = 372 and x is 320 - (288 - 108) = 140.
    const double y = (s / 2 + visible.height / 2) - 1.5 * s + 20;
    return {visible.width / 2 - (288 - s / 2), static_cast<float>(y)};
}

bool PLSelectionMenu::init(int pack) {
    // Refused before the pack number is used to ask the catalogue for anything.
    if (pack < 0 || pack >= PLMapData::kPackCount) return false;
    this->pack = pack;
    items.clear();

    const PLMapData* catalogue = PLMapData::sharedInstance();
    const engine::MenuCallback chosen(this, &PLSelectionMenu::onSelected);
    std::vector<engine::MenuItem*> boxes;
    for (int i = 0; i < catalogue->getCount(pack); ++i) {
        engine::MenuItem* box = nullptr;
        // A chapter with fewer than two parts gets the single box, any other the four-part one.
        if (catalogue->getSubCount(pack, i) < 2) {
            box = PLSelectionItem::create(catalogue->getPngPath(pack, i, 0), chosen);
        } else {
            std::vector<engine::Sprite*> pieces;
            // A picture that fails to load adds a null here, which the four-part box refuses, and
            // the whole menu then fails to build. The single box tolerates a missing picture.
            for (int j = 0; j < PLMapData::kPieceCount; ++j)
                pieces.push_back(engine::Sprite::create(catalogue->getPngPath(pack, i, j)));
            box = PLSelectionItem4::create(pieces, chosen);
        }
        if (!box) return false;
        // Both lists are filled in chapter order: items holds counted references for this class,
        // while boxes only passes plain pointers to the grid.
        items.emplace_back(box);
        boxes.push_back(box);
    }

    const engine::Size visible = Common::getVisibleSize();
    const float s = gridSpacing(visible);
    if (!initWithArray(boxes, kColumns, kRows, gridOrigin(visible), engine::Vec2(s, s), false)) return false;

    selectedChapter = 0;
    // The first chapter is marked directly, without the notification that a tap posts.
    if (!items.empty()) items.front()->selected();
    SetSwipeDeadZone(kSwipeDeadZone);
    // Has to come after initWithArray, because the labels depend on the grid's page count.
    addPageLabels();
    return true;
}

void PLSelectionMenu::addPageLabels() {
    // With one page there is nowhere else to go, and nothing to say.
    if (getPageCount() < 2) return;
    const float spacing = gridSpacing(Common::getVisibleSize());
    for (int page = 1; page <= getPageCount(); ++page) {
        engine::LabelTTF* label = Common::createNormalLabel(
            engine::formatString("%d / %d", page, getPageCount()), kPageLabelSize, kPageLabelColour);
        if (!label) continue;
        label->setTag(kPageLabelTag + page);
        // The shift below starts from the position the label has once it is handed to the grid, so
        // this call must come first.
        setPageLabel(page, label);
        // The grid hangs a label from its first column; this one is centred under the middle
        // column, with the go button, so it does not look pushed aside.
        label->setPositionX(label->getPositionX() - label->getContentSize().width / 2 +
                            static_cast<float>(kColumns - 1) / 2 * spacing);
    }
}

void PLSelectionMenu::setInProgressIndex(int chapter) {
    engine::MenuItem* box = getItem(chapter);
    // The tag shows that a mark is already there, so repeated calls add no second one. A chapter
    // outside the list is ignored.
    if (!box || box->getChildByTag(kInProgressTag)) return;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(kInProgressFrame);
    if (!mark) return;
    const engine::Size size = box->getContentSize();
    // The longer side is measured, so a mark of any proportions stays within the chosen share of
    // the box's width.
    const float side = std::max(mark->getContentSize().width, mark->getContentSize().height);
    if (side > 0) mark->setScale(size.width * kInProgressShareOfBox / side);
    // Anchored by its bottom-right corner, the mark sits the same inset away from the box's right
    // and bottom edges.
    mark->setAnchorPoint({1, 0});
    mark->setPosition(size.width - kInProgressInset, kInProgressInset);
    box->addChild(mark, kInProgressZ, kInProgressTag);
}

// ---- selection ----

void PLSelectionMenu::onSelected(engine::Ref* sender) {
    // All boxes return to their normal look first, so that no earlier mark is left beside the new
    // one.
    for (const auto& box : items) box->unselected();
    const auto found =
        std::find_if(items.begin(), items.end(),
                     [sender](const engine::RefPtr<engine::MenuItem>& box) { return box.get() == sender; });
    if (found == items.end()) return;
    (*found)->selected();
    // Updated before the notification goes out, so a listener that reads the selection gets the
    // new chapter.
    selectedChapter = static_cast<int>(found - items.begin());
    engine::NotificationCenter::shared().postNotification(kSelectedNotification);
}

int PLSelectionMenu::getSelectedSubChapter() const {
    // For a single box, or when no item matches the chapter, the cast gives null and the piece is
    // 0.
    auto* box = dynamic_cast<PLSelectionItem4*>(getItem(selectedChapter));
    return box ? box->getSelectedIndex() : 0;
}

void PLSelectionMenu::onTouchEnded(engine::Touch* touch) {
    // The grid handles the touch first; the mark is restored afterwards because that handling may
    // have returned the chosen box to its normal look.
    SlidingMenuGrid::onTouchEnded(touch);
    showSelectedMark();
}

void PLSelectionMenu::onTouchCancelled(engine::Touch* touch) {
    SlidingMenuGrid::onTouchCancelled(touch);
    showSelectedMark();
}

void PLSelectionMenu::showSelectedMark() {
    // The selected box's pressed look is its mark.
    engine::MenuItem* box = getItem(selectedChapter);
    // A box that is already in its pressed look is left alone, so selected() is not run on it
    // again.
    if (box && !box->isSelected()) box->selected();
}

// ---- looks ----

void PLSelectionMenu::animate(float delay) {
    for (size_t i = 0; i < items.size(); ++i) {
        // Box i starts fading in after delay plus i times kFadeStagger, so the boxes appear one
        // after another in chapter order, across all pages.
        items[i]->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::DelayTime::create(static_cast<float>(i) * kFadeStagger),
            engine::FadeIn::create(kFadeDuration)));
    }
}

void PLSelectionMenu::setHidden(bool) {
    // Only the opacity changes, which is what the FadeIn in animate brings back.
    for (const auto& box : items) box->setOpacity(0);
}

void PLSelectionMenu::setUnlockIndex(int chapter) {
    engine::MenuItem* box = getItem(chapter);
    // A box is of one kind or the other, so at most one cast succeeds. For an unknown chapter both
    // give null and nothing happens.
    if (auto* single = dynamic_cast<PLSelectionItem*>(box)) single->setUnlocked(true);
    if (auto* fourPart = dynamic_cast<PLSelectionItem4*>(box)) fourPart->setUnlocked(true);
}

void PLSelectionMenu::setPassedIndex(int chapter, int piece) {
    engine::MenuItem* box = getItem(chapter);
    if (auto* single = dynamic_cast<PLSelectionItem*>(box)) single->setIsPassed(true);
    // Only the four-part box uses the piece number, and it ignores one out of range.
    if (auto* fourPart = dynamic_cast<PLSelectionItem4*>(box)) fourPart->setPassed(piece);
}

engine::MenuItem* PLSelectionMenu::getItem(int chapter) const {
    // The negative test comes first, because the cast to size_t would turn -1 into a huge number.
    if (chapter < 0 || static_cast<size_t>(chapter) >= items.size()) return nullptr;
    return items[static_cast<size_t>(chapter)].get();
}

void PLSelectionMenu::describe(engine::NodeDescriber& out) const {
    SlidingMenuGrid::describe(out);
    out.field("pack", pack);
    out.field("selectedChapter", selectedChapter);
    out.field("selectedSubChapter", getSelectedSubChapter());
}
