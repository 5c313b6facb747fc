/*
 * Shows a sequence of explanatory pages, rebuilding the veil, shapes and text each time the page
 * changes while the background and the three buttons stay. init puts up a black cover and
 * schedules goPage; next and back change page_ and call it again. goPage reads the old marker ring
 * before removing the old overlay, so that the ring can seem to travel from page to page, then
 * calls addShapes, addTextBox and showButtons. Delays stagger these parts: shapes move first, then
 * the text slides in, then the buttons change size.
 */
#include "gameplay/Tutorial.h"

#include <string>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "effects/ShaderLayer.h"
#include "effects/ShaderPrograms.h"
#include "engine/actions/Actions.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/GameData.h"

namespace {

using engine::Vec2;

// The backdrop, the gradient bars and the rings share this tint; kWindow tints the plain
// rectangles of pages 2 and 6.
constexpr engine::Color3B kVeil{200, 0, 0};
constexpr engine::Color3B kWindow{0, 0, 0};
constexpr engine::Color3B kPanel{41, 131, 19};
constexpr engine::Color3B kText{246, 244, 13};
constexpr const char* kTextFont = "fonts/DreamOfMe.ttf";
constexpr float kTextSize = 30;

// Counted from the moment a page is built: the text starts at 0.7 and arrives at 1.0, and the
// buttons start at 1.5 and finish at 1.8, after the shapes have settled.
constexpr float kButtonsDelay = 1.5f;
constexpr float kButtonScaleDuration = 0.3f;
constexpr float kButtonY = 950;
constexpr float kButtonSpacing = 200;
constexpr float kTextDelay = 0.7f;
constexpr float kTextSlide = 0.3f;
constexpr float kGrow = 0.5f;
constexpr float kGlide = 0.3f;
constexpr float kShapeDelay = 0.3f;
constexpr float kHighlightFade = 0.7f;
constexpr float kHighlightScale = 3;

// A white pixel stretched and tinted; a flat colour stays sharp at any size.
engine::Sprite* pixel(const engine::Color3B& colour) {
    engine::Sprite* sprite = engine::Sprite::create("pixel-white.png");
    // An empty sprite stands in when the image is missing, so callers can place and scale the
    // result without a null check. gradientBar and circle fall back in the same way.
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setColor(colour);
    return sprite;
}

// The soft-edged bar pages 3 and 6 lay over a column of clues.
engine::Node* gradientBar() {
    engine::Scale9Sprite* bar = engine::Scale9Sprite::create("gradient.png", {0, 20, 10, 20});
    if (!bar) return engine::Node::create();
    bar->setColor(kVeil);
    bar->setContentSize({50, 600});
    return bar;
}

engine::Sprite* circle(float scale) {
    engine::Sprite* ring = engine::Sprite::createForScale("circle.png", scale);
    if (!ring) ring = engine::Sprite::create();
    ring->setColor(kVeil);
    ring->setScale(scale);
    return ring;
}

// Sizes of the panel and its label, and the two points between which the node holding both slides.
// Each start lies beyond a screen edge: on page 3 a 380 wide panel centred at -200 ends at -10.
struct TextBox {
    engine::Size panel;
    engine::Size label;
    Vec2 start;
    Vec2 end;
};

TextBox textBoxOf(int page) {
    const Vec2 c = Common::getVisibleCenter();
    const float w = Common::getVisibleSize().width;
    switch (page) {
        case 1:
            return {{w - 50, 170}, {500, 170}, {c.x, -120}, {c.x, c.y}};
        case 2: {
            // Right of the still's board, so the words never lie over its balls.
            const float side = w * 0.5f - 330;
            return {{side, 300}, {side - 20, 300}, {w + side, c.y + 80}, {w - 20 - side / 2, c.y + 80}};
        }
        case 3:
            return {{380, 310}, {360, 310}, {-200, c.y + 80}, {210, c.y + 80}};
        case 4:
        case 5:
            return {{350, 200}, {330, 200}, {-200, c.y - 50}, {200, c.y - 50}};
        default:
            // Its last line stays above the tool panel's wave.
            return {{270, 250}, {250, 250}, {w + 150, c.y - 100}, {w - 150, c.y - 100}};
    }
}

// The null test covers a button whose images could not be loaded. Hiding is a shrink to 0, so the
// item stays in the menu and can grow back on a later page.
void scaleButton(engine::MenuItem* button, bool shown) {
    if (!button) return;
    button->runAction(engine::Sequence::create(engine::DelayTime::create(kButtonsDelay),
                                               engine::ScaleTo::create(kButtonScaleDuration, shown ? 1 : 0)));
}

}  // namespace

engine::Scene* Tutorial::scene() {
    return sceneWithLayer<Tutorial>();
}

