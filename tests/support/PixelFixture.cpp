/*
 * Puts the shared director on a GL renderer over an off-screen surface, advances it by fixed time
 * steps and reads the drawn scene back as a texture. SetUp builds surface, renderer and view in
 * that order and registers the view before it starts an empty scene. TearDown resets the director
 * and unregisters the view before destroying it. The free functions build textures from computed
 * texels and compare colours with a tolerance.
 */
#include "tests/support/PixelFixture.h"

#include <cstdlib>

#include "engine/platform/egl/OffscreenSurface.h"

namespace testing_support {

class PixelFixture::GlView : public engine::View {
public:
    explicit GlView(std::unique_ptr<engine::GlRenderer> renderer) : renderer_(std::move(renderer)) {}
    engine::Size getFrameSize() const override { return engine::Size(kWidth, kHeight); }
    engine::Renderer& getRenderer() override { return *renderer_; }
    engine::GlRenderer& gl() { return *renderer_; }

private:
    // Owns the renderer; the fixture's renderer_ is a plain pointer to it and is valid only as
    // long as the view lives.
    std::unique_ptr<engine::GlRenderer> renderer_;
};

// Defined here rather than in the header because deleting through unique_ptr<GlView> needs the
// complete GlView type.
PixelFixture::PixelFixture() = default;

PixelFixture::~PixelFixture() = default;

void PixelFixture::SetUp() {
    std::string error;
    std::unique_ptr<engine::OffscreenSurface> surface = engine::OffscreenSurface::create(0, 0, error);
    if (!surface) GTEST_SKIP() << "no EGL context can be made here, so no pixels to look at: " << error;
    view_ = std::make_unique<GlView>(std::make_unique<engine::GlRenderer>(std::move(surface)));
    renderer_ = &view_->gl();
    engine::View::setCurrent(view_.get());
    director().setView(view_.get());
    director().setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::FixedHeight);
    director().runWithScene(engine::Scene::create());
}

void PixelFixture::TearDown() {
    // GoogleTest calls TearDown even after SetUp skipped the test, and view_ is still null then.
    if (!view_) return;
    director().reset();
    director().setView(nullptr);
    engine::View::setCurrent(nullptr);
    view_.reset();
}

void PixelFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) director().mainLoop(kDt);
}

engine::RefPtr<engine::Texture2D> PixelFixture::shoot() {
    engine::RefPtr<engine::Texture2D> picture = renderer_->capture(scene(), kWidth, kHeight);
    // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value; on
    // failure the caller gets the null picture.
    EXPECT_NE(picture.get(), nullptr);
    return picture;
}

engine::Color4B PixelFixture::at(const engine::Texture2D& picture, int x, int y) {
    // Flips the row: in a picture 100 pixels high, y = 0 reads row 99 and y = 99 reads row 0.
    return picture.pixelAt(x, picture.getPixelsHigh() - 1 - y);
}

engine::Texture2D* solid(int width, int height, engine::Color4B color) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    return engine::Texture2D::createWithPixels(width, height, std::move(rgba));
}

engine::Texture2D* painted(int width, int height, engine::Color4B (*color)(int x, int y)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = color(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture2D::createWithPixels(width, height, std::move(rgba));
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance) {
    const int channels[4][2] = {
        {actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}, {actual.a, expected.a}};
    for (const auto& channel : channels) {
        // The limit is inclusive: with tolerance 2, 100 against 102 passes and 100 against 103
        // fails.
        if (std::abs(channel[0] - channel[1]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
