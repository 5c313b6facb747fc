// GlesContext: an off-screen OpenGL ES 2 context for compiling shaders in tests, when the machine
// has a GL driver (Mesa's surfaceless platform needs no window or GPU).
#pragma once

#include <string>

namespace assettest {

class GlesContext {
public:
    // Tries to create and make current a context; `ok()` says whether it worked.
    GlesContext();
    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Why no context could be made.
    const std::string& error() const { return error_; }

    // Compiles and links a program with the engine's attribute bindings; "" when it links,
    // otherwise the driver's log.
    std::string build(const std::string& vertexSource, const std::string& fragmentSource) const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace assettest
