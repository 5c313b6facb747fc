// DrawCallCount: the software renderer's figures, counted as the GL renderer's batch makes draw
// calls: a run of consecutive quads sharing a texture and a program is one call, and a run ends
// wherever the batch would send it (a change of target, the end of a redrawn part). So both
// renderers report the same FrameStats for the same frame.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class ShaderProgram;

class DrawCallCount {
public:
    void add(unsigned texture, const ShaderProgram* program) {
        if (!open_ || texture != texture_ || program != program_) {
            ++drawCalls_;
            open_ = true;
            texture_ = texture;
            program_ = program;
            if (std::find(textures_.begin(), textures_.end(), texture) == textures_.end())
                textures_.push_back(texture);
        }
        ++quads_;
    }
    // The run so far is sent: the next quad starts another.
    void endRun() { open_ = false; }
    void reset() { *this = DrawCallCount(); }

    unsigned drawCalls() const { return drawCalls_; }
    unsigned quads() const { return quads_; }
    unsigned texturesBound() const { return static_cast<unsigned>(textures_.size()); }

private:
    bool open_ = false;
    unsigned texture_ = 0;
    const ShaderProgram* program_ = nullptr;
    unsigned drawCalls_ = 0;
    unsigned quads_ = 0;
    std::vector<unsigned> textures_;  // distinct, a handful a frame
};

}  // namespace engine
