// GlQuadReference: the GL driver drawing quads the way the GL renderer does (standard program,
// premultiplied "over", linear sampling clamped to the edge) into an off-screen picture read back
// as a PixelImage, for comparing the rasterizer's pixels with the driver's.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "engine/gfx/gl/GlCanvas.h"
#include "engine/gfx/soft/Rasterizer.h"
#include "engine/platform/egl/EglContext.h"

namespace rastertest {

class GlQuadReference {
public:
    // nullptr, with the reason in `error`, where no GL context can be made.
    static std::unique_ptr<GlQuadReference> create(int width, int height, std::string& error);
    ~GlQuadReference();
    GlQuadReference(const GlQuadReference&) = delete;
    GlQuadReference& operator=(const GlQuadReference&) = delete;

    void clear(const uint8_t (&color)[4]);
    // As raster::drawQuad with the standard stage; `texture` nullptr draws with a white texel.
    void drawQuad(const engine::PixelClip& clip, const engine::PixelImage* texture,
                  const engine::RasterVertex (&corners)[4]);
    engine::PixelImage read() const;

private:
    explicit GlQuadReference(std::unique_ptr<engine::EglContext> context) : context_(std::move(context)) {}
    bool build(int width, int height, std::string& error);

    std::unique_ptr<engine::EglContext> context_;  // first, so it outlives the GL objects
    engine::GlCanvas picture_;
    GLuint program_ = 0;
    GLuint texture_ = 0;
    GLint mvp_ = -1;
};

}  // namespace rastertest
