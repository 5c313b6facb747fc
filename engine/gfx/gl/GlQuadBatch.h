// GlQuadBatch: collects quads and sends each run of consecutive quads that share a texture and a
// program as one draw call (one vertex buffer upload, one indexed draw). Blending is the same for
// everything (premultiplied alpha), so it never splits a run.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "engine/gfx/QuadVertex.h"

namespace engine {

class GlPrograms;
class ShaderProgram;

class GlQuadBatch {
public:
    using Vertex = QuadVertex;

    explicit GlQuadBatch(GlPrograms& programs);
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    // Corners in the order bottom-left, bottom-right, top-left, top-right. `program` must be
    // linked.
    void add(GLuint texture, ShaderProgram* program, const Vertex (&corners)[4]);
    // Sends what is collected.
    void flush();
    // What the following quads are drawn with (column-major 4 x 4); flushes first.
    void setProjection(const float (&matrix)[16]);

    // Figures since the last reset: draw calls, quads and distinct textures they used.
    unsigned drawCalls() const { return drawCalls_; }
    unsigned quads() const { return quads_; }
    unsigned texturesBound() const { return static_cast<unsigned>(textures_.size()); }
    void resetDrawCalls();

private:
    GlPrograms& programs_;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    ShaderProgram* program_ = nullptr;
    float projection_[16] = {};
    unsigned projectionSerial_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    unsigned drawCalls_ = 0;
    unsigned quads_ = 0;
    std::vector<GLuint> textures_;  // distinct, a handful a frame
};

}  // namespace engine
