/*
 * Builds an off-screen GL context, a picture and the standard program, then draws textured quads
 * into that picture and reads its pixels back. The build step sets the program, framebuffer,
 * viewport and blending once, and later calls rely on that state and on the context still being
 * current. A comparison clears the picture, draws and reads, in that order. Clearing and drawing
 * share the scissor test: one turns it off and the other turns it on again.
 */
#include "tests/engine/gfx/soft/GlQuadReference.h"

#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/StandardShaders.h"
#include "engine/gfx/gl/GlTextures.h"

namespace rastertest {
namespace {

// Compile errors are not looked at here. A shader that failed to compile makes the link fail, and
// build() reports that.
GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

std::unique_ptr<GlQuadReference> GlQuadReference::create(int width, int height, std::string& error) {
    std::unique_ptr<engine::EglContext> context = engine::EglContext::create(error);
    if (!context) return nullptr;
    // Ownership starts before build() runs, so when it fails halfway the destructor frees whatever
    // was already made.
    std::unique_ptr<GlQuadReference> reference(new GlQuadReference(std::move(context)));
    if (!reference->build(width, height, error)) return nullptr;
    return reference;
}

bool GlQuadReference::build(int width, int height, std::string& error) {
    if (!picture_.resize(width, height)) {
        error = "the driver refuses an off-screen picture";
        return false;
    }
    using engine::ShaderProgram;
    const GLuint vertex = compile(GL_VERTEX_SHADER, engine::shaders::kPositionTextureColorVertex);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, engine::shaders::kPositionTextureColorFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram.
    glBindAttribLocation(program_, ShaderProgram::kAttributePosition, ShaderProgram::kAttributePositionName);
    glBindAttribLocation(program_, ShaderProgram::kAttributeColor, ShaderProgram::kAttributeColorName);
    glBindAttribLocation(program_, ShaderProgram::kAttributeTexCoord, ShaderProgram::kAttributeTexCoordName);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and lives on until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "the standard program does not link";
        return false;
    }
    // The glUniform calls below act on the program in use, so it has to be made current first.
    glUseProgram(program_);
    mvp_ = glGetUniformLocation(program_, ShaderProgram::kUniformMvpMatrix);
    glUniform1i(glGetUniformLocation(program_, ShaderProgram::kUniformTexture), 0);
    // Target pixels onto the whole picture, y up, as the renderer's projection puts them.
    float projection[16] = {};
    // With a width of 64 the scale is 0.03125, so x = 0 lands on -1, x = 32 on 0 and x = 64 on 1.
    // The matrix is column-major, which puts the shift of -1 in elements 12 and 13.
    projection[0] = 2.0f / static_cast<float>(width);
    projection[5] = 2.0f / static_cast<float>(height);
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = -1;
    projection[15] = 1;
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, projection);
    texture_ = engine::GlTextures::createTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

GlQuadReference::~GlQuadReference() {
    // This body runs before the members are destroyed, so the context still exists. The names are
    // zero when build() stopped early.
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
}

void GlQuadReference::clear(const uint8_t (&color)[4]) {
    // glClear obeys the scissor box, and the previous drawQuad() left one set.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlQuadReference::drawQuad(const engine::PixelClip& clip, const engine::PixelImage* texture,
                               const engine::RasterVertex (&corners)[4]) {
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (texture) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels.data());
    } else {
        // The program multiplies texel by colour, so a single white texel leaves the vertex colour
        // as it is.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
    }
    glEnable(GL_SCISSOR_TEST);
    // The clip is given by its edges, GL wants a corner and a size: {10, 12, 40, 33} becomes 10,
    // 12, 30, 21.
    glScissor(clip.left, clip.bottom, clip.right - clip.left, clip.top - clip.bottom);
    using engine::RasterVertex;
    using engine::ShaderProgram;
    const auto stride = static_cast<GLsizei>(sizeof(RasterVertex));
    // With no buffer bound, the pointers below are addresses in client memory. GL reads them
    // during glDrawElements, so the corners need to live only until this call returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(ShaderProgram::kAttributePosition);
    glEnableVertexAttribArray(ShaderProgram::kAttributeColor);
    glEnableVertexAttribArray(ShaderProgram::kAttributeTexCoord);
    glVertexAttribPointer(ShaderProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride, &corners[0].x);
    glVertexAttribPointer(ShaderProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          &corners[0].r);
    glVertexAttribPointer(ShaderProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &corners[0].u);
    // The two triangles share the diagonal from corner 1 to corner 2. Where colours or texture
    // coordinates do not fit one plane, this choice of diagonal shows in the pixels.
    const GLushort indices[6] = {0, 1, 2, 2, 1, 3};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
}

engine::PixelImage GlQuadReference::read() const {
    engine::PixelImage image;
    image.resize(picture_.width(), picture_.height());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace rastertest
