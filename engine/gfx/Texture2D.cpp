/*
 * Turns image files, encoded bytes or raw pixels into RGBA8 textures, either at once or on first
 * use. PNG data goes through libpng and other formats through stb_image, behind shared checks of
 * length and size. The immediate route ends in assign(), which stores the pixels. The postponed
 * one ends in defer(), which records the size and what to build, and makePixels() does the work
 * when a reader first asks. makePixels() clears pending_ with release order after writing the
 * pixels, so a reader that sees None through the acquiring load also sees finished pixels.
 */
#include "engine/gfx/Texture2D.h"

#include "engine/core/Director.h"
#include "engine/gfx/BackendCopies.h"
#include "engine/gfx/CreateWith.h"
#include "engine/gfx/DecodedImageCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

#include <png.h>
#include <stb_image.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// A side of 0 is refused here, while assign() accepts it; creation goes by this stricter rule and
// setPixels() by the looser one.
bool sizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= Texture2D::kMaxSide && height <= Texture2D::kMaxSide;
}

size_t byteCount(int width, int height) {
    // Widened before multiplying, so the product is not computed in int: 2048 x 1024 gives
    // 8,388,608 bytes.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

bool isPng(const unsigned char* bytes, size_t length) {
    // The length test comes first because the signature comparison reads 8 bytes.
    return length >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

uint32_t bigEndian(const unsigned char* p) {
    // Each byte is made unsigned before the shift: a first byte of 128 or more, shifted by 24 as
    // an int, would not fit. Bytes 0, 0, 1, 2 give 258.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Every chunk is whole, with the checksum it claims: a cut or damaged file found without inflating
// a byte (a checksum costs about a millisecond for the largest atlas). Like the decoder, it asks for
// no end chunk after the image data.
bool pngChunksSound(const unsigned char* bytes, size_t length, std::string& error) {
    constexpr size_t kFraming = 12;  // length, type, checksum
    // Starts behind the 8-byte signature. Running out of bytes exactly at a chunk's end leaves the
    // loop normally, which is how a missing end chunk is accepted.
    for (size_t at = 8; at < length;) {
        // Compares with the bytes that remain, so a huge claimed size cannot wrap an addition. The
        // first test must stay first: it guarantees that the subtraction of kFraming in the second
        // does not go below zero.
        if (length - at < kFraming || bigEndian(bytes + at) > length - at - kFraming) {
            error = "file cut short";
            return false;
        }
        const size_t size = bigEndian(bytes + at);
        const unsigned char* type = bytes + at + 4;
        // The checksum covers the 4 type bytes and the data but not the length field, hence size +
        // 4; the stored value follows directly after the data.
        if (crc32(0, type, static_cast<uInt>(size + 4)) != bigEndian(type + 4 + size)) {
            error = "damaged chunk";
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // A header chunk with 13 data bytes at offset 8 puts the next chunk at 8 + 12 + 13 = 33.
        at += kFraming + size;
    }
    return true;
}

// Reads a PNG's header into `image`, which the caller then finishes or frees.
bool beginPng(png_image& image, const unsigned char* bytes, size_t length, int& width, int& height,
              std::string& error) {
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        error = image.message;
        return false;
    }
    // Compared as unsigned values before the casts to int below, so they cannot turn a large side
    // negative.
    if (image.width > static_cast<png_uint_32>(Texture2D::kMaxSide) ||
        image.height > static_cast<png_uint_32>(Texture2D::kMaxSide)) {
        png_image_free(&image);
        error = "image too large";
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// libpng writes rows straight into `rgba`: no second full-size buffer to copy from, which for
// the atlases is tens of megabytes at the peak of loading. The same pixels as stb_image gives
// (no gamma or colour-profile conversion is applied to 8-bit images without one).
bool decodePng(const unsigned char* bytes, size_t length, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& error) {
    png_image image;
    if (!beginPng(image, bytes, length, width, height, error)) return false;
    // Set between the two libpng calls: it makes the second one deliver 4 bytes per pixel whatever
    // the file stores.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(byteCount(width, height));
    // A stride of 0 means tightly packed rows from the top, which is what byteCount() allows for.
    // The call also releases the read state beginPng() opened, on failure too, so there is no
    // png_image_free here.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

// What no image can be: nothing, or more than stb_image counts.
bool plausibleLength(const unsigned char* bytes, size_t length, std::string& error) {
    if (!bytes || length == 0) {
        error = "no data";
        return false;
    }
    // stb_image takes the length as an int; this bound is what makes the casts in probeImage() and
    // decodeImage() lossless.
    if (length > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return false;
    }
    return true;
}

// The size from the header, and whatever else is cheap to check.
bool probeImage(const unsigned char* bytes, size_t length, int& width, int& height, std::string& error) {
    if (!plausibleLength(bytes, length, error)) return false;
    if (isPng(bytes, length)) {
        png_image image;
        // The chunk walk runs first, so a cut file is reported as such before libpng opens it.
        if (!pngChunksSound(bytes, length, error) || !beginPng(image, bytes, length, width, height, error))
            return false;
        // Nothing goes on to finish this read, so the state has to be released by hand.
        png_image_free(&image);
    } else {
        int channels = 0;
        if (!stbi_info_from_memory(bytes, static_cast<int>(length), &width, &height, &channels)) {
            error = stbi_failure_reason();
            return false;
        }
    }
    // For PNG the upper bound was already tested in beginPng(); for the other formats this is the
    // first size check.
    if (sizeAllowed(width, height)) return true;
    error = "image too large";
    return false;
}

// On failure `rgba` may already have been resized or partly written, so callers use it only when
// this returns true.
bool decodeImage(const unsigned char* bytes, size_t length, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& error) {
    if (!plausibleLength(bytes, length, error)) return false;
    if (isPng(bytes, length)) {
        if (!decodePng(bytes, length, width, height, rgba, error)) return false;
        if (sizeAllowed(width, height)) return true;
        error = "image too large";
        return false;
    }
    // The header alone tells the size, so an oversized image is refused before any allocation.
    if (!probeImage(bytes, length, width, height, error)) return false;
    const int size = static_cast<int>(length);
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, and `channels` merely receives the file's own
    // count. The buffer belongs to stb_image, hence its own deleter.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes, size, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) {
        error = stbi_failure_reason();
        return false;
    }
    const uint8_t* begin = decoded.get();
    rgba.assign(begin, begin + byteCount(width, height));
    return true;
}

// The pixels of the file at `path`: from the decoded image cache when it holds them for the file
// as it is now, else decoded (and then kept there).
bool decodeFileAt(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                  std::string& error) {
    DecodedImageCache& cache = DecodedImageCache::shared();
    // Found before the file is read: a file changed meanwhile leaves an entry that no longer fits.
    const DecodedImageCache::Source source = cache.find(path);
    if (cache.load(source, width, height, rgba)) return true;
    std::vector<unsigned char> bytes;
    if (path.empty() || !FileUtils::shared().readFile(path, bytes)) {
        error = "file not readable";
        return false;
    }
    if (!decodeImage(bytes.data(), bytes.size(), width, height, rgba, error)) return false;
    // Reached only after a successful decode, so a damaged file never gets an entry from here.
    cache.store(source, width, height, rgba);
    return true;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    return createWith<Texture2D>(
        [&](Texture2D& t) { return t.initWithPixels(width, height, std::move(rgba)); });
}

// Allocates no pixels: the texture has its size and version at once, and makePixels() fills in the
// zeros if somebody reads them.
Texture2D* Texture2D::createTransparent(int width, int height) {
    return createWith<Texture2D>([&](Texture2D& t) {
        if (!sizeAllowed(width, height)) return false;
        t.defer(width, height, Pending::Transparent);
        return true;
    });
}

Texture2D* Texture2D::createWithImageData(const unsigned char* bytes, size_t length, std::string* error) {
    return createWith<Texture2D>([&](Texture2D& t) { return t.initWithImageData(bytes, length, error); });
}

Texture2D* Texture2D::createWithImageFile(const std::string& path, std::string* error) {
    return createWith<Texture2D>([&](Texture2D& t) { return t.initWithImageFile(path, error); });
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The buffer must match exactly. assign() alone would pad or cut it, hiding a caller's wrong
    // size.
    if (!sizeAllowed(width, height) || rgba.size() != byteCount(width, height)) return false;
    return assign(width, height, std::move(rgba));
}

bool Texture2D::initWithImageData(const unsigned char* bytes, size_t length, std::string* error) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!decodeImage(bytes, length, width, height, rgba, why)) {
        if (error) *error = why;
        return false;
    }
    return assign(width, height, std::move(rgba));
}

// Reads the whole file for the checks and lets the bytes go on return; the later decode goes back
// to path_.
bool Texture2D::initWithImageFile(const std::string& path, std::string* error) {
    std::vector<unsigned char> bytes;
    int width = 0, height = 0;
    // Preset for a failed read, where the short-circuit skips probeImage() and nothing else would
    // set a reason.
    std::string why = "file not readable";
    if (!FileUtils::shared().readFile(path, bytes) ||
        !probeImage(bytes.data(), bytes.size(), width, height, why)) {
        if (error) *error = why;
        return false;
    }
    // Set before defer() marks the pixels as pending, since decoding them needs the path.
    path_ = path;
    defer(width, height, Pending::File);
    return true;
}

bool Texture2D::initWithDecodedImageFile(const std::string& path, std::string* error) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!decodeFileAt(path, width, height, rgba, why)) {
        if (error) *error = why;
        return false;
    }
    path_ = path;
    return assign(width, height, std::move(rgba));
}

void Texture2D::defer(int width, int height, Pending pending) {
    width_ = width;
    height_ = height;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(pixels_);
    // Versions start at 1, so the first content of a new texture is version 2, here as in
    // assign().
    ++version_;
    pending_.store(pending, std::memory_order_release);
}

Texture2D::~Texture2D() {
    // Called from the destructor's body, while the members are still intact.
    BackendCopies::announceGone(*this);
}

// ---- pixels ----------------------------------------------------------------------------------

void Texture2D::makePixels() const {
    // The cheap way out once the pixels exist: no lock is taken. Those who find them pending queue
    // on makeLock_ and look again under it, so one thread decodes and the others return with its
    // result.
    if (!pixelsPending()) return;
    std::lock_guard<std::mutex> lock(makeLock_);
    const Pending pending = pending_.load(std::memory_order_relaxed);
    if (pending == Pending::None) return;  // another thread made them meanwhile
    std::string error;
    const bool decoded = pending == Pending::File && decodeFile(pixels_, error);
    if (pending == Pending::File && !decoded)
        log("texture %s could not be decoded: %s", path_.c_str(), error.c_str());
    // Serves transparent textures and failed decodes alike. It replaces the whole vector,
    // including pixels of the wrong size that a failed decodeFile() may have left there.
    if (!decoded) pixels_.assign(byteCount(width_, height_), 0);
    pending_.store(Pending::None, std::memory_order_release);
}

bool Texture2D::decodeFile(std::vector<uint8_t>& rgba, std::string& error) const {
    int width = 0, height = 0;
    if (!decodeFileAt(path_, width, height, rgba, error)) return false;
    // Size and texture coordinates were handed out from the earlier header, so a file replaced by
    // one of another size is refused.
    if (width == width_ && height == height_) return true;
    error = "no longer the size it had";
    return false;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    // Tested before makePixels(), so asking outside the image does not set off a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    makePixels();
    if (pixels_.empty()) return {0, 0, 0, 0};
    // Row first, then column, 4 bytes each: in an image 100 wide, x = 3 and y = 2 start at byte (2
    // * 100 + 3) * 4 = 812.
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
    // One empty side empties both, so 0 x 5 is kept as 0 x 0.
    if (width == 0 || height == 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Added bytes are zero, so a short buffer ends in transparent black.
    pixels_.resize(byteCount(width, height));
    pending_.store(Pending::None, std::memory_order_release);
    ++version_;
    return true;
}

bool Texture2D::reloadPixels() {
    std::vector<uint8_t> rgba;
    std::string error;
    // Decodes into a local buffer, so a failure leaves pixels and pending state as they were. A
    // texture without a path fails here as well.
    if (!decodeFile(rgba, error)) return false;
    pixels_ = std::move(rgba);
    pending_.store(Pending::None, std::memory_order_release);
    return true;
}

void Texture2D::fill(const Color4B& color) {
    // Whatever was still to be decoded is painted over anyway.
    pending_.store(Pending::None, std::memory_order_release);
    // Also brings the buffer back after takePixels() has moved it out.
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
