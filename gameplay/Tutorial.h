// Tutorial: the rule pages, opened from the main menu. Over a still picture of the board, each of
// six pages lays a veil drawn through the "gradient" program with bars, a band and rings at the
// places it explains (three of them the board's tool buttons), slides in its text in the current
// language and brings in the back, home and next buttons. Home and the back key return to the
// main menu.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"

class ShaderLayer;

class Tutorial : public engine::Layer {
public:
    static constexpr int kPageCount = 6;
    static constexpr float kFirstPageDelay = 0.75f;

    // Children and their z-orders.
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kBackgroundZ = 50;
    static constexpr int kOverlayTag = 1001;
    static constexpr int kOverlayZ = 100;
    static constexpr int kTextBoxTag = 1002;
    static constexpr int kTextBoxZ = 110;
    static constexpr int kMenuTag = 1003;
    static constexpr int kMenuZ = 120;
    static constexpr int kHomeTag = 1004;
    static constexpr int kBackTag = 1005;
    static constexpr int kNextTag = 1006;
    // The marker ring inside the overlay that pages 4 to 6 move instead of growing a new one.
    static constexpr int kRingTag = 1007;
    static constexpr int kHighlightZ = 110;

    static Tutorial* create() { return engine::createAutoreleased<Tutorial>(); }
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "Tutorial"; }

    // ---- navigation ----
    // Next and back do nothing past the last and first page (beyond their click).
    void onNext(engine::Ref* sender);
    void onBack(engine::Ref* sender);
    void onHome(engine::Ref* sender);
    void onBackKey() override;

    // Builds the current page; a page number outside 1..6 does nothing.
    void goPage();
    int getPage() const { return page_; }

private:
    // The shapes of the current page inside `overlay`; `hadRing` says whether the page before
    // showed a marker ring, which stood at `ringAt`.
    void addShapes(ShaderLayer* overlay, bool hadRing, const engine::Vec2& ringAt);
    void addTextBox();
    void showButtons();

    int page_ = 1;
    engine::MenuItem* back_ = nullptr;  // children of the menu
    engine::MenuItem* home_ = nullptr;
    engine::MenuItem* next_ = nullptr;
};
