/*
 * Quads gather in a CPU-side vector until the texture, program or projection changes, the vector
 * is full, or the owner calls flush(). flush() then uploads the vertices and draws them through an
 * index buffer that the constructor fills once for the largest batch. The stored texture, program
 * and matrix describe the quads already collected, so each is replaced only after a flush.
 */
#include "engine/gfx/gl/GlQuadBatch.h"

#include <algorithm>
#include <cstddef>

#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/gl/GlPrograms.h"

namespace engine {
namespace {

// 16-bit indices reach 65,536 vertices.
constexpr size_t kMaxQuads = 16384;

}  // namespace

GlQuadBatch::GlQuadBatch(GlPrograms& programs) : programs_(programs) {
    vertices_.reserve(kMaxQuads * 4);
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        // The last quad starts at 16383 * 4 = 65532 and its last corner is 65535, the highest
        // value a GLushort holds.
        const auto first = static_cast<GLushort>(quad * 4);
        // Two triangles share the bottom-right to top-left edge: quad 1 gets 4, 5, 6 and 6, 5, 7.
        for (GLushort corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(first + corner));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlQuadBatch::add(GLuint texture, ShaderProgram* program, const Vertex (&corners)[4]) {
    if (texture != texture_ || program != program_ || vertices_.size() >= kMaxQuads * 4) {
        flush();
        texture_ = texture;
        program_ = program;
    }
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
}

void GlQuadBatch::setProjection(const float (&matrix)[16]) {
    flush();
    std::copy(std::begin(matrix), std::end(matrix), projection_);
    ++projectionSerial_;
}

void GlQuadBatch::resetDrawCalls() {
    drawCalls_ = 0;
    quads_ = 0;
    textures_.clear();
}

void GlQuadBatch::flush() {
    // Also covers the first add(), when program_ is still null.
    if (vertices_.empty()) return;
    programs_.use(*program_, projection_, projectionSerial_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(ShaderProgram::kAttributePosition);
    glEnableVertexAttribArray(ShaderProgram::kAttributeColor);
    glEnableVertexAttribArray(ShaderProgram::kAttributeTexCoord);
    // The pointers are byte offsets into the buffer bound to GL_ARRAY_BUFFER, so vertexBuffer_
    // must be bound by now.
    glVertexAttribPointer(ShaderProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(ShaderProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Four vertices become six indices: 3 quads are 12 vertices and 18 indices, read from offset 0
    // of the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    quads_ += static_cast<unsigned>(vertices_.size() / 4);
    if (std::find(textures_.begin(), textures_.end(), texture_) == textures_.end())
        textures_.push_back(texture_);
    vertices_.clear();
}

}  // namespace engine
