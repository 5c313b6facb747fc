#include "engine/gfx/Texture2D.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// A PNG of `channels` channels (grey, grey-alpha, RGB, RGBA) with every texel different.
std::vector<unsigned char> gradientPng(int width, int height, int channels) {
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 37 + i / 7);
    std::vector<unsigned char> file;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(out)->insert(static_cast<std::vector<unsigned char>*>(out)->end(),
                                                                  bytes, bytes + size);
        },
        &file, width, height, channels, texels.data(), width * channels);
    return file;
}

TEST(Texture2DDecoding, PngsGiveTheSameRgbaTexelsAsStbImage) {
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        const std::vector<unsigned char> file = gradientPng(13, 7, channels);
        int width = 0, height = 0, found = 0;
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

TEST(Texture2DDecoding, ADamagedPngIsRefusedWithAReason) {
    std::vector<unsigned char> file = gradientPng(16, 16, 4);
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"cut short", std::vector<unsigned char>(file.begin(), file.begin() + static_cast<long>(file.size() / 2))},
        {"signature only", std::vector<unsigned char>(file.begin(), file.begin() + 8)},
        {"header damaged", [&] {
             std::vector<unsigned char> damaged = file;
             damaged[20] ^= 0xff;  // inside the header chunk: its checksum no longer matches
             return damaged;
         }()},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_EQ(Texture2D::createWithImageData(bytes.data(), bytes.size(), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
