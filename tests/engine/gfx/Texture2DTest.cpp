/*
 * Checks that images become the right RGBA texels and that textures made from a file put off
 * decoding until their pixels are needed. PNGs are built in memory, then decoded from there at
 * once or written to a temporary file and loaded by path. The eager decode is the measure for the
 * late one, and stb_image is the measure for the eager one. For file textures, what can be found
 * wrong without decoding must be refused at load, while what only decoding finds must leave a
 * usable transparent texture and one log line.
 */
#include "engine/gfx/Texture2D.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

// A PNG of `channels` channels (grey, grey-alpha, RGB, RGBA) with every texel different.
std::vector<unsigned char> gradientPng(int width, int height, int channels) {
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * channels);
    // The i / 7 term shifts the sequence, which would otherwise repeat every 256 bytes.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 37 + i / 7);
    std::vector<unsigned char> file;
    // The first argument of the callback is the `file` vector handed over below, and what arrives
    // is appended to it.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(out)->insert(
                static_cast<std::vector<unsigned char>*>(out)->end(), bytes, bytes + size);
        },
        &file, width, height, channels, texels.data(), width * channels);
    return file;
}

TEST(Texture2DDecoding, PngsGiveTheSameRgbaTexelsAsStbImage) {
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        const std::vector<unsigned char> file = gradientPng(13, 7, channels);
        int width = 0, height = 0, found = 0;
        // The last argument asks stb_image for four channels whatever the file has, so grey and
        // RGB files can be compared as RGBA too. Its buffer has to be released with
        // stbi_image_free, hence the deleter.
        std::unique_ptr<stbi_uc, void (*)(void*)> reference(
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &found, 4),
            stbi_image_free);
        ASSERT_TRUE(reference);
        Texture2D* texture = Texture2D::createWithImageData(file.data(), file.size());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 13);
        EXPECT_EQ(texture->getPixelsHigh(), 7);
        EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(reference.get(), reference.get() + 13 * 7 * 4));
    }
}

// Where the first IDAT chunk's data starts in `png`, and how long it is.
std::pair<size_t, size_t> idatData(const std::vector<unsigned char>& png) {
    // The walk starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte checksum, so the next one is 12 + size further on. The header
    // chunk has 13 data bytes, which puts the second chunk at 8 + 25 = 33 and its data at 41.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t size =
            static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) return {at + 8, size};
        at += 12 + size;
    }
    ADD_FAILURE() << "no IDAT chunk";
    return {0, 0};
}

// `png` spoilt in the ways a decoder must refuse, each named.
std::vector<std::pair<const char*, std::vector<unsigned char>>> damaged(
    const std::vector<unsigned char>& png) {
    const auto changed = [&png](size_t at) {
        std::vector<unsigned char> bytes = png;
        bytes[at] ^= 0xff;  // the chunk's checksum no longer matches
        return bytes;
    };
    // Byte 20 is the first byte of the height inside the header chunk. The damaged image data byte
    // is the first one of its chunk. Lengths and types are left alone in both, so the chunks can
    // still be walked and the checksum is what gives them away.
    return {
        {"cut short",
         std::vector<unsigned char>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
        {"header damaged", changed(20)},
        {"image data damaged", changed(idatData(png).first)},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}},
    };
}

