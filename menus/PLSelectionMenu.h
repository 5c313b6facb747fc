// PLSelectionMenu: the chapter menu of one pack: a box per chapter in pages of 3 x 3, a single
// box for a single puzzle and a four-part box for a four-part one. Tapping a box selects it (and,
// on a four-part box, the touched piece) and posts "pegloom_go". The selection screen tells the
// menu which chapters are open and solved; the menu reads no stored flags itself.
#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "menus/SlidingMenuGrid.h"

class PLSelectionMenu : public SlidingMenuGrid {
public:
    static constexpr const char* kSelectedNotification = "pegloom_go";
    static constexpr int kColumns = 3;
    static constexpr int kRows = 3;
    static constexpr float kSwipeDeadZone = 30;
    // The boxes fade in one after another.
    static constexpr float kFadeStagger = 0.125f;
    static constexpr float kFadeDuration = 7.0f / 24;
    // "2 / 3" centred under each page's last row when there are several; tag kPageLabelTag + the
    // page.
    static constexpr int kPageLabelTag = 2000;
    static constexpr float kPageLabelSize = 44;
    static constexpr engine::Color3B kPageLabelColour{30, 120, 130};
    // A ball in the corner of a box whose puzzle has a board kept in progress.
    static constexpr int kInProgressTag = 2100;
    static constexpr int kInProgressZ = 104;
    static constexpr const char* kInProgressFrame = "ball_2_.png";
    static constexpr float kInProgressShareOfBox = 0.3f;
    static constexpr float kInProgressInset = 24;

    // Autoreleased; nullptr for a pack outside 0..3 or without the box art.
    static PLSelectionMenu* create(int pack);
    bool init(int pack);
    using SlidingMenuGrid::init;
    const char* className() const override { return "PLSelectionMenu"; }

    // The spacing of columns and rows, and the first box's place (x from the left, y down from
    // the top), for a visible size.
    static float gridSpacing(const engine::Size& visible);
    static engine::Vec2 gridOrigin(const engine::Size& visible);

    // ---- selection ----
    // Target of every box: marks it as the selected one and posts "pegloom_go".
    void onSelected(engine::Ref* sender);
    int getSelectedChapter() const { return selectedChapter; }
    int getPack() const { return pack; }
    // The selected piece of the selected chapter's box when it has four, else 0.
    int getSelectedSubChapter() const;
    // A touch that let go of the selected box's press (a drag that began on it, a cancel)
    // leaves it showing its mark all the same.
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // ---- looks ----
    // After `delay`, box i fades in after i x kFadeStagger.
    void animate(float delay);
    // Makes every box transparent, whatever the flag says.
    void setHidden(bool flag);
    void setUnlockIndex(int chapter);
    // A single box shows its picture (`piece` unused); a four-part box shows that piece's.
    void setPassedIndex(int chapter, int piece);
    // Marks the box of a chapter with a board kept in progress.
    void setInProgressIndex(int chapter);

    size_t getItemCount() const { return items.size(); }
    engine::MenuItem* getItem(int chapter) const;

    void describe(engine::NodeDescriber& out) const override;

private:
    void showSelectedMark();
    void addPageLabels();

    int pack = 0;
    int selectedChapter = 0;
    std::vector<engine::RefPtr<engine::MenuItem>> items;
};
