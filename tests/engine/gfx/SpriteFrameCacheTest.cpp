/*
 * Checks the cache that turns an atlas, a property list naming a sheet image and rectangles on it,
 * into named sprite frames. Small helpers build the XML, so that a case can vary one piece of it.
 * Loading takes the sheet through the shared texture cache, and sprites then find their frames by
 * name. One bad entry makes the whole atlas fail. Both caches outlive a test, so the fixture
 * empties them before each one.
 */
#include "engine/gfx/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

// Nothing is escaped here, so the name must already be valid XML text, and the fields must be
// complete key and value pairs.
std::string frameEntry(const std::string& name, const std::string& fields) {
    return "<key>" + name + "</key><dict>" + fields + "</dict>";
}

// The loader accepts only integers for these four fields. Cases that need another type or a
// missing field write their keys by hand.
std::string rectFields(int x, int y, int w, int h) {
    return "<key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) + "</integer><key>w</key><integer>" + std::to_string(w) +
           "</integer><key>h</key><integer>" + std::to_string(h) + "</integer>";
}

// The texture argument is a complete key and value pair, or empty to leave the sheet's name out.
std::string atlas(const std::string& texture, const std::string& frames) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + texture +
           "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
}

// A bare file name, which the loader looks up in the plist's own directory.
const std::string kSheetKey = "<key>texture</key><string>sheet.png</string>";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames.removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        // 64 x 32: left half red, right half green.
        gfxtest::writePng(dir.path + "sheet.png", 64, 32, [](int x, int) {
            return x < 32 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        });
        // The green frame starts at row 8 and is smaller than its half, so mixed-up coordinates
        // would show. Its explicit false for "rotated" must be accepted, while a true one is
        // refused in the bad cases below.
        gfxtest::writeText(dir.path + "good.plist",
                           atlas(kSheetKey, frameEntry("red.png", rectFields(0, 0, 32, 32)) +
                                                frameEntry("green.png", rectFields(32, 8, 20, 24) +
                                                                            "<key>rotated</key><false/>")));
    }

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    TemporaryDirectory dir;
};

TEST_F(SpriteFrameCacheTest, AtlasFramesKeepTheirRectanglesOnTheSheet) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path + "good.plist"));
    SpriteFrame* green = frames.getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getRect(), Rect(32, 8, 20, 24));
    EXPECT_EQ(green->getName(), "green.png");
    // The sheet is registered in the texture cache under its full path, and both frames point to
    // that one texture.
    EXPECT_EQ(green->getTexture(), TextureCache::shared().textureForKey(dir.path + "sheet.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("red.png")->getTexture(), green->getTexture());
    EXPECT_EQ(frames.getSpriteFrameByName("blue.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetIsFoundBesideThePlist) {
    // Only the subdirectory holds a ui_en.png, so the load succeeds only if the name is resolved
    // from the plist's directory.
    std::filesystem::create_directory(dir.path + "ui_en");
    std::filesystem::copy(dir.path + "sheet.png", dir.path + "ui_en/ui_en.png");
    gfxtest::writeText(dir.path + "ui_en/ui_en.plist", atlas("<key>texture</key><string>ui_en.png</string>",
                                                             frameEntry("ok.png", rectFields(0, 0, 1, 1))));
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path + "ui_en/ui_en.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("ok.png")->getTexture()->getPath(), dir.path + "ui_en/ui_en.png");
}

TEST_F(SpriteFrameCacheTest, BadAtlasAddsNoFramesAndLogsOneLine) {
    const std::string red = frameEntry("red.png", rectFields(0, 0, 32, 32));
    // The cases about a faulty frame put it beside the valid red one, so a count of 0 shows that
    // good entries are not kept when another fails. The wide frame would end at column 40 + 30 =
    // 70 on a sheet 64 wide.
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"not XML", "<plist><dict><key>texture"},
        {"no texture name", atlas("", red)},
        {"sheet missing", atlas("<key>texture</key><string>absent.png</string>", red)},
        {"no frames", atlas(kSheetKey, "")},
        {"frame outside the sheet",
         atlas(kSheetKey, red + frameEntry("wide.png", rectFields(40, 0, 30, 10)))},
        {"negative origin", atlas(kSheetKey, red + frameEntry("neg.png", rectFields(-1, 0, 4, 4)))},
        {"empty frame", atlas(kSheetKey, red + frameEntry("empty.png", rectFields(0, 0, 0, 4)))},
        {"missing field", atlas(kSheetKey, red + frameEntry("nh.png", "<key>x</key><integer>0</integer>"))},
        {"real instead of integer",
         atlas(kSheetKey,
               red + frameEntry("r.png",
                                "<key>x</key><real>0.5</real><key>y</key><integer>0</integer>"
                                "<key>w</key><integer>1</integer><key>h</key><integer>1</integer>"))},
        {"rotated frame",
         atlas(kSheetKey, red + frameEntry("rot.png", rectFields(0, 0, 4, 4) + "<key>rotated</key><true/>"))},
        {"frame not a dictionary", atlas(kSheetKey, red + "<key>s.png</key><string>0,0,4,4</string>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frames are cleared in each round so that the count below speaks for this load alone.
        frames.removeSpriteFrames();
        gfxtest::writeText(dir.path + "bad.plist", c.content);
        // A new capture in each round counts only the lines of this load.
        LogCapture log;
        EXPECT_FALSE(frames.addSpriteFramesWithFile(dir.path + "bad.plist"));
        EXPECT_EQ(frames.frameCount(), 0u);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(SpriteFrameCacheTest, SpritesShowFramesByNameAndSwitchCheaply) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path + "good.plist"));
    // A leading # makes create take the rest as a frame name instead of a file path, so both calls
    // must give equal sprites.
    for (Sprite* sprite : {Sprite::create("#red.png"), Sprite::createWithSpriteFrameName("red.png")}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 32, 32));
        EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(sprite->getDisplayName(), "red.png");
    }
    Sprite* sprite = Sprite::create("#red.png");
    // Switching frames changes the content size along with the rectangle, here from 32 x 32 to 20
    // x 24.
    EXPECT_TRUE(sprite->setSpriteFrame("green.png"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(32, 8, 20, 24));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 24));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.getSpriteFrameByName("green.png")));
    EXPECT_FALSE(sprite->isFrameDisplayed(frames.getSpriteFrameByName("red.png")));
    EXPECT_FALSE(sprite->setSpriteFrame("blue.png"));
    EXPECT_EQ(sprite->getDisplayName(), "green.png") << "a missing frame changes nothing";
    EXPECT_EQ(Sprite::create("#blue.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("blue.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesCanBeAddedWithAnAlreadyLoadedSheet) {
    Texture2D* sheet = TextureCache::shared().addImage(dir.path + "sheet.png");
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.path + "good.plist", sheet));
    // Pointers are compared, so the frame must refer to the very texture that was passed in.
    EXPECT_EQ(frames.getSpriteFrameByName("red.png")->getTexture(), sheet);
    frames.removeSpriteFrames();
    EXPECT_EQ(frames.getSpriteFrameByName("red.png"), nullptr);
}

}  // namespace
}  // namespace engine
