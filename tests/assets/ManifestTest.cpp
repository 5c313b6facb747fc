// Loads every asset of assets/manifest.txt through the engine, the way the game will.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/anim/AnimationCache.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Ref.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "publisher/EmbeddedImages.h"
#include "tests/assets/GlesContext.h"
#include "tests/assets/Manifest.h"

namespace assettest {
namespace {

using engine::FileUtils;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;

// Reads the manifest before each test, then loads the listed assets through the engine's shared
// caches and checks what comes back. Entries carry their data by position, so a test picks out a
// kind and knows which field holds the file, the name or the atlas. A kind that a test asks for
// must have entries, or the test fails instead of passing with nothing checked. The caches outlive
// a single test, so atlases loaded earlier may still be there. The sound test adds an audio device
// on top of the same fixture.
const std::string kAssets = std::string(PEGLOOM_SOURCE_DIR) + "/assets/";

class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any loading, since the tests name assets relative to this root.
        FileUtils::shared().setAssetRoots({kAssets});
        manifest = Manifest::read(kAssets + "manifest.txt");
        // An unreadable manifest gives no entries rather than an error, so the count is what
        // reveals it. A fatal failure here keeps the test body from running.
        ASSERT_GT(manifest.size(), 0u) << "assets/manifest.txt is missing or empty";
    }
    // No test drains the pool itself, so this keeps what one test left there from piling up into
    // the next.
    void TearDown() override { engine::ReleasePool::shared().drain(); }

    // Adds every frame of the atlas ("ingame2" for ingame2.plist with ingame2.png).
    static void addAtlas(const std::string& atlas) {
        // The assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(atlas + ".plist")) << atlas;
    }

    // Tests read fields with at(), so a line with too few fields throws and fails the test instead
    // of reading past the end.
    Manifest manifest;
};

// The rectangle of opaque texels inside one cell of a sheet: (width, height), 0 x 0 when blank.
std::pair<int, int> inkExtent(const Texture2D& sheet, int left, int top, int w, int h) {
    // The minimums start past the cell and the maximums before it, so the first opaque texel sets
    // all four. If none is found, maxX stays -1, which marks a blank cell.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Alpha below 128 doesn't count, so faint smoothed edges don't widen the extent.
            if (sheet.pixelAt(left + x, top + y).a < 128) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Both ends are included, hence the + 1: ink from column 3 to column 7 is 5 wide.
    return maxX < 0 ? std::make_pair(0, 0) : std::make_pair(maxX - minX + 1, maxY - minY + 1);
}

TEST_F(ManifestTest, EveryFrameIsInItsAtlas) {
    auto atlases = manifest.entries("atlas");
    auto frames = manifest.entries("frame");
    ASSERT_FALSE(atlases.empty());
    ASSERT_FALSE(frames.empty());
    // One atlas at a time: the armature atlases share frame names with "ingame".
    for (const ManifestEntry& atlas : atlases) {
        const std::string& name = atlas.fields.at(0);
        // Without this, a name missing from this atlas could still be found among the frames of
        // the one before.
        SpriteFrameCache::shared().removeSpriteFrames();
        addAtlas(name);
        Texture2D* sheet = TextureCache::shared().addImage(name + ".png");
        for (const ManifestEntry& frame : frames) {
            // Field 0 is the atlas a frame belongs to, field 1 the frame's name.
            if (frame.fields.at(0) != name) continue;
            engine::SpriteFrame* found = SpriteFrameCache::shared().getSpriteFrameByName(frame.fields.at(1));
            ASSERT_NE(found, nullptr) << frame.fields.at(1) << " in " << name;
            // Compares pointers, which relies on the texture cache giving one texture for one file
            // name.
            EXPECT_EQ(found->getTexture(), sheet) << frame.fields.at(1);
        }
    }
}

