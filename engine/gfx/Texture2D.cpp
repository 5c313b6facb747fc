#include "engine/gfx/Texture2D.h"

#include "engine/core/Director.h"
#include "engine/gfx/CreateWith.h"
#include "engine/io/FileUtils.h"

#include <png.h>
#include <stb_image.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

void (*gpuReleaser)(unsigned) = nullptr;

bool sizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= Texture2D::kMaxSide && height <= Texture2D::kMaxSide;
}

size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

bool isPng(const unsigned char* bytes, size_t length) {
    return length >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

// libpng writes rows straight into `rgba`: no second full-size buffer to copy from, which for
// the atlases is tens of megabytes at the peak of loading. The same pixels as stb_image gives
// (no gamma or colour-profile conversion is applied to 8-bit images without one).
bool decodePng(const unsigned char* bytes, size_t length, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        error = image.message;
        return false;
    }
    if (image.width > static_cast<png_uint_32>(Texture2D::kMaxSide) ||
        image.height > static_cast<png_uint_32>(Texture2D::kMaxSide)) {
        png_image_free(&image);
        error = "image too large";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.resize(byteCount(width, height));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    return createWith<Texture2D>(
        [&](Texture2D& t) { return t.initWithPixels(width, height, std::move(rgba)); });
}

Texture2D* Texture2D::createWithImageData(const unsigned char* bytes, size_t length, std::string* error) {
    return createWith<Texture2D>([&](Texture2D& t) { return t.initWithImageData(bytes, length, error); });
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!sizeAllowed(width, height) || rgba.size() != byteCount(width, height)) return false;
    return assign(width, height, std::move(rgba));
}

bool Texture2D::initWithImageData(const unsigned char* bytes, size_t length, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!bytes || length == 0) return fail("no data");
    if (length > static_cast<size_t>(INT_MAX)) return fail("file too large");
    const int size = static_cast<int>(length);
    int width = 0, height = 0, channels = 0;
    if (isPng(bytes, length)) {
        std::vector<uint8_t> rgba;
        std::string why;
        if (!decodePng(bytes, length, width, height, rgba, why)) return fail(why);
        if (!sizeAllowed(width, height)) return fail("image too large");
        assign(width, height, std::move(rgba));
        return true;
    }
    // The header alone tells the size, so an oversized image is refused before any allocation.
    if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) return fail(stbi_failure_reason());
    if (!sizeAllowed(width, height)) return fail("image too large");
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes, size, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) return fail(stbi_failure_reason());
    const uint8_t* begin = decoded.get();
    assign(width, height, std::vector<uint8_t>(begin, begin + byteCount(width, height)));
    return true;
}

Texture2D::~Texture2D() {
    if (gpu_.name != 0 && gpuReleaser) gpuReleaser(gpu_.name);
}

void Texture2D::setGpuReleaser(void (*releaser)(unsigned)) {
    gpuReleaser = releaser;
}

// ---- pixels ----------------------------------------------------------------------------------

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!assign(width, height, std::move(rgba))) return false;
    Director::shared().setNeedsRedraw();
    return true;
}

bool Texture2D::assign(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    if (width == 0 || height == 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    pixels_.resize(byteCount(width, height));
    ++version_;
    return true;
}

bool Texture2D::reloadPixels() {
    std::vector<unsigned char> bytes;
    if (path_.empty() || !FileUtils::shared().readFile(path_, bytes)) return false;
    RefPtr<Texture2D> fresh(new Texture2D());
    fresh->release();
    if (!fresh->initWithImageData(bytes.data(), bytes.size(), nullptr)) return false;
    if (fresh->width_ != width_ || fresh->height_ != height_) return false;
    pixels_ = std::move(fresh->pixels_);
    return true;
}

void Texture2D::fill(const Color4B& color) {
    pixels_.resize(byteCount(width_, height_));
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    ++version_;
    Director::shared().setNeedsRedraw();
}

}  // namespace engine
