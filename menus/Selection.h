// Selection: the puzzle selection screen. Four category buttons (free, animal, symbol, food)
// choose the pack; the pack's chapter menu below shows its boxes with the lock and solved marks
// of the stored flags (and a ball on a box whose board is kept in progress). Tapping an open box
// starts its puzzle on the board; the go button starts the selected box again; the back button
// and the back key return to the main menu.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class PLSelectionMenu;

class Selection : public engine::Layer {
public:
    static constexpr int kMenuZ = 103;
    // The category buttons take touches before the chapter grid (SlidingMenuGrid::kTouchPriority).
    static constexpr int kCategoryTouchPriority = -131;
    static constexpr int kFirstChapterMenuZ = 104;
    // Category buttons carry their pack as tag.
    static constexpr int kCategoryCount = 4;
    static constexpr float kGrowDuration = 1.0f / 3;
    static constexpr float kIconPressedScale = 1.35f;

    static Selection* create() { return engine::createAutoreleased<Selection>(); }
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "Selection"; }

    // ---- packs ----
    // A category button was activated; its tag is the pack. The pack's chapter menu is rebuilt,
    // also when it is already shown.
    void onLevel(engine::Ref* sender);
    // The chosen category's icon grows and wobbles; the others go back to normal.
    void onIconSelected(engine::Node* node);
    void onIconUnselected(engine::Node* node);
    // Shows the stored flags of the menu's pack on its boxes.
    static void applyStoredFlags(PLSelectionMenu& menu);
    PLSelectionMenu* getChapterMenu() const { return chapterMenu_; }

    // ---- starting a puzzle ----
    // "pegloom_go": a box was chosen.
    void onSelectEvent(engine::Ref* object);
    void onPlay(engine::Ref* sender);
    // Starts the selected chapter and piece when the chapter is open.
    void onSelected();
    void onAnimationDone();

    // ---- leaving ----
    void onBack(engine::Ref* sender);
    void onBackKey() override;
    // Arrows and Page Up/Down turn the chapter pages, Enter starts the selected box; so does the
    // wheel turn pages.
    void onKeyPressed(const engine::KeyEvent& event) override;
    void onWheel(float notches) override;
    // "pegloom_go" is observed while the screen is shown.
    void onEnter() override;
    void onExit() override;

private:
    void showChapterMenu(int pack, int zOrder, float fadeDelay);

    // A child of the layer.
    PLSelectionMenu* chapterMenu_ = nullptr;
};
