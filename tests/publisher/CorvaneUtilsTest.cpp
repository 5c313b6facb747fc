/*
 * Checks the helpers of Utils group by group: time texts and clocks, random draws, URL encoding,
 * screen metrics, sprites from image bytes, frame animations and armatures. Plain tests cover what
 * needs no running director; fixtures supply the director, a cached animation or an asset
 * directory to the rest. The random tests share the process-wide generator behind lrand48, so each
 * one seeds it first and its results repeat from run to run.
 */
#include "publisher/CorvaneUtils.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/anim/Armature.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/anim/AnimationFixture.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/AtlasFiles.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using Corvane::Utils;

// ---- time texts ----

TEST(CorvaneUtilsTimeTest, SecondToStringWithHoursMinutesAndSeconds) {
    // Each unit passes its remainder down: 3725 is 3600 + 2 * 60 + 5. An amount of 0 adds no text,
    // so 3600 gives "1h " with the trailing space of its format, and zero or negative times give
    // an empty string.
    const struct {
        int seconds;
        const char* hour;
        const char* minute;
        const char* second;
        const char* expected;
    } cases[] = {
        {3725, "%dh ", "%dm ", "%ds", "1h 2m 5s"},
        {59, "%dh ", "%dm ", "%ds", "59s"},
        {3600, "%dh ", "%dm ", "%ds", "1h "},
        {60, "%dh ", "%dm ", "%ds", "1m "},
        {0, "%dh ", "%dm ", "%ds", ""},
        {-5, "%dh ", "%dm ", "%ds", ""},
        {90061, "%dh ", "%dm ", "%ds", "25h 1m 1s"},
        // A missing format leaves its amount to the parts after it.
        {3725, nullptr, "%dm ", "%ds", "62m 5s"},
        {3725, "%dh ", nullptr, "%ds", "1h 125s"},
        {3725, "%dh ", "%dm", nullptr, "1h 2m"},
        {3725, "%02d:", "%02d:", "%02d", "01:02:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Utils::secondToString(c.seconds, c.hour, c.minute, c.second), c.expected);
    }
}

TEST(CorvaneUtilsTimeTest, SecondToStringWithDaysAndHours) {
    // What is left below an hour is dropped, not rounded: 86399 is one second short of a day and
    // still gives "23h". Without a day format the hours run past 24, as 90061 / 3600 is 25.
    const struct {
        int seconds;
        const char* day;
        const char* hour;
        const char* expected;
    } cases[] = {
        {90061, "%dd ", "%dh", "1d 1h"},        {86399, "%dd ", "%dh", "23h"},  {3599, "%dd ", "%dh", ""},
        {2 * 86400 + 59, "%dd ", "%dh", "2d "}, {90061, nullptr, "%dh", "25h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Utils::secondToString(c.seconds, c.day, c.hour), c.expected);
    }
}

TEST(CorvaneUtilsTimeTest, ClocksFollowTheSystemClock) {
    // The precise clock, as time() may lag it by a tick.
    auto seconds = [] {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(sinceEpoch).count();
    };
    const double before = seconds();
    const double now = Utils::getTime();
    const int days = Utils::getDays();
    const double after = seconds();
    // The microsecond of slack absorbs rounding, as a double near 1.7e9 resolves only about
    // 2.4e-7.
    EXPECT_GE(now, before - 1e-6);
    EXPECT_LE(now, after + 1e-6);
    // A range rather than one value, because midnight UTC may pass between the two readings.
    EXPECT_GE(days, static_cast<int>(before / 86400));
    EXPECT_LE(days, static_cast<int>(after / 86400));
}

TEST(CorvaneUtilsTimeTest, DateTimeCountsFromTheStartOf2000InLocalTime) {
    // 2000-01-01 00:00:00 UTC is 946684800 seconds after the epoch; seven hours east of UTC the
    // local midnight came seven hours earlier.
    const struct {
        // POSIX zone strings count westward, so "XXX-7" means seven hours east of UTC.
        const char* zone;
        int64_t start;
    } cases[] = {{"UTC0", 946684800}, {"XXX-7", 946684800 - 7 * 3600}};
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards `saved`
    // only tells whether TZ was set at all, so that an unset variable is not restored as an empty
    // one.
    const std::string savedZone = saved ? saved : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        // Makes the C library reread TZ; localtime_r, for one, need not do so by itself.
        tzset();
        const std::time_t before = std::time(nullptr);
        const int64_t since2000 = Utils::getDateTime();
        const std::time_t after = std::time(nullptr);
        EXPECT_GE(since2000, before - c.start);
        EXPECT_LE(since2000, after - c.start);
    }
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// ---- random numbers ----

TEST(CorvaneUtilsRandomTest, RandRangeiScalesTheNext48BitDrawExactly) {
    const struct {
        int a, b;
    } cases[] = {{0, 10}, {10, 0}, {-5, 5}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        srand48(42);
        // The expected draws are taken first, then the same seed replays them. Each randRangei
        // call must therefore use up exactly one lrand48 value, or the two sequences drift apart.
        std::vector<int64_t> draws;
        for (int i = 0; i < 200; ++i) draws.push_back(lrand48());
        srand48(42);
        for (int64_t r : draws) {
            const int value = Utils::randRangei(c.a, c.b);
            // The width is taken in 64 bits, since INT_MAX - INT_MIN is 4294967295; times the
            // largest draw, 2147483647, it still just fits. For {0, 10} a draw of 1073741823 gives
            // 4, and only the largest draw gives 10 itself.
            ASSERT_EQ(value, c.a + (static_cast<int64_t>(c.b) - c.a) * r / 2147483647);
            ASSERT_GE(value, std::min(c.a, c.b));
            ASSERT_LE(value, std::max(c.a, c.b));
        }
    }
}

TEST(CorvaneUtilsRandomTest, RandRangefStaysInItsRange) {
    srand48(7);
    for (int i = 0; i < 1000; ++i) {
        const float value = Utils::randRangef(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
    }
    EXPECT_EQ(Utils::randRangef(1.5f, 1.5f), 1.5f);
}

// How often each index (and -1, counted last) comes out of `draw` in `rounds` draws.
template <typename Draw>
std::vector<int> histogram(int count, int rounds, Draw draw) {
    // One slot more than there are indices: with a count of 2, slot 2 collects the -1 results. An
    // index equal to the count would land there too, so a 0 in it rules out both.
    std::vector<int> seen(static_cast<size_t>(count) + 1, 0);
    for (int i = 0; i < rounds; ++i) {
        const int index = draw();
        seen[index < 0 ? static_cast<size_t>(count) : static_cast<size_t>(index)]++;
    }
    return seen;
}

TEST(CorvaneUtilsRandomTest, DrawRandomIndexFollowsTheWeights) {
    srand48(1234);
    const int even[] = {1, 1};
    const std::vector<int> evenly = histogram(2, 10000, [&] { return Utils::drawRandomIndex(even, 2); });
    // Tolerances are several standard deviations wide: 10000 draws at one half spread by about 50,
    // so 250 is five of them.
    EXPECT_NEAR(evenly[0], 5000, 250);
    EXPECT_NEAR(evenly[1], 5000, 250);
    EXPECT_EQ(evenly[2], 0);

    // An entry of weight 0 must not come up even once in the 1000 draws.
    const int onlySecond[] = {0, 5};
    EXPECT_EQ(histogram(2, 1000, [&] { return Utils::drawRandomIndex(onlySecond, 2); })[1], 1000);

    const int skewed[] = {1, 2, 7};
    const std::vector<int> tenths = histogram(3, 10000, [&] { return Utils::drawRandomIndex(skewed, 3); });
    EXPECT_NEAR(tenths[0], 1000, 150);
    EXPECT_NEAR(tenths[1], 2000, 200);
    EXPECT_NEAR(tenths[2], 7000, 250);
}

TEST(CorvaneUtilsRandomTest, DrawRandomIndexWithoutWeightsIsMinusOneAndStillDraws) {
    const int zeros[] = {0, 0, 0};
    const int some[] = {3};
    const struct {
        const int* weights;
        int count;
    } cases[] = {{zeros, 3}, {some, 0}, {some, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Notes the second value after the seed. The call below must consume the first even though
        // it has nothing to choose from, so that missing weights do not shift the sequence for
        // later callers.
        srand48(99);
        lrand48();
        const long second = lrand48();
        srand48(99);
        EXPECT_EQ(Utils::drawRandomIndex(c.weights, c.count), -1);
        EXPECT_EQ(lrand48(), second);
    }
}

TEST(CorvaneUtilsRandomTest, GetRandomIndexWalksThePercentages) {
    srand48(5);
    const int shares[] = {10, 30, 60};
    const std::vector<int> seen = histogram(3, 10000, [&] { return Utils::getRandomIndex(shares, 3); });
    EXPECT_NEAR(seen[0], 1000, 150);
    EXPECT_NEAR(seen[1], 3000, 200);
    EXPECT_NEAR(seen[2], 6000, 250);
    EXPECT_EQ(seen[3], 0);

    // Shares that do not reach 100 leave the rest to -1.
    const int quarter[] = {25};
    // Shares are measured against 100, not against their own sum: a lone 25 wins a quarter of the
    // draws here, whereas a lone weight in drawRandomIndex would win them all.
    const std::vector<int> partly = histogram(1, 10000, [&] { return Utils::getRandomIndex(quarter, 1); });
    EXPECT_NEAR(partly[0], 2500, 200);
    EXPECT_NEAR(partly[1], 7500, 200);
    EXPECT_EQ(Utils::getRandomIndex(quarter, 0), -1);
}

// ---- text ----

TEST(CorvaneUtilsTextTest, UrlEncodeKeepsUnreservedBytesAndEncodesTheRestInLowerCase) {
    const struct {
        // A std::string keeps the embedded zero byte of one row. Bytes from 0x80 up must be
        // formatted as unsigned, or a signed char would print as "ffffffc3" instead of "c3". The
        // literal for "Über" is split because "be" would otherwise be read as more hex digits.
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"a b&c", "a%20b%26c"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"\xc3\x9c"
         "ber",
         "%c3%9cber"},                         // Ü
        {"\xe0\xb8\x81", "%e0%b8%81"},         // Thai ko kai
        {"\xf0\x9f\x98\x80", "%f0%9f%98%80"},  // a four-byte character
        {"/?#=+%", "%2f%3f%23%3d%2b%25"},
        {std::string("a\0b", 3), "a%00b"},
        {"\x7f\xff", "%7f%ff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Utils::urlEncode(c.text), c.expected);
    }
}

// ---- screen ----

class CorvaneUtilsScreenTest : public testing_support::DirectorFixture {};

TEST_F(CorvaneUtilsScreenTest, MetricsComeFromTheDirectorAndExitEndsIt) {
    EXPECT_EQ(Utils::getFrameSize(), engine::Size(1280, 800));
    // Scaling the 800-high frame to 1024 is a factor of 1.28, which turns the width 1280 into
    // 1638.4; the whole number 1638 is expected, and the center is half of it.
    EXPECT_EQ(Utils::getVisibleSize(), engine::Size(1638, 1024));
    EXPECT_EQ(Utils::getVisibleCenter(), engine::Vec2(819, 512));
    EXPECT_FALSE(director().hasEnded());
    Utils::exit();
    EXPECT_TRUE(director().hasEnded());
}

// ---- images ----

void appendBytes(void* context, void* data, int size) {
    // The encoder may deliver a file in several chunks, so each is appended to the vector passed
    // as context.
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

TEST(CorvaneUtilsImageTest, CreateSpriteFromDataDecodesWhateverKindTheBytesAre) {
    // 3 x 2 pixels: a red top-left corner, the rest blue.
    std::vector<uint8_t> rgb(3 * 2 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 2] = 255;
    rgb[0] = 255;
    rgb[2] = 0;
    std::vector<unsigned char> png, bmp;
    // The 9 is the row stride, 3 pixels of 3 bytes.
    ASSERT_NE(stbi_write_png_to_func(appendBytes, &png, 3, 2, 3, rgb.data(), 9), 0);
    ASSERT_NE(stbi_write_bmp_to_func(appendBytes, &bmp, 3, 2, 3, rgb.data()), 0);

    for (const auto* bytes : {&png, &bmp}) {
        engine::Sprite* sprite = Utils::createSpriteFromData(bytes->data(), bytes->size());
        ASSERT_NE(sprite, nullptr);
        engine::Texture2D* texture = sprite->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(3, 2));
        // Opposite corners expose swapped rows or channels, which matters for BMP, as it stores
        // rows bottom-up and colors as blue, green, red. Both sources lack alpha, so it must come
        // out as 255.
        EXPECT_EQ(texture->pixelAt(0, 0), (engine::Color4B{255, 0, 0, 255}));
        EXPECT_EQ(texture->pixelAt(2, 1), (engine::Color4B{0, 0, 255, 255}));
        // Nothing but the sprite keeps the texture: not the cache, not the release pool.
        EXPECT_EQ(texture->referenceCount(), 1u);
    }
    EXPECT_EQ(engine::TextureCache::shared().textureCount(), 0u);
    // No fixture cleans up here, so the pool is drained to let go of the sprites.
    engine::ReleasePool::shared().drain();
}

TEST(CorvaneUtilsImageTest, CreateSpriteFromDataRefusesBytesThatAreNoImage) {
    const unsigned char junk[] = "not an image at all";
    EXPECT_EQ(Utils::createSpriteFromData(junk, sizeof junk), nullptr);
    EXPECT_EQ(Utils::createSpriteFromData(junk, 0), nullptr);
}

// ---- frame animations ----

class CorvaneUtilsAnimationTest : public AnimationFixture {
protected:
    // Registers "blink" with four frames of 0.1 s, so one run lasts 0.4 s; the step lengths in the
    // tests below depend on that.
    void SetUp() override {
        AnimationFixture::SetUp();
        std::vector<engine::SpriteFrame*> frames;
        for (int i = 0; i < 4; ++i) frames.push_back(frame(i));
        engine::AnimationCache::shared().addAnimation(engine::Animation::create(frames, 0.1f), "blink");
    }

    engine::Sprite* spriteOf(engine::Node* holder) {
        // Null both when no child has the tag and when the child is not a Sprite.
        return dynamic_cast<engine::Sprite*>(holder->getChildByTag(Utils::kAnimationSpriteTag));
    }
};

TEST_F(CorvaneUtilsAnimationTest, AnimationSpritePlaysOnceUnderItsTags) {
    engine::Node* holder = Utils::getAnimationSprite("blink", false);
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->className(), "Node");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Sprite* sprite = spriteOf(holder);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getZOrder(), 0);
    EXPECT_NE(sprite->getActionByTag(Utils::kAnimationActionTag), nullptr);

    scene()->addChild(holder);
    // 0.25 s falls into the third frame, shown from 0.2 to 0.3 s.
    step(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(2)));
    // Now at 0.55 s, past the 0.4 s run: the action is gone and the last frame stays.
    step(0.3f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(3)));
}

