// Submitting a frame of 1,000 sprites, each showing one 32 x 32 cell of an atlas, to the GL
// renderer (off screen, Mesa's software rasteriser, a 256 x 256 screen so rasterising stays
// small). The timed part is the CPU work up to the draw calls; the GPU's work is finished outside
// the timing.
// - BM_SpritesOneAtlas: one atlas; the draw_calls counter should be 1.
// - BM_HandWrittenBaseline: the same 1,000 quads written into one buffer by hand and drawn with
//   one call, with the same program and texture: the floor the renderer is measured against.
// - BM_SpritesFourAtlasesInterleaved: the sprites take turns over four atlases in z-order.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/OffscreenBenchView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/gl/GlRenderer.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kScreen = 256;
constexpr int kAtlas = 256;
constexpr int kCell = 32;
// 256 / 32 gives 8 cells a row, so an atlas holds 64 cells and 1,000 sprites go round it more than
// fifteen times.
constexpr int kCellsPerRow = kAtlas / kCell;

OffscreenBenchView* view() {
    return OffscreenBenchView::shared(kScreen);
}

// Every byte of the atlas is `shade`, the alpha included, so its pixels are partly transparent
// grey.
engine::Texture2D* atlas(uint8_t shade) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kAtlas) * kAtlas * 4, shade);
    return engine::Texture2D::createWithPixels(kAtlas, kAtlas, std::move(rgba));
}

engine::Rect cellRect(int i) {
    // Cells run row by row and start again after 64: sprite 77 takes cell 13, which is column 5,
    // row 1, at (160, 32).
    const int cell = i % (kCellsPerRow * kCellsPerRow);
    return engine::Rect(static_cast<float>(cell % kCellsPerRow * kCell),
                        static_cast<float>(cell / kCellsPerRow * kCell), kCell, kCell);
}

engine::Vec2 positionOf(int i) {
    // Scatters the sprites without a random generator, so every run draws the same picture: sprite
    // 10 lands at (370 % 256, 530 % 256) = (114, 18). The pattern repeats every 256 sprites.
    return engine::Vec2(static_cast<float>(i * 37 % kScreen), static_cast<float>(i * 53 % kScreen));
}

// Sprite i shows atlas i % atlases.size().
engine::RefPtr<engine::Scene> sceneOf(const std::vector<engine::Texture2D*>& atlases) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        // With several atlases, neighbouring children show different textures. `atlases` must not
        // be empty, as its size is the divisor here.
        engine::Sprite* sprite = engine::Sprite::createWithTexture(atlases[i % atlases.size()], cellRect(i));
        sprite->setPosition(positionOf(i));
        scene->addChild(sprite);
    }
    return scene;
}

