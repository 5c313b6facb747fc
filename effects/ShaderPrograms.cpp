#include "effects/ShaderPrograms.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"

namespace {

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

constexpr float kGreyWeights[3] = {0.3f, 0.59f, 0.11f};

// Each weight times every byte value, the products the grey sums.
struct GreyProducts {
    float of[3][256];
    GreyProducts() {
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v) of[c][v] = kGreyWeights[c] * static_cast<float>(v);
    }
};

// grayscale.fsh on the CPU: the texel times the colour, its grey by the same weights. Under white
// (the shader layer's display, every pixel of a greyed screen) the texel is its own colour, and
// the weighted bytes come from a table: the same sums, without the divisions.
void grayscalePixel(const uint8_t texel[4], const uint8_t color[4], uint8_t out[4]) {
    static const GreyProducts products;
    if (color[0] == 255 && color[1] == 255 && color[2] == 255 && color[3] == 255) {
        out[0] = out[1] = out[2] =
            toByte(products.of[0][texel[0]] + products.of[1][texel[1]] + products.of[2][texel[2]]);
        out[3] = texel[3];
        return;
    }
    float colour[4];
    for (int c = 0; c < 4; ++c)
        colour[c] = static_cast<float>(texel[c]) * static_cast<float>(color[c]) / 255.0f;
    const uint8_t grey =
        toByte(kGreyWeights[0] * colour[0] + kGreyWeights[1] * colour[1] + kGreyWeights[2] * colour[2]);
    out[0] = out[1] = out[2] = grey;
    out[3] = toByte(colour[3]);
}

// gradient.fsh on the CPU: the veil's red (smoothed up to kVeilRed) shades the picture beneath.
void gradientPixel(const uint8_t texel[4], const uint8_t color[4], uint8_t out[4]) {
    constexpr float kShade[3] = {0.04f, 0.18f, 0.2f};
    constexpr float kVeilRed = 200.0f / 255.0f;
    constexpr float kDarkness = 0.78f;
    const float t = std::clamp(static_cast<float>(texel[0]) / 255.0f / kVeilRed, 0.0f, 1.0f);
    const float veil = t * t * (3 - 2 * t) * static_cast<float>(texel[3]) / 255.0f;
    const float strength = kDarkness * veil * static_cast<float>(color[3]);  // 0..255
    for (int c = 0; c < 3; ++c) out[c] = toByte(kShade[c] * strength);
    out[3] = toByte(strength);
}

struct GameProgram {
    const char* name;
    engine::PixelShader pixelShader;  // what the software renderer draws it with
    // Grey is a weighted sum of the texel; the gradient's smooth step is not (up to 20 levels
    // apart at shape edges when taken before the scale to the window).
    bool commutesWithScaling;
};

}  // namespace

bool compileGameShaderPrograms() {
    bool all = true;
    for (const GameProgram& game : {GameProgram{kGrayscaleProgram, grayscalePixel, true},
                                    GameProgram{kGradientProgram, gradientPixel, false}}) {
        const std::string base(game.name);
        // Made from files, a program comes with "a_position", "a_color" and "a_texCoord" bound.
        engine::ShaderProgram* program = engine::ShaderProgram::createWithFiles(base + ".vsh", base + ".fsh");
        if (!program || !program->link()) {
            all = false;
            continue;
        }
        program->setPixelShader(game.pixelShader);
        program->setCommutesWithScaling(game.commutesWithScaling);
        engine::ShaderCache::shared().addProgram(program, game.name);
    }
    return all;
}
