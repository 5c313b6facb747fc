/*
 * Checks scene transitions at two levels. The first test runs a real transition from a red scene
 * to a blue one, stops it part way and samples pixels of the rendered picture. The second calls
 * transitionPicture directly, without rendering, and works out from the returned pieces which
 * scene is on show at the very start and end.
 */
#include "engine/gfx/TransitionPicture.h"

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/core/TransitionScene.h"
#include "tests/support/PixelFixture.h"

namespace engine {
namespace {

using testing_support::colorNear;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// One flat colour fills the scene, so a single pixel tells which scene it came from.
Scene* filled(Color4B color) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color));
    return scene;
}

class TransitionPictureTest : public testing_support::PixelFixture {
protected:
    // The red scene runs; a one-second transition of `kind` to the blue one is run up to `progress`.
    void runTo(TransitionKind kind, float progress) {
        director().replaceScene(filled(kRed));
        // The red scene has to be running before the transition replaces it, as it becomes the
        // outgoing one; the second step then puts the transition itself in charge.
        step();
        auto* transition = TransitionScene::create(kind, 1.0f, filled(kBlue));
        director().replaceScene(transition);
        step();
        ASSERT_EQ(scene(), transition);
        while (transition->progress() < progress - 1e-4f) step();
        // The loop's slack of 1e-4 keeps a sum of float steps that ends just short of the target
        // from costing one step more.
        ASSERT_NEAR(transition->progress(), progress, 1e-3f);
    }
};

TEST_F(TransitionPictureTest, EachKindShowsBothScenesAsItsPictureSays) {
    // Sample rows count up from the bottom of the 160 x 100 screen, so y = 3 is near the lower
    // edge.
    const struct Sample {
        int x, y;
        Color4B color;
    } kCentreRed{80, 50, kRed}, kCentreBlue{80, 50, kBlue};
    // Fading through black gives each scene half the time: at 0.25 red is half gone, 255 * 0.5 =
    // 128, and at 0.75 blue is half in. A cross fade at 0.5 mixes half of each.
    const struct {
        TransitionKind kind;
        float progress;
        std::vector<Sample> samples;
    } cases[] = {
        {TransitionKind::FadeThroughBlack, 0.25f, {{80, 50, {128, 0, 0, 255}}}},
        {TransitionKind::FadeThroughBlack, 0.75f, {{80, 50, {0, 0, 128, 255}}}},
        {TransitionKind::CrossFade, 0.5f, {{80, 50, {128, 0, 128, 255}}, {2, 2, {128, 0, 128, 255}}}},
        // Bottom rows are gone first going up, top rows going down; the others still show.
        {TransitionKind::TilesFadeOutUp, 0.5f, {{80, 3, kBlue}, {80, 97, kRed}}},
        {TransitionKind::TilesFadeOutDown, 0.5f, {{80, 3, kRed}, {80, 97, kBlue}}},
        // A quarter turn in: the outgoing face, narrowed, over black; then the incoming face.
        {TransitionKind::FlipHorizontal, 0.25f, {kCentreRed, {2, 50, kBlack}, {157, 50, kBlack}}},
        {TransitionKind::FlipHorizontal, 0.75f, {kCentreBlue, {2, 50, kBlack}}},
        {TransitionKind::FlipVertical, 0.25f, {kCentreRed, {80, 2, kBlack}, {80, 97, kBlack}}},
        {TransitionKind::GrowingRectangle, 0.5f, {kCentreBlue, {2, 2, kRed}, {157, 97, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " at " << c.progress);
        runTo(c.kind, c.progress);
        RefPtr<Texture2D> picture = shoot();
        for (const Sample& s : c.samples)
            EXPECT_TRUE(colorNear(at(*picture, s.x, s.y), s.color, 3)) << "at " << s.x << "," << s.y;
    }
}

TEST(TransitionPicture, StartAndEndOfEveryKindAreTheTwoScenes) {
    const Size screen(160, 100);
    // The loop needs GrowingRectangle to be the last kind and the values to run on from 0; a kind
    // added after it would not be visited.
    for (int k = 0; k <= static_cast<int>(TransitionKind::GrowingRectangle); ++k) {
        SCOPED_TRACE(k);
        const auto kind = static_cast<TransitionKind>(k);
        // If no piece qualifies, the result stays Black, which matches neither expected scene, so
        // the check fails.
        for (const auto& [progress, shown] : {std::pair{0.0f, TransitionPiece::Source::Outgoing},
                                              {1.0f, TransitionPiece::Source::Incoming}}) {
            // What covers the screen's centre with full opacity last is the scene on show.
            TransitionPiece::Source top = TransitionPiece::Source::Black;
            // Pieces come in painting order, so a later match overrides an earlier one.
            for (const TransitionPiece& piece : transitionPicture(kind, progress, screen)) {
                // Corners 0 and 3 are taken as the lowest and highest corner; a piece whose
                // corners run the other way does not count as covering (80, 50).
                const bool coversCentre = piece.corners[0].x <= 80 && piece.corners[3].x >= 80 &&
                                          piece.corners[0].y <= 50 && piece.corners[3].y >= 50;
                if (coversCentre && piece.opacity > 0.999f) top = piece.source;
            }
            EXPECT_EQ(top, shown) << "at progress " << progress;
        }
    }
}

}  // namespace
}  // namespace engine
