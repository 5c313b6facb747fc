/*
 * Makes an OpenGL ES 2 context through EGL without a surface and uses it to compile and link
 * shader pairs. The constructor goes from display to configuration to current context and stops at
 * the first failure with a reason in error_. context_ is set last, so ok() means that the context
 * was made current. build() works on the calling thread's current context and needs ok() to hold
 * first; the destructor releases as much as was reached.
 */
#include "tests/assets/GlesContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace assettest {
namespace {

// The GL driver keeps a few allocations of its own past eglTerminate; they are not ours to free,
// so the leak checker is told to ignore what is allocated while the driver is being called.
class DriverCalls {
public:
    // The scope pairs disable with enable on the early returns too. Without AddressSanitizer the
    // class does nothing.
    DriverCalls() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverCalls() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    // A copy would enable the leak checker a second time.
    DriverCalls(const DriverCalls&) = delete;
    DriverCalls& operator=(const DriverCalls&) = delete;
};

EGLDisplay openDisplay() {
    // Without a display this asks for client extensions and may give null, hence the test before
    // strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // An empty log still gets two zeroed bytes, so the result is a valid C string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 2));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // The suffix keeps the error non-empty even when the driver's log is empty; build() takes ""
    // as success.
    if (!compiled) error = shaderLog(shader) + " (compile failed)";
    return shader;
}

}  // namespace

GlesContext::GlesContext() {
    DriverCalls driver;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error_ = "no EGL display";
        return;
    }
    // Stored as soon as EGL is initialised, so the destructor terminates it even if a later step
    // fails.
    display_ = display;
    // No surface type: the context is made current without a surface.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is checked too.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, attributes, &config, 1, &count) ||
        count < 1) {
        error_ = "no OpenGL ES 2 configuration";
        return;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error_ = "no OpenGL ES 2 context";
        return;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // context_ is not set yet, so the destructor would not destroy this one.
        eglDestroyContext(display, context);
        error_ = "the context cannot be made current without a surface";
        return;
    }
    context_ = context;
}

GlesContext::~GlesContext() {
    if (!display_) return;
    DriverCalls driver;
    if (context_) {
        // A context that is still current is not destroyed until it is released.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
    // Frees the driver's per-thread state too, which would otherwise outlive the test.
    eglReleaseThread();
}

std::string GlesContext::build(const std::string& vertexSource, const std::string& fragmentSource) const {
    DriverCalls driver;
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at linking, so they come before glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A failed compile makes linking fail as well; its log is kept as the real cause.
    if (error.empty() && !linked) {
        std::vector<char> log(1024);
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(log.data()) + " (link failed)";
    }
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return error;
}

}  // namespace assettest