bool Tutorial::init() {
    if (!Layer::init()) return false;
    page_ = 1;
    Common::loadInGame(this);
    setKeypadEnabled(true);
    const Vec2 c = Common::getVisibleCenter();

    // The image name goes through getStaticText, the same lookup that supplies the page texts.
    if (engine::Sprite* background =
            engine::Sprite::create(GameData::sharedGameData()->getStaticText("tutorial_bg.jpg"))) {
        background->setPosition(c);
        addChild(background, kBackgroundZ, kBackgroundTag);
    }
    // Black until the first page replaces it.
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}), kOverlayZ, kOverlayTag);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // Each row also names the member that keeps its button. An item that cannot be created is
    // skipped and its member stays null, which scaleButton accepts.
    const struct {
        const char* frame;
        float x;
        int tag;
        void (Tutorial::*callback)(engine::Ref*);
        engine::MenuItem** kept;
    } buttons[] = {
        {"button_t_buttom_next", c.x + kButtonSpacing, kNextTag, &Tutorial::onNext, &next_},
        {"button_t_buttom_home", c.x, kHomeTag, &Tutorial::onHome, &home_},
        {"button_t_buttom_back", c.x - kButtonSpacing, kBackTag, &Tutorial::onBack, &back_},
    };
    for (const auto& button : buttons) {
        const std::string frame = button.frame;
        engine::MenuItem* item =
            Common::createFrameItem(frame + ".png", frame + "_a.png", {this, button.callback});
        if (!item) continue;
        item->setPosition(button.x, kButtonY);
        // Starts hidden; showButtons grows it when the first page is built.
        item->setScale(0);
        menu->addChild(item, kMenuZ, button.tag);
        *button.kept = item;
    }
    addChild(menu, kMenuZ, kMenuTag);

    // The black cover carries kOverlayTag, so the first goPage removes it just as later calls
    // remove the previous page's overlay.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstPageDelay),
                                       engine::CallFunc::create(this, &Tutorial::goPage)));
    return true;
}

// ---- navigation ----

void Tutorial::onNext(engine::Ref*) {
    Sound::playSFX("click");
    // Needed although the button is hidden on the last page: it keeps its full size for another
    // 1.5 seconds after that page opens and can still be pressed.
    if (page_ >= kPageCount) return;
    ++page_;
    goPage();
}

void Tutorial::onBack(engine::Ref*) {
    Sound::playSFX("click");
    if (page_ <= 1) return;
    --page_;
    goPage();
}