TEST_F(ManifestTest, MarksOfAHoleShareOneSheet) {
    // The board tells a hole's mark by the sheet rectangle it shows, so these must share a sheet.
    addAtlas("gameplay");
    const char* marks[] = {"item_spot.png",  "item_x.png",     "pin-ball-1.png",
                           "pin-ball-2.png", "pin-ball-3.png", "pin-ball-4.png"};
    // Sets drop duplicates: a shared sheet leaves one texture, and two marks at the same place
    // would leave fewer origins than marks.
    std::set<Texture2D*> sheets;
    std::set<std::pair<float, float>> origins;
    for (const char* mark : marks) {
        engine::SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(mark);
        ASSERT_NE(frame, nullptr) << mark;
        sheets.insert(frame->getTexture());
        origins.insert({frame->getRect().origin.x, frame->getRect().origin.y});
    }
    EXPECT_EQ(sheets.size(), 1u);
    EXPECT_EQ(origins.size(), std::size(marks));
}

TEST_F(ManifestTest, EveryImageDecodes) {
    auto images = manifest.entries("image");
    ASSERT_FALSE(images.empty());
    for (const ManifestEntry& image : images) {
        Texture2D* texture = TextureCache::shared().addImage(image.fields.at(0));
        ASSERT_NE(texture, nullptr) << image.fields.at(0);
        EXPECT_GT(texture->getPixelsWide(), 0) << image.fields.at(0);
    }
}

TEST_F(ManifestTest, DigitSheetsHoldAGlyphInEveryCell) {
    auto sheets = manifest.entries("digits");
    ASSERT_FALSE(sheets.empty());
    for (const ManifestEntry& entry : sheets) {
        const std::string& name = entry.fields.at(0);
        // Fields 1 and 2 are the cell's width and height in pixels, field 4 the number of cells
        // that must hold a glyph.
        const int w = std::stoi(entry.fields.at(1)), h = std::stoi(entry.fields.at(2));
        const int cells = std::stoi(entry.fields.at(4));
        Texture2D* sheet = TextureCache::shared().addImage(name);
        ASSERT_NE(sheet, nullptr) << name;
        // The sheet must divide into whole cells, or the column count below would be cut short and
        // the cells read from the wrong places.
        ASSERT_EQ(sheet->getPixelsWide() % w, 0) << name;
        ASSERT_EQ(sheet->getPixelsHigh() % h, 0) << name;
        const int columns = sheet->getPixelsWide() / w;
        // The grid may have more cells than the entry lists; the spare ones are not checked.
        ASSERT_GE(columns * (sheet->getPixelsHigh() / h), cells) << name;
        for (int i = 0; i < cells; ++i) {
            // Cells run left to right, then down: with 5 columns, cell 7 is column 2 of row 1.
            auto extent = inkExtent(*sheet, (i % columns) * w, (i / columns) * h, w, h);
            EXPECT_GT(extent.first * extent.second, 0) << name << " cell " << i << " is blank";
        }
    }
}

TEST_F(ManifestTest, ColumnClueGlyphsLieOnTheirSide) {
    // The board turns column clues a quarter clockwise, so their sheets hold the glyphs turned the
    // other way: a "1" is tall in a row sheet and wide in a column sheet.
    const std::pair<const char*, const char*> pairs[] = {{"digit-1.png", "digit-2.png"},
                                                         {"digit-9.png", "digit-10.png"}};
    for (const auto& [rows, columns] : pairs) {
        Texture2D* upright = TextureCache::shared().addImage(rows);
        Texture2D* turned = TextureCache::shared().addImage(columns);
        ASSERT_TRUE(upright && turned);
        // Takes the sheet as one row of square cells, so its height is also the cell width. The
        // glyph "1" follows "0" and so starts one cell in, in both sheets.
        const int cell = upright->getPixelsHigh();
        auto one = inkExtent(*upright, cell, 0, cell, cell);
        auto turnedOne = inkExtent(*turned, cell, 0, cell, cell);
        EXPECT_GT(one.second, one.first) << rows;
        EXPECT_GT(turnedOne.first, turnedOne.second) << columns;
    }
}

TEST_F(ManifestTest, FrameAnimationsFindTheirFrames) {
    auto animations = manifest.entries("animation");
    ASSERT_FALSE(animations.empty());
    for (const ManifestEntry& entry : animations) {
        // The atlas goes in first so that its frames are there when the animation file names them.
        addAtlas(entry.fields.at(2));
        ASSERT_TRUE(engine::AnimationCache::shared().addAnimationsWithFile(entry.fields.at(0)));
        engine::Animation* animation = engine::AnimationCache::shared().getAnimation(entry.fields.at(1));
        ASSERT_NE(animation, nullptr) << entry.fields.at(1);
        EXPECT_GT(animation->getFrames().size(), 1u) << entry.fields.at(1);
    }
}

