// The largest part of opening the board as the first screen: reading and decoding its three
// atlases (ingame2, ui_en, gameplay; 9.7 million texels) and uploading them to the GPU (Mesa's
// software rasteriser, off screen).
// - BM_AtlasesDecodedOneAfterAnother: read and decode each in turn on this thread, as a screen
//   that loads them when it is built does.
// - BM_AtlasesPrefetched: the texture cache decodes the three at once on threads of their own
//   (what the first board does while the window opens), then the board's loads take them.
// - BM_AtlasesLoaded/decode:1 and /decode:0: the board's three loads through the texture cache on
//   this thread, decoding at load (the baseline, as a window does) or reading headers only (a
//   headless run that draws nothing); pixelMiB is what the three hold afterwards.
// - pixelCache:0, 1, 2 (both of the above): without the decoded image cache (the PNGs decoded, the
//   baseline), with it warm (its entries read instead, as every start of the desktop game after
//   the first), and cold (emptied before every round: decoded, then written, as the first start).
// - BM_StbImageBaseline: the same files decoded by stb_image into its own buffers and copied
//   once into a vector, the decoder and copy the game used before.
// - BM_AtlasesUploaded: the three decoded atlases premultiplied and uploaded by the renderer;
//   BM_UploadBaseline: the same pixels handed to glTexImage2D as they are.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenBenchView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/io/FileUtils.h"

namespace {

const char* const kAtlases[] = {"ingame2.png", "ui_en/ui_en.png", "gameplay.png"};

void useAssets() {
    static const bool once = [] {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        return true;
    }();
    (void)once;
}

std::vector<unsigned char> readAsset(const std::string& name) {
    std::vector<unsigned char> bytes;
    engine::FileUtils::shared().readFile(engine::FileUtils::shared().fullPath(name), bytes);
    return bytes;
}

// The decoded image cache in a folder of its own for one benchmark, as its pixelCache argument
// says; gone again afterwards.
class BenchPixelCache {
public:
    enum Mode { kNone, kWarm, kCold };
    explicit BenchPixelCache(int64_t mode) : mode_(static_cast<Mode>(mode)) {
        if (mode_ == kNone) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "pegloom-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        engine::TextureCache& cache = engine::TextureCache::shared();
        cache.setPixelCacheFolder(folder_);
        if (mode_ != kWarm) return;
        for (const char* atlas : kAtlases) cache.addImage(atlas);
        cache.removeAllTextures();
    }
    ~BenchPixelCache() {
        if (mode_ == kNone) return;
        engine::TextureCache::shared().setPixelCacheFolder("");
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    BenchPixelCache(const BenchPixelCache&) = delete;
    BenchPixelCache& operator=(const BenchPixelCache&) = delete;

    // Between rounds, timing paused.
    void nextRound() const {
        if (mode_ != kCold) return;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
            std::filesystem::remove(entry.path(), error);
    }

private:
    Mode mode_;
    std::string folder_;
};

void BM_AtlasesDecodedOneAfterAnother(benchmark::State& state) {
    useAssets();
    for (auto _ : state) {
        for (const char* atlas : kAtlases) {
            const std::vector<unsigned char> bytes = readAsset(atlas);
            engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
            texture->release();
            benchmark::DoNotOptimize(texture->initWithImageData(bytes.data(), bytes.size(), nullptr));
        }
    }
}
BENCHMARK(BM_AtlasesDecodedOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AtlasesPrefetched(benchmark::State& state) {
    useAssets();
    engine::TextureCache& cache = engine::TextureCache::shared();
    const BenchPixelCache pixelCache(state.range(0));
    for (auto _ : state) {
        for (const char* atlas : kAtlases) cache.prefetch(atlas);
        for (const char* atlas : kAtlases) benchmark::DoNotOptimize(cache.addImage(atlas));
        state.PauseTiming();
        cache.removeAllTextures();
        pixelCache.nextRound();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtlasesPrefetched)
    ->ArgName("pixelCache")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_AtlasesLoaded(benchmark::State& state) {
    useAssets();
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.setDecodeOnLoad(state.range(0) != 0);
    const BenchPixelCache pixelCache(state.range(1));
    size_t held = 0;
    for (auto _ : state) {
        held = 0;
        for (const char* atlas : kAtlases) {
            engine::Texture2D* texture = cache.addImage(atlas);
            benchmark::DoNotOptimize(texture);
            if (texture && !texture->pixelsPending()) held += texture->getPixels().size();
        }
        state.PauseTiming();
        cache.removeAllTextures();
        pixelCache.nextRound();
        state.ResumeTiming();
    }
    state.counters["pixelMiB"] = static_cast<double>(held) / (1 << 20);
    cache.setDecodeOnLoad(true);
}
BENCHMARK(BM_AtlasesLoaded)
    ->ArgNames({"decode", "pixelCache"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StbImageBaseline(benchmark::State& state) {
    useAssets();
    for (auto _ : state) {
        for (const char* atlas : kAtlases) {
            const std::vector<unsigned char> bytes = readAsset(atlas);
            int width = 0, height = 0, channels = 0;
            std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
                stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                      &channels, 4),
                stbi_image_free);
            const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            std::vector<uint8_t> pixels(decoded.get(), decoded.get() + size);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_StbImageBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- uploads ---------------------------------------------------------------------------------

OffscreenBenchView* view() {
    return OffscreenBenchView::shared(64);
}

// The three atlases decoded, as textures made in memory (so the renderer keeps their pixels and
// every round uploads the same).
std::vector<engine::RefPtr<engine::Texture2D>> decodedAtlases() {
    useAssets();
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
    for (const char* atlas : kAtlases) {
        const std::vector<unsigned char> bytes = readAsset(atlas);
        textures.emplace_back(engine::Texture2D::createWithImageData(bytes.data(), bytes.size()));
    }
    return textures;
}

void BM_AtlasesUploaded(benchmark::State& state) {
    OffscreenBenchView* bench = view();
    if (!bench) {
        state.SkipWithError("no EGL context");
        return;
    }
    const std::vector<engine::RefPtr<engine::Texture2D>> textures = decodedAtlases();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    for (const auto& texture : textures) scene->addChild(engine::Sprite::createWithTexture(texture.get()));
    for (auto _ : state) {
        // A new version makes the renderer upload each atlas again on the next frame.
        state.PauseTiming();
        for (const auto& texture : textures)
            texture->setPixels(texture->getPixelsWide(), texture->getPixelsHigh(),
                               std::vector<uint8_t>(texture->getPixels()));
        state.ResumeTiming();
        bench->gl().drawFrame(scene.get());
        glFinish();
    }
}
BENCHMARK(BM_AtlasesUploaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadBaseline(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no EGL context");
        return;
    }
    const std::vector<engine::RefPtr<engine::Texture2D>> textures = decodedAtlases();
    GLuint names[3] = {};
    glGenTextures(3, names);
    for (auto _ : state) {
        for (size_t i = 0; i < textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textures[i]->getPixelsWide(),
                         textures[i]->getPixelsHigh(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         textures[i]->getPixels().data());
        }
        glFinish();
    }
    glDeleteTextures(3, names);
}
BENCHMARK(BM_UploadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
