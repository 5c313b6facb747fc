/*
 * Checks how the pixels a window gives each design unit decide which density of an image, atlas or
 * text is used, while sizes stay in design units. Plain name tests come first; the rest write
 * small files into a temporary asset root, set a window height and then load through the shared
 * caches. Pixels per unit are the frame height over 1024, so a height of 1600 gives 1.5625. The
 * texture and frame caches outlive a test, so the fixture empties them before and after each one,
 * and a test must call useWindow() before it loads anything whose density matters.
 */
#include "engine/gfx/ImageDensity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Director.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

// The mark counts only at the end of the last component's stem, with a name in front of it. So
// "dir@2x/a.png" and "@2x.png" are plain, and so are spellings outside the accepted set, such as
// 9, 12, 1.25 or "2.0". A plain name has density 1.
TEST(ImageDensityNames, DensityIsReadFromAndWrittenIntoTheLastComponent) {
    const struct {
        const char* name;
        float density;
    } read[] = {{"a.png", 1},
                {"a@2x.png", 2},
                {"ui/a@4x.jpg", 4},
                {"a@8x", 8},
                {"a@9x.png", 1},
                {"a@1x.png", 1},
                {"@2x.png", 1},
                {"dir@2x/a.png", 1},
                {"a@2x.b.png", 1},
                {"/assets/a@5x.jpg", 5},
                {"a@12x.png", 1},
                {"a@1.5x.png", 1.5f},
                {"ui/a@1.5x.plist", 1.5f},
                {"a@2.0x.png", 1},
                {"a@1.25x.png", 1},
                {"ui/@1.5x.png", 1}};
    for (const auto& c : read) EXPECT_EQ(ImageDensity::ofName(c.name), c.density) << c.name;

    const struct {
        const char* name;
        float density;
        const char* variant;
    } written[] = {{"a.png", 2, "a@2x.png"},
                   {"ui_en/ui_en.plist", 2, "ui_en/ui_en@2x.plist"},
                   {"ui_en/ui_en.plist", 1.5f, "ui_en/ui_en@1.5x.plist"},
                   {"dir.v2/sheet", 4, "dir.v2/sheet@4x"},
                   {"a.png", 1, "a.png"}};
    // Writing the mark and taking it off again must give back the name. The mark goes before the
    // last component's extension, so the dot in "dir.v2/sheet" is left alone and the result is
    // "dir.v2/sheet@4x".
    for (const auto& c : written) {
        EXPECT_EQ(ImageDensity::variantName(c.name, c.density), c.variant) << c.name;
        EXPECT_EQ(ImageDensity::plainName(c.variant), c.name) << c.variant;
        if (c.density > 1) {
            EXPECT_EQ(ImageDensity::ofName(c.variant), c.density) << c.variant;
        }
    }
}

// Files in a fresh asset root, and a window whose frame height sets the pixels per design unit
// (the design is 1024 units high).
class ImageDensityTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // The temporary directory becomes the only root, so a name can't be found among other
        // assets, and a missing variant is really missing.
        FileUtils::shared().setAssetRoots({dir.path});
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
    }
    void TearDown() override {
        // The caches are emptied while the director still stands, before the base class takes its
        // part down.
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
        DirectorFixture::TearDown();
    }
    void useWindow(float width, float height) {
        // The fixture owns the view and the director gets a bare pointer, so the view has to live
        // as long as the director may use it.
        window_ = std::make_unique<testing_support::TestView>(Size(width, height));
        director().setView(window_.get());
        // With the height fixed at 1024 units the width has no part in the scale: 800 gives 0.78
        // pixels per unit, 2048 gives 2.
        director().setDesignResolutionSize(width, 1024, ResolutionPolicy::FixedHeight);
    }
    // A picture of `w` x `h` plain texels at `density`.
    void image(const std::string& name, int w, int h, float density = 1) {
        // `w` and `h` are in design units and the file gets them times the density: 10 x 6 at 1.5
        // is written as 15 x 9 texels. The products should be whole, as the cast drops any
        // fraction.
        gfxtest::writeSolidPng(dir.path + ImageDensity::variantName(name, density),
                               static_cast<int>(w * density), static_cast<int>(h * density),
                               {255, 255, 255, 255});
    }

    TemporaryDirectory dir;
    std::unique_ptr<testing_support::TestView> window_;
};

