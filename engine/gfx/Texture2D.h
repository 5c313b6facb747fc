// Texture2D: an image as RGBA8 pixels on the CPU. The GL renderer uploads the pixels and
// re-uploads whenever the version moves; without a GPU the pixels are all there is. An image
// loaded from a file is never read back, so once uploaded the GPU holds its only copy (the atlases
// would otherwise sit in memory twice). One from createWithImageFile or createTransparent knows its
// size at once and makes its pixels only when they are first asked for, so a run that draws nothing
// never holds them (TextureCache loads that way unless it decodes at load). A texture is used by
// one thread at a time, handed over through a queue or a future; only the reading calls overlap.
// Whenever a file's pixels are decoded (at once, on first use, on reload), DecodedImageCache may
// give them instead, when it has a folder.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Larger images are refused rather than decoded: no GPU we target takes them anyway.
    static constexpr int kMaxSide = 8192;

    // ---- creation (autoreleased; nullptr on failure) ----
    // `rgba` holds width x height pixels, 4 bytes each, rows from the top, straight (not
    // premultiplied) alpha.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    // `width` x `height` transparent black texels, allocated on first use (a render target the GPU
    // draws into needs no CPU copy).
    static Texture2D* createTransparent(int width, int height);
    // Decodes PNG, JPEG and the other formats stb_image reads, 8 bits per channel. No log line:
    // `error` says why it failed, for the caller to report.
    static Texture2D* createWithImageData(const unsigned char* bytes, size_t length,
                                          std::string* error = nullptr);

    // The file at `path` (any thread): its size from the header, its body decoded on first use.
    // What is cheap to check is checked now (a PNG's chunks are all there with sound checksums), so
    // a cut or damaged file is refused here; a body that still fails to decode later leaves the
    // texture transparent, with one log line. The path becomes getPath(). No log line on failure.
    static Texture2D* createWithImageFile(const std::string& path, std::string* error = nullptr);

    // The file at `path` decoded at once (any thread), through DecodedImageCache when that has a
    // folder. The path becomes getPath(). No log line on failure.
    bool initWithDecodedImageFile(const std::string& path, std::string* error);

    // The size an image's header gives, after the checks that are cheap (no pixels decoded);
    // false for data that is no image of a kind and size a texture takes.
    static bool probeSize(const unsigned char* bytes, size_t length, int& width, int& height,
                          std::string* error = nullptr);

    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);
    bool initWithImageData(const unsigned char* bytes, size_t length, std::string* error);
    bool initWithImageFile(const std::string& path, std::string* error);

    // ---- pixels ----
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Design units: the pixels over the density.
    Size getContentSize() const {
        return Size(static_cast<float>(width_) / density_, static_cast<float>(height_) / density_);
    }
    // Texels per content unit each way: 1 for a plain image, N for one made for N times the
    // resolution ("NAME@Nx.png", see ImageDensity.h; N may be 1.5). Rectangles of sprites and
    // frames are in content units; only the renderer and pixel access count texels.
    float getDensity() const { return density_; }
    // Values below 1 count as 1.
    void setDensity(float density) { density_ = density < 1 ? 1 : density; }
    // True while the pixels wait to be made (a file's body not decoded, transparent texels not
    // allocated); the calls below make them first, once, even when several threads read at once.
    bool pixelsPending() const { return pending_.load(std::memory_order_acquire) != Pending::None; }
    // Empty once handed to the GPU (takePixels).
    const std::vector<uint8_t>& getPixels() const {
        makePixels();
        return pixels_;
    }
    // The colour of one texel (x from the left, y from the top); transparent black outside, and
    // everywhere once the pixels were handed to the GPU.
    Color4B pixelAt(int x, int y) const;
    // The pixels, moved out for an upload that keeps no CPU copy; the size and version stay.
    std::vector<uint8_t> takePixels() {
        makePixels();
        return std::move(pixels_);
    }
    // Decodes the file at getPath() again after takePixels (a new GPU context needs the pixels);
    // false when there is no such file or it no longer decodes to the same size. The version stays.
    bool reloadPixels();
    // Replaces the whole content; the size may change (0 x 0 is allowed). `rgba` is padded or cut
    // to the size. False, leaving everything as it was, for a negative or oversized side.
    // Changing the pixels of a texture (main thread only) redraws the screen, wherever it shows.
    bool setPixels(int width, int height, std::vector<uint8_t> rgba);
    // Every texel becomes `color`.
    void fill(const Color4B& color);
    // Starts at 1 and grows with every change of the pixels (making them on first use is none).
    unsigned getVersion() const { return version_; }

    // ---- identity ----
    // The resolved path it was loaded from, or "" for textures made in memory. A file's pixels
    // not decoded yet come from the path as it is when they are.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // The renderers' copies are theirs (see BackendCopies): they are told when it goes.
    ~Texture2D() override;

private:
    // What the pixels will be made from while they are not there yet.
    enum class Pending : uint8_t { None, File, Transparent };

    // setPixels without the redraw: creation may run on a decoding thread.
    bool assign(int width, int height, std::vector<uint8_t> rgba);
    // Size and version of pixels made later from `pending`.
    void defer(int width, int height, Pending pending);
    // Makes pending pixels; a file's body that does not decode leaves them transparent, with one
    // log line.
    void makePixels() const;
    // The pixels of the file at path_ into `rgba`, checked to be of this texture's size.
    bool decodeFile(std::vector<uint8_t>& rgba, std::string& error) const;

    int width_ = 0;
    int height_ = 0;
    // Made (under makeLock_) by the const accessors on first use.
    mutable std::vector<uint8_t> pixels_;
    mutable std::atomic<Pending> pending_{Pending::None};
    mutable std::mutex makeLock_;
    unsigned version_ = 1;
    float density_ = 1;
    std::string path_;
};

}  // namespace engine
