#include "engine/gfx/CaptureRecord.h"

#include <algorithm>

namespace engine {
namespace {

bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameQuads(const std::vector<TexturedQuad>& x, const std::vector<TexturedQuad>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const TexturedQuad& p, const TexturedQuad& q) {
                          return p.destination == q.destination && p.source == q.source;
                      });
}

}  // namespace

// Draws nothing; notes every quad. Content that draws off screen itself (a render texture, a
// transition) cannot be compared this way and counts as changed.
class CaptureRecord::Recorder : public Renderer {
public:
    explicit Recorder(std::vector<Draw>& draws) : draws_(draws) {}

    void drawFrame(Node*) override {}
    bool saveScreenshot(Node*, const std::string&, std::string& error) override {
        error = "a capture record takes no pictures";
        return false;
    }
    void beginRenderTexture(RenderTexture&, const Color4B&) override { comparable = false; }
    void drawTransition(TransitionScene&, const AffineTransform&) override { comparable = false; }
    void drawQuads(const QuadDraw& draw) override {
        if (draw.count == 0) return;
        Draw noted;
        noted.texture = draw.texture;
        if (draw.texture) {
            noted.textureVersion = draw.texture->getVersion();
            noted.textureDensity = draw.texture->getDensity();
        }
        noted.program = draw.program;
        if (draw.program) noted.programStamp = draw.program->getStamp();
        noted.nodeToWorld = draw.nodeToWorld;
        noted.color = draw.color;
        noted.quads.assign(draw.quads, draw.quads + draw.count);
        draws_.push_back(std::move(noted));
    }

    bool comparable = true;

private:
    std::vector<Draw>& draws_;
};

bool CaptureRecord::Draw::operator==(const Draw& other) const {
    return texture.get() == other.texture.get() && textureVersion == other.textureVersion &&
           textureDensity == other.textureDensity && program.get() == other.program.get() &&
           programStamp == other.programStamp && sameTransform(nodeToWorld, other.nodeToWorld) &&
           color == other.color && sameQuads(quads, other.quads);
}

bool CaptureRecord::changed(const Renderer& target, const std::function<void(Renderer&)>& visit) {
    std::vector<Draw> draws;
    Recorder recorder(draws);
    visit(recorder);
    const bool same = recorder.comparable && rendererSerial_ == target.getSerial() && draws == draws_;
    draws_ = std::move(draws);
    rendererSerial_ = recorder.comparable ? target.getSerial() : 0;
    return !same;
}

void CaptureRecord::forget() {
    draws_.clear();
    rendererSerial_ = 0;
}

}  // namespace engine