// What is wanted is pixels per unit times the draw scale, and a variant will do while wanted /
// density is no more than 1.06. For "steps.png" at 1600 that is 1.5625 / 1.5 = 1.04, so @1.5x is
// taken; at 1650 it is 1.61 / 1.5 = 1.07, so @2x is. Where the plain density is enough, only the
// plain name is tried, which is why "dense.png" resolves to nothing at 800 although its @2x file
// exists.
TEST_F(ImageDensityTest, TheLeastDenseVariantThatIsSharpEnoughOrElseTheDensest) {
    image("all.png", 10, 6);
    image("all.png", 10, 6, 2);
    image("all.png", 10, 6, 4);
    image("plain.png", 10, 6);
    image("dense.png", 10, 6, 2);  // no plain file at all
    image("steps.png", 10, 6);
    image("steps.png", 10, 6, 1.5f);
    image("steps.png", 10, 6, 2);
    const struct {
        float frameHeight;
        float drawScale;
        const char* asked;
        const char* loaded;  // "" when nothing is there
    } cases[] = {
        {800, 1, "all.png", "all.png"},       // 0.78 pixels per unit: the plain file is enough
        {1024, 1, "all.png", "all.png"},      // exactly one texel per pixel
        {1600, 1, "all.png", "all@2x.png"},   // 1.56
        {2048, 1, "all.png", "all@2x.png"},   // exactly 2
        {2100, 1, "all.png", "all@2x.png"},   // 2.05: a texel over 1.03 pixels is sharp enough
        {2200, 1, "all.png", "all@4x.png"},   // 2.15: no @3x, so the next denser one
        {1085, 1, "steps.png", "steps.png"},  // 1.06: the plain file, just
        {1100, 1, "steps.png", "steps@1.5x.png"},
        {1536, 1, "steps.png", "steps@1.5x.png"},
        {1600, 1, "steps.png", "steps@1.5x.png"},    // 1.5625: 1.04 pixels a texel
        {1650, 1, "steps.png", "steps@2x.png"},      // 1.61: past the 6%
        {800, 1.35f, "steps.png", "steps.png"},      // 1.055: a grown icon at 1280 x 800
        {1600, 1.35f, "steps.png", "steps@2x.png"},  // the screen's largest scale counts
        {1600, 5.7f, "all.png", "all@4x.png"},       // 8.9 wanted, the densest there is
        {800, 2, "all.png", "all@2x.png"},           // the sprite's own scale counts
        {1600, 0, "all.png", "all.png"},             // 0: exactly the file named
        {1600, 1, "all@4x.png", "all@4x.png"},       // a named density is taken as it is
        {1600, 1, "plain.png", "plain.png"},
        {1600, 1, "dense.png", "dense@2x.png"},
        {800, 1, "dense.png", ""},
        {1600, 1, "missing.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " at " + std::to_string(c.frameHeight) + " x" +
                     std::to_string(c.drawScale));
        useWindow(c.frameHeight * 1.6f, c.frameHeight);
        // The dereference looks at the first character, so an empty `loaded` expects an empty path
        // and not the bare directory.
        const std::string expected = *c.loaded ? dir.path + c.loaded : "";
        EXPECT_EQ(ImageDensity::resolve(c.asked, c.drawScale), expected);
    }
}

// The root is settled before the density. At 1.5625 pixels per unit the @2x file would be the
// sharper choice, but the plain file in the earlier root wins, so an overriding picture isn't
// hidden by a denser one from a later root.
TEST_F(ImageDensityTest, AVariantInAnotherRootDoesNotUndercutTheRootThatHoldsThePlainFile) {
    TemporaryDirectory override;
    gfxtest::writeSolidPng(override.path + "a.png", 10, 6, {255, 0, 0, 255});
    image("a.png", 10, 6, 2);
    FileUtils::shared().setAssetRoots({override.path, dir.path});
    useWindow(2560, 1600);
    EXPECT_EQ(ImageDensity::resolve("a.png"), override.path + "a.png");
}

