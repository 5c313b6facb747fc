/*
 * Builds the category, back and go buttons and the chapter menu of pack 0, then answers taps, keys
 * and one notification. Choosing a category goes through showChapterMenu, which replaces the menu
 * and copies the stored flags onto its boxes. A tapped box, the go button and Enter all meet in
 * onPlay, pass the lock test in onSelected and end in onAnimationDone, which records the puzzle
 * before the scene changes. These paths share chapterMenu_, a plain pointer to a child of the
 * layer, which is null when no menu could be built.
 */
#include "menus/Selection.h"

#include <algorithm>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/Menu.h"
#include "menus/MenuItemSpriteExt.h"
#include "menus/PLSelectionItem4.h"
#include "menus/PLSelectionMenu.h"
#include "menus/RadioMenu.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "progress/SavedBoard.h"
#include "puzzle/PLMapData.h"

namespace {

// Offsets are from the screen centre and step by 140, the button side, so the four buttons stand
// edge to edge from -280 to 280. The delays step by 1/6 s while one growth lasts 1/3 s, so
// neighbours overlap and the last button is full size after 1 s.
struct Category {
    const char* frame;
    float xOffset;
    float growDelay;
};

// Indexed by pack.
constexpr Category kCategories[Selection::kCategoryCount] = {
    {"button_free-b.png", -210, 1.0f / 6},
    {"button_animal-b.png", -70, 1.0f / 3},
    {"button_symbol-b.png", 70, 1.0f / 2},
    {"button_food-b.png", 210, 2.0f / 3},
};
constexpr float kCategoryButtonSide = 140;
constexpr float kCategoryRise = 255;
constexpr float kGoDelay = 1.5f;
constexpr float kGoDrop = 360;
constexpr float kBackSlide = 5.0f / 24;
constexpr float kFirstFadeDelay = 5.0f / 12;

// Makes a new action per call, since each button runs its own; it takes a button from the scale 0
// set in init to full size.
engine::FiniteTimeAction* grow() {
    return engine::ScaleTo::create(Selection::kGrowDuration, 1);
}

// The icon inside a category button: the button's normal image holds it.
engine::Node* iconOf(engine::Node* node) {
    // Returns nullptr for a sender of another type and for a button whose icon frame was missing,
    // so the handlers can simply stop there.
    auto* button = dynamic_cast<MenuItemSpriteExt*>(node);
    if (!button || button->getChildren().empty()) return nullptr;
    engine::Node* image = button->getChildren().front();
    return image->getChildren().empty() ? nullptr : image->getChildren().front();
}

}  // namespace

engine::Scene* Selection::scene() {
    return sceneWithLayer<Selection>();
}