// Builds the scene once and times only its drawing. The caller keeps the textures alive, since
// only raw pointers come in.
void submitFrames(benchmark::State& state, const std::vector<engine::Texture2D*>& atlases) {
    OffscreenBenchView* bench = view();
    if (!bench) {
        state.SkipWithError("no EGL context can be made here");
        return;
    }
    engine::RefPtr<engine::Scene> scene = sceneOf(atlases);
    bench->gl().drawFrame(scene.get());  // uploads the atlases
    for (auto _ : state) {
        bench->gl().drawFrame(scene.get());
        state.PauseTiming();
        // Waits until the frame is fully drawn, so that its leftover work cannot slow the next
        // timed submission.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = bench->gl().getDrawCalls();
}

void BM_SpritesOneAtlas(benchmark::State& state) {
    engine::RefPtr<engine::Texture2D> sheet = atlas(200);
    submitFrames(state, {sheet.get()});
}
BENCHMARK(BM_SpritesOneAtlas);

void BM_SpritesFourAtlasesInterleaved(benchmark::State& state) {
    // `sheets` holds the references and `atlases` the plain pointers `submitFrames` takes; both
    // have to last until it returns.
    std::vector<engine::RefPtr<engine::Texture2D>> sheets;
    std::vector<engine::Texture2D*> atlases;
    for (uint8_t shade : {60, 120, 180, 240}) {
        sheets.push_back(atlas(shade));
        atlases.push_back(sheets.back().get());
    }
    submitFrames(state, atlases);
}
BENCHMARK(BM_SpritesFourAtlasesInterleaved);

// The byte offsets 0, 8 and 12 given to glVertexAttribPointer below follow this layout: position,
// then four colour bytes, then texture coordinates, 20 bytes in all. Changing a field means
// changing those too.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

void BM_HandWrittenBaseline(benchmark::State& state) {
    OffscreenBenchView* bench = view();
    if (!bench) {
        state.SkipWithError("no EGL context can be made here");
        return;
    }
    // The renderer's own program and the sheet as it uploaded it, so only the submission differs.
    engine::RefPtr<engine::Texture2D> sheet = atlas(200);
    engine::RefPtr<engine::Scene> one = engine::Scene::create();
    one->addChild(engine::Sprite::createWithTexture(sheet.get()));
    // Drawing one sprite of the sheet makes the renderer upload it before the timed loop.
    bench->gl().drawFrame(one.get());
    const GLuint texture = bench->gl().getTextures().nameFor(*sheet);
    engine::ShaderProgram* program =
        engine::ShaderCache::shared().getProgram(engine::ShaderCache::kPositionTextureColor);

    std::vector<GLushort> indices;
    // Two triangles per quad that share the edge between corners 1 and 2; quad 2 gets 8, 9, 10,
    // 10, 9, 11. The highest index is 3,999; 16-bit indices would reach as far as 16,384 quads.
    for (int q = 0; q < kSprites; ++q)
        for (int corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(q * 4 + corner));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    // Column by column, as GL reads it: x and y from 0 to 256 map to -1 to 1, so x = 64 becomes 64
    // * 2 / 256 - 1 = -0.5.
    const float projection[16] = {
        2.0f / kScreen, 0, 0, 0, 0, 2.0f / kScreen, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    // Allocated once and overwritten each round, which keeps allocation out of the timing.
    std::vector<Vertex> vertices(kSprites * 4);

    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, bench->gl().getSurface().screenFramebuffer());
        glViewport(0, 0, kScreen, kScreen);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kSprites; ++i) {
            // From the sprite's centre to its lower left corner: sprite 1 at (37, 53) starts at
            // (21, 37).
            const engine::Vec2 p = positionOf(i) - engine::Vec2(kCell / 2, kCell / 2);
            const engine::Rect r = cellRect(i);
            const float u0 = r.minX() / kAtlas, u1 = r.maxX() / kAtlas, v0 = r.minY() / kAtlas,
                        v1 = r.maxY() / kAtlas;
            Vertex* q = &vertices[static_cast<size_t>(i) * 4];
            // Corners go lower left, lower right, upper left, upper right, the order the indices
            // count on. The lower ones take v1, because v grows downwards in the atlas while y
            // grows upwards on the screen.
            q[0] = {p.x, p.y, 255, 255, 255, 255, u0, v1};
            q[1] = {p.x + kCell, p.y, 255, 255, 255, 255, u1, v1};
            q[2] = {p.x, p.y + kCell, 255, 255, 255, 255, u0, v0};
            q[3] = {p.x + kCell, p.y + kCell, 255, 255, 255, 255, u1, v0};
        }
        const GLuint name = bench->gl().getPrograms().nameOf(*program);
        glUseProgram(name);
        glUniformMatrix4fv(glGetUniformLocation(name, "u_mvpMatrix"), 1, GL_FALSE, projection);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Hands over all 80,000 bytes as a new data store each round, so the driver need not wait
        // for a draw still reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(8));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        // With an element buffer bound, the null pointer means offset 0 in it: 6,000 indices,
        // 2,000 triangles.
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    glDeleteBuffers(2, buffers);
    state.counters["draw_calls"] = 1;
}
BENCHMARK(BM_HandWrittenBaseline);

}  // namespace