TEST_F(ManifestTest, ArmaturesRegisterWithTheirAtlas) {
    auto armatures = manifest.entries("armature");
    ASSERT_FALSE(armatures.empty());
    for (const ManifestEntry& entry : armatures) {
        const std::string& atlas = entry.fields.at(2);
        // Sheet and frame list come from the same atlas name, so the two can't be mismatched by an
        // entry.
        ASSERT_TRUE(engine::ArmatureDataManager::shared().addArmatureFile(entry.fields.at(0), atlas + ".png",
                                                                          atlas + ".plist"))
            << entry.fields.at(0) << " with " << atlas;
        auto data = engine::ArmatureDataManager::shared().getArmatureData(entry.fields.at(1));
        ASSERT_NE(data, nullptr) << entry.fields.at(1);
        EXPECT_FALSE(data->animations.empty()) << entry.fields.at(1);
    }
}

TEST_F(ManifestTest, FontsOpenAndTheHandwrittenFaceWritesThai) {
    auto fonts = manifest.entries("font");
    ASSERT_FALSE(fonts.empty());
    std::string error;
    for (const ManifestEntry& font : fonts) {
        engine::TrueTypeFont* opened = engine::FontCache::shared().font(font.fields.at(0), 30, error);
        ASSERT_NE(opened, nullptr) << font.fields.at(0) << ": " << error;
        EXPECT_GT(opened->measure("Pegloom 123"), 0);
    }
    // The Thai texts are set in this face; a face without Thai would show empty boxes.
    engine::TrueTypeFont* hand = engine::FontCache::shared().font("fonts/DreamOfMe.ttf", 30, error);
    ASSERT_NE(hand, nullptr) << error;
    // A consonant, a tone mark, a vowel written after its consonant and one written before it, so
    // the check isn't limited to plain letters.
    for (uint32_t thai : {0x0E01u, 0x0E48u, 0x0E32u, 0x0E44u}) EXPECT_TRUE(hand->hasGlyph(thai)) << thai;
}

// Adds a 16-bit mono audio device to the fixture, so that loaded sounds can be read as plain
// int16_t samples.
class SoundTest : public ManifestTest {
protected:
    void SetUp() override {
        ManifestTest::SetUp();
        // SDL picks its driver when audio starts, so this must come before the init call. The
        // dummy driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // The mixer may open with a format other than the one asked for, and loaded sounds are
        // converted to the device's format. The sample cast in the test holds only if these two
        // checks pass.
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 1);
    }
    // Undoes SetUp in reverse: the mixer, then the audio subsystem it runs on, then the base
    // fixture.
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ManifestTest::TearDown();
    }
};

TEST_F(SoundTest, EverySoundDecodesUnclippedAndStartsAndEndsQuietly) {
    auto sounds = manifest.entries("sound");
    ASSERT_FALSE(sounds.empty());
    for (const ManifestEntry& sound : sounds) {
        const std::string path = FileUtils::shared().fullPath(sound.fields.at(0));
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << sound.fields.at(0) << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, not samples.
        const size_t count = chunk->alen / sizeof(int16_t);
        // 441 samples are 10 ms at 44100 Hz. The check also makes the first and last sample below
        // exist.
        ASSERT_GT(count, 441u) << sound.fields.at(0);
        int peak = 0;
        // Widened to int before abs, since -32768 has no positive counterpart in 16 bits.
        for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 3000) << sound.fields.at(0) << " is nearly silent";
        // Reaching either end of the 16-bit range counts as clipping: 32767 and -32768 both fail.
        EXPECT_LT(peak, 32767) << sound.fields.at(0) << " clips";
        // A sound that starts or stops on a loud sample clicks (the music also at its loop point).
        EXPECT_LT(std::abs(samples[0]), 600) << sound.fields.at(0);
        EXPECT_LT(std::abs(samples[count - 1]), 600) << sound.fields.at(0);
        // Freed inside the loop, while the mixer is still open; TearDown closes it.
        Mix_FreeChunk(chunk);
    }
}