TEST(Texture2DDecoding, ADamagedPngIsRefusedWithAReason) {
    for (const auto& [what, bytes] : damaged(gradientPng(16, 16, 4))) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_EQ(Texture2D::createWithImageData(bytes.data(), bytes.size(), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// ---- textures from files, decoded on first use ----

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG whose chunks are all sound but whose image data does not inflate: only decoding finds it.
std::vector<unsigned char> pngWithABadBody(int width, int height) {
    std::vector<unsigned char> png = gradientPng(width, height, 4);
    const auto [data, size] = idatData(png);
    // The data keeps its length, so the chunk layout stays sound.
    std::memset(&png[data], 0xa5, size);
    // A chunk's checksum covers its type as well as its data, so it starts 4 bytes before the data
    // and runs over size + 4 bytes. It is stored after the data with the highest byte first.
    const uLong crc = crc32(0, &png[data - 4], static_cast<uInt>(size + 4));
    for (int i = 0; i < 4; ++i) png[data + size + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

class FileTexture : public ::testing::Test {
protected:
    void SetUp() override {
        file = gradientPng(21, 9, 4);
        writeBytes(path, file);
    }
    // The texture of `bytes` decoded at once, as a load from memory does.
    static Texture2D* eager(const std::vector<unsigned char>& bytes) {
        return Texture2D::createWithImageData(bytes.data(), bytes.size());
    }

    // `path` is built from `dir`, so `dir` has to be declared before it.
    TemporaryDirectory dir;
    const std::string path = dir.path + "atlas.png";
    std::vector<unsigned char> file;
};

TEST_F(FileTexture, KnowsItsSizeAtOnceAndDecodesOnlyWhenThePixelsAreAskedFor) {
    // Each way in gives the eager decode's pixels and leaves the version where it was.
    const std::pair<const char*, std::function<std::vector<uint8_t>(Texture2D&)>> asks[] = {
        {"getPixels", [](Texture2D& t) { return t.getPixels(); }},
        {"takePixels", [](Texture2D& t) { return t.takePixels(); }},
        {"reloadPixels",
         [](Texture2D& t) { return t.reloadPixels() ? t.getPixels() : std::vector<uint8_t>(); }},
        {"pixelAt",
         [](Texture2D& t) {
             std::vector<uint8_t> rgba;
             // Row by row from the top, the order of the pixel buffer it is compared with.
             for (int y = 0; y < t.getPixelsHigh(); ++y) {
                 for (int x = 0; x < t.getPixelsWide(); ++x) {
                     const Color4B c = t.pixelAt(x, y);
                     rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
                 }
             }
             return rgba;
         }},
    };
    const std::vector<uint8_t> expected = eager(file)->getPixels();
    for (const auto& [name, ask] : asks) {
        SCOPED_TRACE(name);
        std::string error;
        // Each way of asking gets a fresh texture, as the first one that decodes ends the pending
        // state.
        RefPtr<Texture2D> texture(Texture2D::createWithImageFile(path, &error));
        ASSERT_TRUE(texture) << error;
        EXPECT_EQ(texture->getPixelsWide(), 21);
        EXPECT_EQ(texture->getPixelsHigh(), 9);
        EXPECT_EQ(texture->getPath(), path);
        EXPECT_TRUE(texture->pixelsPending());
        const unsigned version = texture->getVersion();
        EXPECT_EQ(ask(*texture), expected);
        EXPECT_FALSE(texture->pixelsPending());
        EXPECT_EQ(texture->getVersion(), version) << "decoding late is no change of the pixels";
    }
}

TEST_F(FileTexture, ACutOrDamagedFileIsRefusedAtLoadWithAReason) {
    // Without its end chunk the image is still whole: taken, as a load from memory takes it.
    const std::vector<unsigned char> noEnd(file.begin(), file.end() - 12);
    // The 12 bytes left off are the whole end chunk: length, type and checksum, with no data
    // between.
    writeBytes(path, noEnd);
    RefPtr<Texture2D> whole(Texture2D::createWithImageFile(path));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getPixels(), eager(noEnd)->getPixels());

    // Damaged image data has to be refused here too, so a load must check the chunk's checksum
    // even though it leaves the decoding for later.
    for (const auto& [what, bytes] : damaged(file)) {
        SCOPED_TRACE(what);
        writeBytes(path, bytes);
        std::string error;
        EXPECT_EQ(Texture2D::createWithImageFile(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    writeBytes(path, {});
    // An empty file and an absent one are told apart by their messages.
    EXPECT_EQ(Texture2D::createWithImageFile(path, &error), nullptr);
    EXPECT_EQ(error, "no data");
    EXPECT_EQ(Texture2D::createWithImageFile(dir.path + "absent.png", &error), nullptr);
    EXPECT_EQ(error, "file not readable");
}

TEST_F(FileTexture, ABodyFoundBadLateLeavesItTransparentWithOneLogLine) {
    const std::vector<unsigned char> badBody = pngWithABadBody(21, 9);
    const struct {
        const char* what;
        const std::vector<unsigned char>& atLoad;
        std::function<void()> afterLoad;
    } cases[] = {
        {"does not inflate", badBody, [] {}},
        {"file gone", file, [&] { std::filesystem::remove(path); }},
        {"another size now", file, [&] { writeBytes(path, gradientPng(20, 9, 4)); }},
    };
    for (const auto& [what, atLoad, afterLoad] : cases) {
        SCOPED_TRACE(what);
        writeBytes(path, atLoad);
        RefPtr<Texture2D> texture(Texture2D::createWithImageFile(path));
        ASSERT_TRUE(texture);
        // The change comes between the load and the first request for pixels, so the load has seen
        // a sound file.
        afterLoad();
        // Capture starts after the load, so the one line counted below comes from the late decode.
        LogCapture log;
        // The size promised at load is kept, even where the file now holds 20 x 9: 21 * 9 * 4 =
        // 756 zero bytes.
        EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(21 * 9 * 4, 0));
        // This second request has to be answered from the transparent pixels; another try at
        // decoding would log a second line.
        EXPECT_EQ(texture->pixelAt(3, 4), (Color4B{0, 0, 0, 0}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    }
}

TEST_F(FileTexture, NewPixelsReplaceTheUndecodedOnesWithoutDecoding) {
    const std::pair<const char*, std::function<void(Texture2D&)>> changes[] = {
        {"setPixels",
         [](Texture2D& t) {
             t.setPixels(1, 1, {7, 7, 7, 7});
         }},
        {"fill",
         [](Texture2D& t) {
             t.fill({7, 7, 7, 7});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The file is written again for each round because the round before removed it.
        writeBytes(path, file);
        RefPtr<Texture2D> texture(Texture2D::createWithImageFile(path));
        ASSERT_TRUE(texture);
        std::filesystem::remove(path);  // a decode now would fail, and say so
        LogCapture log;
        const unsigned version = texture->getVersion();
        change(*texture);
        // Texel (0, 0) exists after both changes, though setPixels makes the texture 1 x 1.
        EXPECT_EQ(texture->pixelAt(0, 0), (Color4B{7, 7, 7, 7}));
        // Unlike a late decode, this is a real change of the pixels, so the version has to rise.
        EXPECT_GT(texture->getVersion(), version);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(FileTexture, ReadersOnSeveralThreadsAtOnceDecodeItOnce) {
    const std::vector<unsigned char> large = gradientPng(300, 200, 4);
    writeBytes(path, large);
    const std::vector<uint8_t> expected = eager(large)->getPixels();
    RefPtr<Texture2D> texture(Texture2D::createWithImageFile(path));
    ASSERT_TRUE(texture);
    // Each thread writes only its own element, so no lock is needed, and the elements are read
    // after the joins.
    std::vector<const uint8_t*> seen(6);
    std::vector<std::thread> readers;
    for (size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = texture->getPixels().data(); });
    for (std::thread& reader : readers) reader.join();
    // Addresses are compared and not contents: equal pixels could also come from several decodes.
    for (const uint8_t* data : seen) EXPECT_EQ(data, seen[0]) << "one buffer, made once";
    EXPECT_EQ(texture->getPixels(), expected);
}

TEST(Texture2DTransparent, AllocatesItsTexelsOnlyWhenAskedFor) {
    RefPtr<Texture2D> texture(Texture2D::createTransparent(5, 3));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->pixelsPending());
    EXPECT_EQ(texture->getContentSize(), Size(5, 3));
    // Asking for the pixels makes the buffer, 5 * 3 * 4 = 60 zero bytes, and ends the pending
    // state.
    EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(5 * 3 * 4, 0));
    EXPECT_FALSE(texture->pixelsPending());
    // A side of 0 or one past the maximum is refused when the texture is made, not when its texels
    // are asked for.
    EXPECT_EQ(Texture2D::createTransparent(0, 3), nullptr);
    EXPECT_EQ(Texture2D::createTransparent(Texture2D::kMaxSide + 1, 1), nullptr);
}

}  // namespace
}  // namespace engine