TEST_F(CorvaneUtilsAnimationTest, LoopingAnimationSpriteStartsOverForever) {
    engine::Node* holder = Utils::getAnimationSprite("blink", true);
    ASSERT_NE(holder, nullptr);
    engine::Sprite* sprite = spriteOf(holder);
    ASSERT_NE(sprite, nullptr);
    // Only the play-once action can be found under this tag.
    EXPECT_EQ(sprite->getActionByTag(Utils::kAnimationActionTag), nullptr);
    scene()->addChild(holder);
    // Two full runs take 0.8 s, and the remaining 0.25 s lands on the third frame again.
    step(1.05f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(2)));
}

TEST_F(CorvaneUtilsAnimationTest, UnknownAnimationGivesNoNode) {
    EXPECT_EQ(Utils::getAnimationSprite("nothing", true), nullptr);
}

// ---- armatures ----

const char* const kStar = R"({
  "armatures": [{
    "name": "star",
    "bones": [ { "name": "body", "frame": "star.png" } ],
    "animations": [ { "name": "spin", "duration": 24, "loop": true,
      "tracks": { "body": [ { "frame": 0, "rotation": 0 }, { "frame": 24, "rotation": 360 } ] } } ]
  }]
})";

// An atlas "<name>.plist"/"<name>.png" holding "star.png", and "star.json" using it, in an asset
// root of the test's own.
class CorvaneUtilsArmatureTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // Replaces the asset roots, so only files written by the test are found. The atlas is left
        // out here because each test chooses its name, or first checks what happens without one.
        engine::FileUtils::shared().setAssetRoots({assets.path});
        gfxtest::writeText(assets.path + "star.json", kStar);
    }

    void writeAtlas(const std::string& name) { atlastest::writeAtlas(assets.path, name, {"star.png"}); }

    TemporaryDirectory assets;
};

