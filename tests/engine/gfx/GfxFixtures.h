// GfxFixtures: small images written for a test, and the system fonts the label tests need.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace gfxtest {

// Installed by tools/install-deps (fonts-dejavu-core, fonts-tlwg-loma-ttf).
inline const std::string kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kThaiFont = "/usr/share/fonts/truetype/tlwg/Loma.ttf";

// A missing font is a broken machine set-up, which must fail the test rather than skip it.
inline void requireFont(const std::string& path) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run tools/install-deps";
}

// Writes a `width` x `height` PNG whose texel (x, y from the top-left) is `color(x, y)`.
inline void writePng(const std::string& path, int width, int height,
                     const std::function<engine::Color4B(int x, int y)>& color) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = color(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0) << path;
}

inline void writeSolidPng(const std::string& path, int width, int height, engine::Color4B color) {
    writePng(path, width, height, [color](int, int) { return color; });
}

inline void writeText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

}  // namespace gfxtest