bool Selection::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // The screen's frames, also when it is the first one shown; a chosen pack's icon grows.
    Common::loadInGame(this, kIconPressedScale);

    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("popup_bg_b.png")) {
        background->setPosition(centre);
        addChild(background, 0);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(
            GameData::sharedGameData()->getStaticText("title_puzzleselection.png"))) {
        title->setAnchorPoint({1, 1});
        title->setPosition(visible.width, visible.height);
        addChild(title, 0);
    }

    // The two menus use different coordinates: this one sits at the screen centre, so back and go
    // are placed relative to it, while the categories menu sits at 0, 0 and its buttons add the
    // centre themselves.
    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(centre);
    RadioMenu* categories = RadioMenu::create();
    categories->setPosition(0, 0);
    // Before the chapter grid, which sees every touch first otherwise: where a category button is
    // drawn over the top row of boxes, a tap there is the button's alone.
    categories->setTouchPriority(kCategoryTouchPriority);
    addChild(buttons, kMenuZ);
    addChild(categories, kMenuZ);

    for (int pack = 0; pack < kCategoryCount; ++pack) {
        const Category& category = kCategories[pack];
        engine::Node* image = engine::Node::create();
        image->setContentSize({kCategoryButtonSide, kCategoryButtonSide});
        // The icon stands on the button's place and grows from its base. The button hangs up
        // from there too, so its touch area is the icon's and not the top row of boxes below.
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(category.frame)) {
            icon->setAnchorPoint({0.5f, 0});
            icon->setPosition(kCategoryButtonSide / 2, 0);
            image->addChild(icon);
        }
        MenuItemSpriteExt* button = MenuItemSpriteExt::create(image, nullptr, this, &Selection::onLevel);
        if (!button) return false;
        // The handlers have to be in place before setSelectedItem below, which presses the first
        // button and so starts its icon's animation.
        button->setSelectedHandler(this, &Selection::onIconSelected);
        button->setUnselectedHandler(this, &Selection::onIconUnselected);
        button->setAnchorPoint({0.5f, 0});
        button->setPosition(centre.x + category.xOffset, centre.y + kCategoryRise);
        button->setScale(0);
        // onLevel reads the pack back from this tag.
        button->setTag(pack);
        button->runAction(engine::Sequence::create(engine::DelayTime::create(category.growDelay), grow()));
        categories->addChild(button);
        // This only shows pack 0 as chosen and does not activate it, so its chapter menu is built
        // separately at the end of init.
        if (pack == 0) categories->setSelectedItem(button);
    }

    if (engine::MenuItemSprite* back = Common::createFrameItem(
            "button_back.png", "button_back_a.png", engine::MenuCallback(this, &Selection::onBack))) {
        back->setAnchorPoint({0, 1});
        back->setPosition(20, 563);
        // Slides in from above the top edge to the top-left corner.
        back->runAction(engine::MoveTo::create(kBackSlide, {20 - centre.x, 480}));
        buttons->addChild(back);
    }
    const GameData& texts = *GameData::sharedGameData();
    if (engine::MenuItemSprite* go = Common::createFrameItem(
            texts.getStaticText("button_go.png"), texts.getStaticText("button_go_a.png"),
            engine::MenuCallback(this, &Selection::onPlay))) {
        go->setPosition(0, -kGoDrop);
        go->setScale(0);
        go->runAction(engine::Sequence::create(engine::DelayTime::create(kGoDelay), grow()));
        buttons->addChild(go);
    }

    // The first menu goes above the buttons' z and waits 5/12 s; later ones come from onLevel with
    // z 0 and no wait. Its ninth box starts to fade in at 5/12 + 8 x 0.125, about 1.42 s, and is
    // done at about 1.71 s.
    showChapterMenu(0, kFirstChapterMenuZ, kFirstFadeDelay);
    return chapterMenu_ != nullptr;
}

// ---- packs ----

void Selection::onLevel(engine::Ref* sender) {
    Sound::playSFX("click");
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    showChapterMenu(button->getTag(), 0, 0);
}

// Swaps in a new menu for the pack. The old one goes first and the pointer is cleared with it, so
// after a failed create chapterMenu_ is null and not left on a removed node.
void Selection::showChapterMenu(int pack, int zOrder, float fadeDelay) {
    if (chapterMenu_) {
        chapterMenu_->removeFromParentAndCleanup(true);
        chapterMenu_ = nullptr;
    }
    PLSelectionMenu* menu = PLSelectionMenu::create(pack);
    if (!menu) {
        engine::log("no chapter menu for pack %d", pack);
        return;
    }
    chapterMenu_ = menu;
    applyStoredFlags(*menu);
    // The boxes are made transparent before the menu joins the layer, so they don't show at full
    // strength ahead of their fade.
    menu->setHidden(true);
    addChild(menu, zOrder);
    menu->animate(fadeDelay);
}

// Needs a freshly built menu, as it only adds marks and takes none away. Open, solved and
// in-progress are looked up independently for each chapter.
void Selection::applyStoredFlags(PLSelectionMenu& menu) {
    const int pack = menu.getPack();
    const PLMapData* catalogue = PLMapData::sharedInstance();
    for (int i = 0; i < catalogue->getCount(pack); ++i) {
        if (PLGameConfig::isPuzzleUnlock(pack, i)) {
            engine::log("menu unlock %d", i);
            menu.setUnlockIndex(i);
        }
        if (PLGameConfig::isPuzzlePass(pack, i)) {
            engine::log("menu set pass %d", i);
            menu.setPassedIndex(i, 0);
        }
        // A single puzzle may have a sub count of 0, yet its board is looked up as piece 0, hence
        // at least one round. With a count of 4, pieces 0 to 3 are tried and the first board found
        // is enough, as the box carries one ball.
        const int pieces = std::max(1, catalogue->getSubCount(pack, i));
        for (int piece = 0; piece < pieces; ++piece) {
            if (!SavedBoard::exists(pack, i, piece)) continue;
            menu.setInProgressIndex(i);
            break;
        }
        // A four-part chapter's solves are kept per piece.
        if (catalogue->getSubCount(pack, i) < 2) continue;
        for (int piece = 0; piece < PLSelectionItem4::kPieceCount; ++piece) {
            if (!PLGameConfig::isSubChapterPass(pack, i, piece)) continue;
            engine::log("menu set pass %d piece %d", i, piece);
            menu.setPassedIndex(i, piece);
        }
    }
}