TEST_F(ManifestTest, DictionariesHoldEveryKeyAndTheirPicturesExist) {
    auto texts = manifest.entries("text");
    auto keys = manifest.entries("key");
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(keys.empty());
    for (const ManifestEntry& text : texts) {
        engine::ValueMap table =
            engine::PropertyList::readFile(FileUtils::shared().fullPath(text.fields.at(0)));
        addAtlas(text.fields.at(1));
        // The keys are one common list, so a key added to the manifest must be put in every table.
        for (const ManifestEntry& key : keys) {
            const std::string& name = key.fields.at(0);
            auto found = table.find(name);
            ASSERT_NE(found, table.end()) << name << " missing from " << text.fields.at(0);
            // The kind is checked before the value is read as a string.
            ASSERT_EQ(found->second.kind(), engine::Value::Kind::String) << name;
            const std::string& value = found->second.asString();
            EXPECT_FALSE(value.empty()) << name << " in " << text.fields.at(0);
            // A key ending in ".png" stands for a picture, and its value is the frame to show. The
            // length test comes first so that size() - 4 can't wrap around on a short key.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
                engine::SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(value);
                ASSERT_NE(frame, nullptr) << value << " (" << name << ") is not in " << text.fields.at(1);
                // Frames of the tables before this one are still in the cache, so finding the name
                // isn't enough: the frame must lie on this table's own sheet.
                EXPECT_EQ(frame->getTexture(), TextureCache::shared().addImage(text.fields.at(1) + ".png"));
            }
        }
    }
}

TEST_F(ManifestTest, ShadersCompileAndLink) {
    auto shaders = manifest.entries("shader");
    ASSERT_FALSE(shaders.empty());
    // One context serves all the programs and lives until the test ends.
    GlesContext gl;
    for (const ManifestEntry& shader : shaders) {
        engine::ShaderProgram* program =
            engine::ShaderProgram::createWithFiles(shader.fields.at(1), shader.fields.at(2));
        ASSERT_NE(program, nullptr) << shader.fields.at(0);
        // Without a context the sources are still loaded and checked for presence; just the
        // compile step is left out.
        if (!gl.ok()) continue;
        // build() gives "" on success, so a mismatch prints the driver's log as part of the
        // failure.
        EXPECT_EQ(gl.build(program->getVertexSource(), program->getFragmentSource()), "")
            << shader.fields.at(0);
    }
    // Skips after the loop, not before it, so a missing shader file fails the test even on a
    // machine without GL.
    if (!gl.ok())
        GTEST_SKIP() << "sources read, not compiled: no OpenGL ES context here (" << gl.error() << ")";
}

TEST_F(ManifestTest, EmbeddedPicturesDecodeAtTheirSize) {
    struct Picture {
        const char* name;
        const unsigned char* bytes;
        size_t length;
    };
    const Picture pictures[] = {
        {"event_close_a_png", Corvane::event_close_a_png, Corvane::event_close_a_png_len},
        {"event_close_b_png", Corvane::event_close_b_png, Corvane::event_close_b_png_len},
        {"loading_png", Corvane::loading_png, Corvane::loading_png_len}};
    auto entries = manifest.entries("embedded");
    // Ties the array to the manifest: a picture added to one needs its entry in the other.
    ASSERT_EQ(entries.size(), std::size(pictures));
    for (const ManifestEntry& entry : entries) {
        // The name in the entry is a std::string, so this compares text, not pointers.
        auto picture = std::find_if(std::begin(pictures), std::end(pictures),
                                    [&](const Picture& p) { return entry.fields.at(0) == p.name; });
        ASSERT_NE(picture, std::end(pictures)) << entry.fields.at(0);
        std::string error;
        // Decodes straight from the bytes in the program, with no file or asset root involved; the
        // length is passed along because a pointer doesn't carry it.
        Texture2D* texture = Texture2D::createWithImageData(picture->bytes, picture->length, &error);
        ASSERT_NE(texture, nullptr) << picture->name << ": " << error;
        EXPECT_EQ(texture->getPixelsWide(), std::stoi(entry.fields.at(1))) << picture->name;
        EXPECT_EQ(texture->getPixelsHigh(), std::stoi(entry.fields.at(2))) << picture->name;
    }
}

}  // namespace
}  // namespace assettest