void Tutorial::onHome(engine::Ref*) {
    Sound::playSFX("click");
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

void Tutorial::onBackKey() {
    Layer::onBackKey();
    // Shares the Home button's path, click included; the sender is unused, so null will do.
    onHome(nullptr);
}

// ---- pages ----

void Tutorial::goPage() {
    if (page_ < 1 || page_ > kPageCount) return;
    const Vec2 c = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();

    // The ring is a child of the overlay, so its position has to be copied before the overlay is
    // removed. A ring caught in mid-glide gives the point it had reached. The black cover has no
    // ring, so the first page reports none.
    engine::Node* previous = getChildByTag(kOverlayTag);
    engine::Node* ring = previous ? previous->getChildByTag(kRingTag) : nullptr;
    const bool hadRing = ring != nullptr;
    const Vec2 ringAt = ring ? ring->getPosition() : Vec2();
    removeChildByTag(kOverlayTag);
    removeChildByTag(kTextBoxTag);

    ShaderLayer* overlay = ShaderLayer::create(kGradientProgram);
    overlay->setPosition(0, 0);
    overlay->setShader(true);
    addChild(overlay, kOverlayZ, kOverlayTag);
    // Page 3 shifts the veil 10 units left; it is 20 wider there so the right edge stays veiled.
    const float shift = page_ == 3 ? 10 : 0;
    engine::Sprite* backdrop = pixel(kVeil);
    // With a visible width of 640, page 3 gets a backdrop 660 wide centred at 310, which covers
    // -20 to 640.
    backdrop->setScaleX(visible.width + 2 * shift);
    backdrop->setScaleY(visible.height);
    backdrop->setPosition(c.x - shift, c.y);
    overlay->addChild(backdrop);
    // Comes after the backdrop so that shapes at the same depth draw over it.
    addShapes(overlay, hadRing, ringAt);

    addTextBox();
    showButtons();
}

void Tutorial::addShapes(ShaderLayer* overlay, bool hadRing, const Vec2& ringAt) {
    const Vec2 c = Common::getVisibleCenter();
    const float w = Common::getVisibleSize().width;

    // A shape that grows from `from` to full size.
    const auto grow = [](engine::Node* shape, float scaleX, float scaleY, float fromX, float fromY) {
        shape->setScaleX(fromX);
        shape->setScaleY(fromY);
        shape->runAction(engine::ScaleTo::create(kGrow, scaleX, scaleY));
    };
    // The marker ring: glides from where it stood when there was one, else grows in place.
    const auto marker = [&](const Vec2& glideFrom, const Vec2& to) {
        // Tagged so that the next goPage can find it; the highlight ring has no tag and is never
        // taken for the marker.
        engine::Sprite* ring = circle(1);
        overlay->addChild(ring, 0, kRingTag);
        if (hadRing) {
            ring->setPosition(glideFrom);
            ring->runAction(engine::MoveTo::create(kGlide, to));
        } else {
            ring->setPosition(to);
            grow(ring, 1, 1, 0, 0);
        }
    };
    // The large ring over a tool button, fading in.
    const auto highlight = [&](const Vec2& at) {
        engine::Sprite* ring = circle(kHighlightScale);
        ring->setPosition(at);
        ring->setOpacity(0);
        ring->runAction(engine::FadeTo::create(kHighlightFade, 255));
        overlay->addChild(ring, kHighlightZ);
    };

    switch (page_) {
        // Because the pixel is stretched, the scales are sizes: 80 by 450 and 430 by 80. The first
        // window ends at c.x - 175, exactly where the second begins, so they meet without a gap.
        case 2: {
            engine::Sprite* rows = pixel(kWindow);
            rows->setPosition(c.x - 215, c.y + 15);
            grow(rows, 80, 450, 0, 0);
            overlay->addChild(rows);
            engine::Sprite* columns = pixel(kWindow);
            columns->setPosition(c.x + 40, c.y + 270);
            grow(columns, 430, 80, 0, 0);
            overlay->addChild(columns);
            break;
        }
        case 3: {
            engine::Node* bar = gradientBar();
            bar->setPosition(c.x + 168, c.y + 64);
            // Starts at full height and zero width, so the bar opens sideways.
            grow(bar, 1, 1, 0, 1);
            overlay->addChild(bar);
            break;
        }
        case 4:
            // The glide starts at the point where page 5 leaves its ring, the only page with a
            // ring that leads back here. Coming from page 3 there is no ring, so it grows in
            // place.
            marker({c.x + 64, c.y + 134}, {c.x - 6, c.y + 172});
            highlight({c.x - 183, c.y - 315});
            break;
        case 5:
            // Page 5 can be reached from page 4 or page 6, whose rings stand at different points,
            // so it uses the recorded position.
            marker(ringAt, {c.x + 64, c.y + 134});
            highlight({c.x + 160, c.y - 324});
            break;
        case 6: {
            marker({c.x + 66, c.y + 136}, {c.x - 78, c.y + 64});
            engine::Sprite* band = pixel(kWindow);
            band->setPosition(c.x, c.y + 64);
            band->setScaleX(w);
            band->setScaleY(0);
            // The delay equals kGlide, so the band and the bar begin to open as the ring arrives.
            // They cross at c.x - 78, c.y + 64, which is the ring's destination.
            band->runAction(engine::Sequence::create(engine::DelayTime::create(kShapeDelay),
                                                     engine::ScaleTo::create(kGrow, w, 50)));
            overlay->addChild(band);
            engine::Node* bar = gradientBar();
            bar->setPosition(c.x - 78, c.y + 64);
            bar->setScaleX(0);
            bar->setScaleY(1);
            bar->runAction(engine::Sequence::create(engine::DelayTime::create(kShapeDelay),
                                                    engine::ScaleTo::create(kGrow, 1, 1)));
            overlay->addChild(bar);
            highlight({c.x - 12, c.y - 318});
            break;
        }
        // Page 1 has only the veil and its text.
        default:
            break;
    }
}

void Tutorial::addTextBox() {
    const TextBox box = textBoxOf(page_);
    engine::Node* node = engine::Node::create();
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("round-rect.png", {30, 30, 30, 30})) {
        panel->setColor(kPanel);
        panel->setOpacity(0);
        panel->setContentSize(box.panel);
        node->addChild(panel);
    }
    // Page 3 looks up "tutorial_3", so a new page needs a text under its number as well as a case
    // in textBoxOf and addShapes.
    const std::string key = "tutorial_" + std::to_string(page_);
    const GameData& texts = *GameData::sharedGameData();
    // The font size follows the text scale: 30 at a scale of 0.8 gives 24. The box size does not
    // change with it.
    engine::LabelTTF* label =
        engine::LabelTTF::create(texts.getStaticText(key), kTextFont, kTextSize * texts.getTextScale(),
                                 box.label, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setFontFillColor(kText);
    node->addChild(label);
    node->setPosition(box.start);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kTextDelay),
                                             engine::MoveTo::create(kTextSlide, box.end)));
    addChild(node, kTextBoxZ, kTextBoxTag);
}

// Page 1 has no back button and page 6 no next button. A button already at its target size runs
// the same action with no visible change.
void Tutorial::showButtons() {
    scaleButton(back_, page_ > 1);
    scaleButton(home_, true);
    scaleButton(next_, page_ < kPageCount);
}