TEST_F(ImageDensityTest, ADenseImageKeepsThePlainContentSizeAndOnlyItIsLoaded) {
    image("pic.png", 10, 6);
    image("pic.png", 10, 6, 2);
    image("pic.png", 10, 6, 4);
    // 1.5625 pixels per unit are too many for the plain file and well within @2x, so the 20 x 12
    // texel file is loaded and shown as 10 x 6 units.
    useWindow(2560, 1600);
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 10, 6));
    EXPECT_EQ(sprite->getTexture()->getDensity(), 2);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(TextureCache::shared().textureCount(), 1u) << "never every variant";
    // Asking again by the plain name has to reach the entry made for the variant; a second entry
    // would hold the same picture twice.
    EXPECT_EQ(TextureCache::shared().addImage("pic.png"), sprite->getTexture()) << "cached under the variant";

    // The scale takes part in the choice and is also set on the sprite. 1.5625 * 2 = 3.125 pixels
    // per unit is past @2x, so @4x is loaded, while the content size stays that of the plain file.
    Sprite* enlarged = Sprite::createForScale("pic.png", 2);
    ASSERT_TRUE(enlarged);
    EXPECT_FLOAT_EQ(enlarged->getScale(), 2);
    EXPECT_EQ(enlarged->getContentSize(), Size(10, 6));
    EXPECT_EQ(enlarged->getTexture()->getDensity(), 4);
}

TEST_F(ImageDensityTest, AsyncLoadsPickTheSameVariant) {
    image("pic.png", 10, 6);
    image("pic.png", 10, 6, 2);
    useWindow(2560, 1600);
    Texture2D* loaded = nullptr;
    TextureCache::shared().addImageAsync("pic.png",
                                         Callback<void(Texture2D*)>([&](Texture2D* t) { loaded = t; }));
    // The worker is waited for and the director then stepped once before `loaded` is read. The
    // callback writes to that local by reference, so it has to have run before the test ends.
    TextureCache::shared().waitForWorker();
    step();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getDensity(), 2);
    EXPECT_EQ(loaded->getContentSize(), Size(10, 6));
}

// A plain atlas of two 8 x 8 frames side by side, and its @2x twin packed the other way (one
// above the other) with a wider gutter: only the sizes in content units must agree.
class DenseAtlasTest : public ImageDensityTest {
protected:
    void SetUp() override {
        ImageDensityTest::SetUp();
        // In texels the plain frames are 8 wide and touch, while the @2x frames are 16 high with a
        // gutter of 4: "b.png" fills rows 0 to 15 and "a.png" starts at 20, which makes 36 rows.
        // In content units that sheet is 8 x 18 with "a.png" at y = 10, and the @1.5x twin comes
        // to the same: 27 / 1.5 = 18 and 15 / 1.5 = 10.
        write("sheet", 1, {{"a.png", 0, 0}, {"b.png", 8, 0}}, 16, 8);
        write("sheet@2x", 2, {{"a.png", 0, 20}, {"b.png", 0, 0}}, 16, 36);
    }
    // The same with a @1.5x twin packed as the @2x one.
    void addOneAndAHalf() { write("sheet@1.5x", 1.5f, {{"a.png", 0, 15}, {"b.png", 0, 0}}, 12, 27); }
    struct Placed {
        const char* name;
        int x, y;
    };
    // Writes an atlas and its sheet under one name, so the density mark is on both and on the
    // texture entry inside. Positions and sizes go into the atlas in texels of that sheet, and a
    // reader has to divide them by the density to get content units.
    void write(const std::string& name, float density, const std::vector<Placed>& frames, int w, int h) {
        std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>" +
                           name + ".png</string><key>frames</key><dict>";
        const int side = static_cast<int>(8 * density);
        for (const Placed& f : frames)
            text += std::string("<key>") + f.name + "</key><dict><key>x</key><integer>" +
                    std::to_string(f.x) + "</integer><key>y</key><integer>" + std::to_string(f.y) +
                    "</integer><key>w</key><integer>" + std::to_string(side) +
                    "</integer><key>h</key><integer>" + std::to_string(side) + "</integer></dict>";
        gfxtest::writeText(dir.path + name + ".plist", text + "</dict></dict></plist>");
        gfxtest::writeSolidPng(dir.path + name + ".png", w, h, {255, 255, 255, 255});
    }
};