TEST_F(CorvaneUtilsArmatureTest, ArmatureFromTheInGameAtlasPlaysItsFirstAnimationWhenAsked) {
    writeAtlas("ingame");
    engine::Armature* playing = Utils::getArmature("star.json", "star", true);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->getName(), "star");
    EXPECT_EQ(playing->getScale(), 1.0f);
    EXPECT_EQ(playing->getAnimation()->getCurrentIndex(), 0);
    EXPECT_TRUE(playing->getAnimation()->isPlaying());

    engine::Armature* still = Utils::getArmature("star.json", "star", false);
    ASSERT_NE(still, nullptr);
    // -1 means that no animation was started.
    EXPECT_EQ(still->getAnimation()->getCurrentIndex(), -1);
}

TEST_F(CorvaneUtilsArmatureTest, ArmatureWithItsOwnAtlasAndArmaturesOfRegisteredData) {
    // The order of calls matters: the name alone finds nothing until a load with an existing atlas
    // has registered the data. The failed attempt must not prevent the later one with "bubble".
    EXPECT_EQ(Utils::getArmature("star"), nullptr);
    // Without "ingame" the file cannot register.
    EXPECT_EQ(Utils::getArmature("star.json", "star", true), nullptr);
    writeAtlas("bubble");
    ASSERT_NE(Utils::getArmature("star.json", "star", "bubble", true), nullptr);
    engine::Armature* again = Utils::getArmature("star");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getAnimation()->getCurrentIndex(), -1);
}

}  // namespace
