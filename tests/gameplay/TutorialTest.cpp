/*
 * Drives the six-page tutorial through its timed opening, its back, home and next buttons, and the
 * way out to the main menu. The fixture opens the screen, finds its parts by tag, and turns pages
 * in two ways. press() taps where a button stands and waits for the page to settle, while calling
 * onNext() or onBack() directly skips both the touch and the wait, so a test can see the first
 * moment of an animation or reach a hidden button. Positions are worked out for one fixed window
 * size, so a different size would break the expected numbers.
 */
#include "gameplay/Tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "effects/ShaderLayer.h"
#include "effects/ShaderPrograms.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "progress/GameData.h"
#include "tests/menus/TitleScreenFixture.h"

namespace {

using engine::Vec2;

// Window 1638 x 1024.
constexpr float kCx = 819;
constexpr float kCy = 512;
constexpr float kW = 1638;

class TutorialTest : public TitleScreenFixture {
protected:
    void SetUp() override {
        TitleScreenFixture::SetUp();
        // Compiled before any tutorial opens, since its veil is a ShaderLayer that is expected to
        // have a program.
        compileGameShaderPrograms();
        standInsBut({});
    }
    // Opens the tutorial and waits for page 1 and its buttons.
    void open() {
        tutorial = show<Tutorial>();
        ASSERT_TRUE(tutorial);
        // Page 1's text box lands about 2 s after opening, so 2.5 s leaves the page ready for
        // taps.
        step(2.5f);
    }
    engine::Node* button(int tag) const {
        return tutorial->getChildByTag(Tutorial::kMenuTag)->getChildByTag(tag);
    }
    // Goes through real touch input at the button's position, so a button scaled to 0 does not
    // react. The 2 s let the new page finish moving before anything is checked.
    void press(int tag) {
        tap(button(tag)->getPositionX(), button(tag)->getPositionY());
        step(2);
    }
    // Looked up on each call, because the overlay changes during the opening from a plain black
    // layer to the shader veil; a kept pointer would go stale.
    engine::Node* overlay() const { return tutorial->getChildByTag(Tutorial::kOverlayTag); }
    engine::Node* ring() const { return overlay()->getChildByTag(Tutorial::kRingTag); }
    engine::LabelTTF* text() const {
        for (engine::Node* child : tutorial->getChildByTag(Tutorial::kTextBoxTag)->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) return label;
        return nullptr;
    }
    // Scales of back, home and next.
    std::vector<float> buttonScales() const {
        // A scale of 0 means the button is hidden and 1 that it is shown.
        return {button(Tutorial::kBackTag)->getScale(), button(Tutorial::kHomeTag)->getScale(),
                button(Tutorial::kNextTag)->getScale()};
    }

    // Set by open(), or by a test that needs to watch the opening itself. The helpers above
    // dereference it unchecked, so it has to be set first.
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, BlackUntilPageOneThenTheVeilTheTextAndTheButtons) {
    tutorial = show<Tutorial>();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->getChildByTag(Tutorial::kBackgroundTag)->getZOrder(), Tutorial::kBackgroundZ);
    EXPECT_TRUE(dynamic_cast<engine::LayerColor*>(overlay()));
    // The swap from black to veil falls between these two steps: still black at 0.7 s, veiled at
    // 0.8 s.
    step(0.7f);
    EXPECT_TRUE(dynamic_cast<engine::LayerColor*>(overlay()));
    step(0.1f);
    auto* veil = dynamic_cast<ShaderLayer*>(overlay());
    ASSERT_TRUE(veil);
    EXPECT_TRUE(veil->isShaderEnabled());
    EXPECT_TRUE(veil->getProgram());
    EXPECT_EQ(veil->getZOrder(), Tutorial::kOverlayZ);