TEST_F(DenseAtlasTest, TheWindowPicksTheAtlasAndFramesKeepTheirDesignSize) {
    addOneAndAHalf();
    // The place of "b.png" tells which atlas was read: x = 8 comes from the plain one, x = 0 from
    // either dense one. The texture's density then tells the dense ones apart.
    const struct {
        float frameHeight;
        float density;
        Rect b;  // frame "b.png" in content units
    } cases[] = {{800, 1, Rect(8, 0, 8, 8)}, {1600, 1.5f, Rect(0, 0, 8, 8)}, {2048, 2, Rect(0, 0, 8, 8)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameHeight);
        // Both caches are emptied for each window, so the count of one texture below speaks for
        // this window alone.
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        useWindow(c.frameHeight * 1.6f, c.frameHeight);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
        SpriteFrame* b = SpriteFrameCache::shared().getSpriteFrameByName("b.png");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getTexture()->getDensity(), c.density);
        EXPECT_EQ(b->getRect(), c.b);
        EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("a.png")->getRect().size, Size(8, 8));
        // The sheets differ in content size because they are packed differently: 12 x 27 / 1.5 and
        // 16 x 36 / 2 are both 8 x 18, against 16 x 8 for the plain sheet.
        EXPECT_EQ(b->getTexture()->getContentSize(), c.density == 1 ? Size(16, 8) : Size(8, 18));
        EXPECT_EQ(TextureCache::shared().textureCount(), 1u);
    }
}

TEST_F(DenseAtlasTest, AnotherDensityOfTheAtlasReplacesTheSheetButNotWhatSpritesShow) {
    addOneAndAHalf();
    useWindow(2560, 1600);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    // The sprite has no parent, so this reference keeps it, and the sheet it shows, alive while
    // the caches change.
    RefPtr<Sprite> shown(Sprite::createWithSpriteFrameName("b.png"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->getTexture()->getDensity(), 1.5f);
    // The same window with a scale of 1.35 wants 1.5625 * 1.35 = 2.11 pixels per unit. That is
    // 1.41 pixels a texel at 1.5 but 1.055 at 2, just inside the limit, so the @2x atlas takes
    // over.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist", 1.35f));
    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("b.png")->getTexture()->getDensity(), 2);
    EXPECT_EQ(TextureCache::shared().textureCount(), 1u) << "one density of a sheet at a time";
    EXPECT_EQ(shown->getTexture()->getDensity(), 1.5f);
    EXPECT_EQ(shown->getTexture()->getPixelsWide(), 12) << "the sprite keeps its sheet";
}

