// Texture2D: an image decoded to RGBA8 pixels on the CPU. The GL renderer uploads the pixels and
// re-uploads whenever the version moves; without a GPU the pixels are all there is. An image
// loaded from a file is never read back, so once uploaded the GPU holds its only copy (the atlases
// would otherwise sit in memory twice).
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Decodes PNG, JPEG and the other formats stb_image reads, 8 bits per channel. No log line:
    // `error` says why it failed, for the caller to report.
    static Texture2D* createWithImageData(const unsigned char* bytes, size_t length,
                                          std::string* error = nullptr);

    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);
    bool initWithImageData(const unsigned char* bytes, size_t length, std::string* error);

    // ---- pixels ----
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Design units: the pixels over the density.
    Size getContentSize() const {
        return Size(static_cast<float>(width_) / density_, static_cast<float>(height_) / density_);
    }
    // Texels per content unit each way: 1 for a plain image, N for one made for N times the
    // resolution ("NAME@Nx.png", see ImageDensity.h). Rectangles of sprites and frames are in
    // content units; only the renderer and pixel access count texels.
    int getDensity() const { return density_; }
    // Values below 1 count as 1.
    void setDensity(int density) { density_ = density < 1 ? 1 : density; }
    // Empty once handed to the GPU (takePixels).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // The colour of one texel (x from the left, y from the top); transparent black outside, and
    // everywhere once the pixels were handed to the GPU.
    Color4B pixelAt(int x, int y) const;
    // The pixels, moved out for an upload that keeps no CPU copy; the size and version stay.
    std::vector<uint8_t> takePixels() { return std::move(pixels_); }
    // Decodes the file at getPath() again after takePixels (a new GPU context needs the pixels);
    // false when there is no such file or it no longer decodes to the same size.
    bool reloadPixels();
    // Replaces the whole content; the size may change (0 x 0 is allowed). `rgba` is padded or cut
    // to the size. False, leaving everything as it was, for a negative or oversized side.
    // Changing the pixels of a texture (main thread only) redraws the screen, wherever it shows.
    bool setPixels(int width, int height, std::vector<uint8_t> rgba);
    // Every texel becomes `color`.
    void fill(const Color4B& color);
    // Starts at 1 and grows with every change of the pixels.
    unsigned getVersion() const { return version_; }

    // ---- identity ----
    // The resolved path it was loaded from, or "" for textures made in memory.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // ---- GPU side (owned by the renderer) ----
    // The renderer's name for the uploaded copy (0: none) and the pixel version it holds.
    struct GpuCopy {
        unsigned name = 0;
        unsigned version = 0;
    };
    GpuCopy& gpuCopy() { return gpu_; }
    // Called with the copy's name when a texture that has one is destroyed, so the renderer can
    // free it.
    static void setGpuReleaser(void (*releaser)(unsigned name));

    ~Texture2D() override;

private:
    // setPixels without the redraw: creation may run on a decoding thread.
    bool assign(int width, int height, std::vector<uint8_t> rgba);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    unsigned version_ = 1;
    int density_ = 1;
    std::string path_;
    GpuCopy gpu_;
};

}  // namespace engine