    engine::Node* box = tutorial->getChildByTag(Tutorial::kTextBoxTag);
    ASSERT_TRUE(box);
    // The box waits below the screen's lower edge, at y -120, and then slides up to the centre.
    EXPECT_EQ(box->getPosition(), Vec2(kCx, -120));
    step(1.2f);
    EXPECT_EQ(box->getPosition(), Vec2(kCx, kCy));
    ASSERT_TRUE(text());
    EXPECT_EQ(text()->getString(), GameData::sharedGameData()->getStaticText("tutorial_1"));
    EXPECT_EQ(text()->getFontFillColor(), (engine::Color3B{246, 244, 13}));
    EXPECT_EQ(text()->getDimensions(), engine::Size(500, 170));
    step(0.7f);
    EXPECT_EQ(buttonScales(), (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(button(Tutorial::kNextTag)->getPosition(), Vec2(kCx + 200, 950));
    EXPECT_EQ(button(Tutorial::kBackTag)->getPosition(), Vec2(kCx - 200, 950));
}

TEST_F(TutorialTest, SixPagesForwardAndBackWithTheirTextsBoxesAndButtons) {
    open();
    // 1638 * 0.5 - 330 = 489, the width of page 2's text. Its box is centred at 1638 - 20 - 244.5
    // = 1373.5, so its left edge is at 1129, 30 to the right of the limit 819 + 280 = 1099.
    const float side = kW * 0.5f - 330;
    const Vec2 ends[] = {{kCx, kCy},      {kW - 20 - side / 2, kCy + 80}, {210, kCy + 80}, {200, kCy - 50},
                         {200, kCy - 50}, {kW - 150, kCy - 100}};
    // Page 2's words stand right of the still's board (which ends 280 right of the centre),
    // never over its balls; page 6's stay above the tool panel's wave (262 high).
    EXPECT_GT(ends[1].x - side / 2, kCx + 280);
    // 512 - 100 - 125 = 287, which is 25 above the wave.
    EXPECT_GT(ends[5].y - 250 / 2, 262);
    for (int page = 2; page <= 6; ++page) {
        SCOPED_TRACE(page);
        const int clicksBefore = clicks();
        press(Tutorial::kNextTag);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(tutorial->getPage(), page);
        EXPECT_EQ(text()->getString(),
                  GameData::sharedGameData()->getStaticText("tutorial_" + std::to_string(page)));
        EXPECT_EQ(tutorial->getChildByTag(Tutorial::kTextBoxTag)->getPosition(), ends[page - 1]);
        // The veil covers the whole screen on every page.
        engine::Node* veil = nullptr;
        // The veil is recognised by its colour, and the first sprite that matches is kept. Its
        // scale is used as its width below, so the edges are its position plus and minus half the
        // scale.
        for (engine::Node* child : overlay()->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->getColor() == engine::Color3B{200, 0, 0})
                veil = veil ? veil : sprite;
        ASSERT_TRUE(veil);
        EXPECT_LE(veil->getPositionX() - veil->getScaleX() / 2, 0);
        EXPECT_GE(veil->getPositionX() + veil->getScaleX() / 2, kW);
    }
    EXPECT_EQ(buttonScales(), (std::vector<float>{1, 1, 0}));
    // The hidden next button is out of reach; a direct press only clicks.
    press(Tutorial::kNextTag);
    EXPECT_EQ(tutorial->getPage(), 6);
    const int clicksBefore = clicks();
    // Calling the handler directly gets past the hidden button, and the page still has to stop at
    // 6. Page 1 is held in the same way by onBack() at the end.
    tutorial->onNext(nullptr);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(tutorial->getPage(), 6);

    for (int page = 5; page >= 1; --page) {
        press(Tutorial::kBackTag);
        EXPECT_EQ(tutorial->getPage(), page);
    }
    EXPECT_EQ(buttonScales(), (std::vector<float>{0, 1, 1}));
    tutorial->onBack(nullptr);
    EXPECT_EQ(tutorial->getPage(), 1);
}

TEST_F(TutorialTest, TheMarkerRingGrowsInPlaceFromPageThreeAndGlidesBackFromPageFive) {
    open();
    press(Tutorial::kNextTag);
    press(Tutorial::kNextTag);
    EXPECT_FALSE(ring());
    // Called directly rather than with press(), whose 2 s wait would run past the growth that
    // starts here at scale 0.
    tutorial->onNext(nullptr);  // page 4 from 3
    ASSERT_TRUE(ring());
    EXPECT_EQ(ring()->getPosition(), Vec2(kCx - 6, kCy + 172));
    EXPECT_EQ(ring()->getScale(), 0);
    step(0.6f);
    EXPECT_EQ(ring()->getScale(), 1);

    press(Tutorial::kNextTag);  // page 5
    EXPECT_EQ(ring()->getPosition(), Vec2(kCx + 64, kCy + 134));
    // Coming back from page 5, the ring starts at full size on page 5's spot and glides 70 left
    // and 38 up to page 4's, instead of growing there from nothing.
    tutorial->onBack(nullptr);  // page 4 from 5
    EXPECT_EQ(ring()->getPosition(), Vec2(kCx + 64, kCy + 134));
    EXPECT_EQ(ring()->getScale(), 1);
    step(0.4f);
    EXPECT_EQ(ring()->getPosition(), Vec2(kCx - 6, kCy + 172));
}

TEST_F(TutorialTest, AMissingTranslationShowsItsKey) {
    // The order matters: the language is loaded while the asset root holds no dictionary, and the
    // real assets return before open(), which needs them for the screen itself.
    engine::FileUtils::shared().setAssetRoots({data_.path});
    GameData::sharedGameData()->setLanguage(1);  // no dictionary there: every text is its key
    engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    open();
    EXPECT_EQ(text()->getString(), "tutorial_1");
}

TEST_F(TutorialTest, HomeAndTheBackKeyLeadToTheMainMenuWithACrossFade) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        open();
        const int clicksBefore = clicks();
        if (backKey) {
            director().queueBackKey();
            step();
        } else {
            // The home button stands at the centre, between back and next, at the same height of
            // 950.
            tap(kCx, 950);
        }
        EXPECT_EQ(clicks(), clicksBefore + 1);
        // While the fade runs, the running scene is the transition itself, and the destination is
        // read from its inScene().
        auto* transition = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->kind(), engine::TransitionKind::CrossFade);
        EXPECT_EQ(transition->inScene()->getTag(), 3);
        // Lets the fade finish before the next pass opens a new tutorial.
        step(0.5f);
    }
}

}  // namespace