TEST_F(DenseAtlasTest, ABrokenDenseAtlasFallsBackToThePlainOne) {
    // The @2x atlas file stays and only its picture goes, so the dense variant is still chosen and
    // then fails while loading. There is no @1.5x twin in this test, which leaves the plain pair
    // to fall back on.
    std::filesystem::remove(dir.path + "sheet@2x.png");
    useWindow(2560, 1600);
    LogCapture log;
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(log.lines.size(), 1u) << "the dense sheet's failure is reported";
    SpriteFrame* b = SpriteFrameCache::shared().getSpriteFrameByName("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getTexture()->getDensity(), 1);
    EXPECT_EQ(b->getRect(), Rect(8, 0, 8, 8));
}

TEST_F(DenseAtlasTest, ASheetLoadedInTheBackgroundTakesTheAtlasOfItsDensity) {
    useWindow(2560, 1600);
    Texture2D* sheet = TextureCache::shared().addImage("sheet.png");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->getDensity(), 2);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist", sheet));
    // The atlas follows the sheet that was handed in. In the @2x atlas "a.png" is at y = 20
    // texels, so 10 units; the plain atlas would have given y = 0.
    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("a.png")->getRect(), Rect(0, 10, 8, 8));

    // A dense sheet without its atlas adds nothing, rather than frames cut at the wrong places.
    std::filesystem::remove(dir.path + "sheet@2x.plist");
    // The frames of the first load are dropped so that a count of 0 shows the refused call added
    // none. The plain atlas is still on disk, so the refusal comes from the missing @2x one.
    SpriteFrameCache::shared().removeSpriteFrames();
    LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist", sheet));
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ImageDensityTest, AtlasLabelCellsAndRenderTexturesCountContentUnits) {
    image("digits.png", 40, 10);  // four 10 x 10 cells
    image("digits.png", 40, 10, 2);
    useWindow(2560, 1600);
    // The cell size is given in content units although the @2x sheet has cells of 20 x 20 texels.
    // Two characters make 20 x 10, and '3' is three cells after the first character '0', so its
    // cell starts at x = 30. '4' would start at 40, where the sheet ends.
    LabelAtlas* label = LabelAtlas::create("31", "digits.png", 10, 10, '0');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(20, 10));
    EXPECT_EQ(label->cellRect('3'), Rect(30, 0, 10, 10));
    EXPECT_EQ(label->cellRect('4'), Rect()) << "past the sheet";

    // The window's own density is 2 at 1.5625 pixels per unit, though an image at 1.5 would be
    // accepted there. The render target takes its density as an argument: 8 x 4 units at 2 give 16
    // x 8 texels.
    EXPECT_EQ(ImageDensity::windowDensity(), 2);
    RenderTexture* target = RenderTexture::create(8, 4, 2);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getContentSize(), Size(8, 4));
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 16);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), 8);
    // The limit on a side counts texels: half the maximum plus one is a small enough number of
    // units, but doubled it is past the maximum.
    EXPECT_EQ(RenderTexture::create(Texture2D::kMaxSide / 2 + 1, 4, 2), nullptr);
}

TEST_F(ImageDensityTest, TextIsLaidOutInDesignUnitsAndDrawnAtTheWindowDensity) {
    gfxtest::requireFont(gfxtest::kLatinFont);
    const struct {
        float frameHeight;
        int density;
    } windows[] = {{800, 1}, {1600, 2}};
    Size plainSize;
    std::vector<std::string> plainLines;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.frameHeight);
        useWindow(w.frameHeight * 1.6f, w.frameHeight);
        LabelTTF* label =
            LabelTTF::create("pins and balls", gfxtest::kLatinFont, 20, Size(90, 0), TextHAlignment::Center);
        ASSERT_TRUE(label && label->getTexture());
        // The window of density 1 has to stay first in the table, because its layout is the
        // measure for the denser one.
        if (w.density == 1) {
            plainSize = label->getContentSize();
            plainLines = label->getLines();
        }
        EXPECT_EQ(label->getContentSize(), plainSize) << "the layout does not move";
        EXPECT_EQ(label->getLines(), plainLines);
        EXPECT_EQ(label->getTexture()->getDensity(), w.density);
        // The texture is made of whole texels, so its width in units may be up to one unit off the
        // label's.
        EXPECT_NEAR(label->getTexture()->getContentSize().width, plainSize.width, 1);
        // No texel may be spread over more than one pixel. Both windows come to 0.78: 0.78 / 1 and
        // 1.5625 / 2.
        EXPECT_LE(ImageDensity::pixelsPerTexel(*label, *label->getTexture()), 1);
    }
}

TEST_F(ImageDensityTest, PixelsPerTexelFollowsTheWindowTheScalesAndTheDensity) {
    image("pic.png", 10, 6);
    image("pic.png", 10, 6, 2);
    useWindow(2560, 1600);  // 1.5625 pixels per unit
    // The sprite is made before any scale is set, so the window alone picks @2x. The scales that
    // follow change the pixels per texel but not the texture: x gives 2 * 0.5 * 1.5625 / 2 = 0.78,
    // y gives 2.34, and the larger is reported.
    Sprite* sprite = Sprite::create("pic.png");
    Node* parent = Node::create();
    parent->addChild(sprite);
    parent->setScale(2);
    sprite->setScaleX(0.5f);
    sprite->setScaleY(1.5f);
    // The larger axis: 2 x 1.5 units per unit, 1.5625 pixels per unit, 2 texels per unit.
    EXPECT_FLOAT_EQ(ImageDensity::pixelsPerTexel(*sprite, *sprite->getTexture()), 2 * 1.5f * 1.5625f / 2);
}

}  // namespace
}  // namespace engine