// Grows the icon to 1.35 in 0.2 s, then rocks it for 0.56 s and leaves it upright and enlarged.
// The 20 degree swings take twice as long as the 10 degree ones at either end, which keeps the
// speed even. The radio menu can press the same button again, so a running animation is stopped
// and the scale reset first. Only the icon's actions are stopped; the button's own growth runs on.
void Selection::onIconSelected(engine::Node* node) {
    engine::Node* icon = iconOf(node);
    if (!icon) return;
    icon->stopAllActions();
    icon->setScale(1);
    icon->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, kIconPressedScale), engine::RotateTo::create(0.07f, 10),
        engine::RotateTo::create(0.14f, -10), engine::RotateTo::create(0.14f, 10),
        engine::RotateTo::create(0.14f, -10), engine::RotateTo::create(0.07f, 0)));
}

void Selection::onIconUnselected(engine::Node* node) {
    engine::Node* icon = iconOf(node);
    if (!icon) return;
    // Without the stop, a sequence still running would enlarge and tilt the icon again after the
    // reset.
    icon->stopAllActions();
    icon->setScale(1);
    icon->setRotation(0);
}

// ---- starting a puzzle ----

void Selection::onSelectEvent(engine::Ref*) {
    onPlay(nullptr);
}

void Selection::onPlay(engine::Ref*) {
    Sound::playSFX("click");
    onSelected();
}

// A locked chapter gets no further than the click already played by onPlay.
void Selection::onSelected() {
    if (!chapterMenu_) return;
    if (PLGameConfig::isPuzzleUnlock(chapterMenu_->getPack(), chapterMenu_->getSelectedChapter()))
        onAnimationDone();
}

// Expects a chapter menu to be present and the chapter to be open; onSelected checks both. The
// puzzle is set before the scene change because the board opens on the current puzzle.
void Selection::onAnimationDone() {
    GameData::sharedGameData()->setPuzzle(chapterMenu_->getPack(), chapterMenu_->getSelectedChapter(),
                                          chapterMenu_->getSelectedSubChapter());
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_BOARD,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

// ---- leaving ----

void Selection::onBack(engine::Ref*) {
    Sound::playSFX("click");
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

void Selection::onKeyPressed(const engine::KeyEvent& event) {
    // A key held with a modifier is ignored, and without a chapter menu Enter does nothing either.
    if (!chapterMenu_ || event.modifiers != engine::kModifierNone) return;
    switch (event.key) {
        case engine::Key::Left:
        case engine::Key::Up:
        case engine::Key::PageUp:
            return chapterMenu_->turnPage(-1);
        case engine::Key::Right:
        case engine::Key::Down:
        case engine::Key::PageDown:
            return chapterMenu_->turnPage(1);
        case engine::Key::Enter:
            return onPlay(nullptr);
        default:
            return;
    }
}

// One event turns one page however far the wheel moved: 3 notches turn back one page, as 1 does.
void Selection::onWheel(float notches) {
    // Scrolling up brings the page before, as it brings what is above in a list.
    if (chapterMenu_ && notches != 0) chapterMenu_->turnPage(notches > 0 ? -1 : 1);
}

// Leads to the same screen as onBack, but with a flip and without the click.
void Selection::onBackKey() {
    Layer::onBackKey();
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_FLIP_X);
}

// Paired with onExit, so that each return to the screen registers one observer and a box tap
// starts the puzzle once.
void Selection::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter::shared().addObserver(this, &Selection::onSelectEvent,
                                                     PLSelectionMenu::kSelectedNotification);
}

void Selection::onExit() {
    Layer::onExit();
    engine::NotificationCenter::shared().removeAllObservers(this);
}
