// CaptureRecord: what a tree of nodes drew into a render texture last time (every quad with its
// texture, program, colour and placement, and the versions of the texture's pixels and the
// program's uniforms), so the texture is drawn again only when the same visit would draw
// something else. Drawing unchanged content again gives the same pixels, and with a whole-screen
// capture that is most of a frame's cost. The visit is compared with the record draw by draw as
// it runs, and only what differs is noted over it: a frame whose content is unchanged allocates
// nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TexturedQuad.h"

namespace engine {

class CaptureRecord {
public:
    // Visits the content through `visit` without drawing it and compares what it would draw with
    // the last capture `target` drew; true when it differs (or nothing was captured yet), and the
    // record then stands for this visit.
    bool changed(const Renderer& target, const std::function<void(Renderer&)>& visit);
    // The next comparison finds a change (the captured pixels no longer stand).
    void forget();

private:
    struct Draw {
        RefPtr<Texture2D> texture;  // held, so a new texture never takes a freed one's place
        unsigned textureVersion = 0;
        float textureDensity = 1;
        RefPtr<ShaderProgram> program;
        unsigned long programStamp = 0;
        AffineTransform nodeToWorld;
        Color4B color;
        std::vector<TexturedQuad> quads;

        bool sameAs(const QuadDraw& draw) const;
        // Becomes `draw`, keeping the quads' storage.
        void note(const QuadDraw& draw);
    };
    class Recorder;

    std::vector<Draw> draws_;
    unsigned long rendererSerial_ = 0;  // 0: nothing captured
};

}  // namespace engine
