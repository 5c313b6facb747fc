// FramebufferBinding: keeps the bound framebuffer for the life of a scope, so making a new
// framebuffer leaves drawing where it was going.
#pragma once

#include <GLES2/gl2.h>

namespace engine {

class FramebufferBinding {
public:
    FramebufferBinding() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound_); }
    ~FramebufferBinding() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound_)); }
    FramebufferBinding(const FramebufferBinding&) = delete;
    FramebufferBinding& operator=(const FramebufferBinding&) = delete;

private:
    GLint bound_ = 0;
};

}  // namespace engine
