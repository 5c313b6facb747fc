#include "engine/gfx/CaptureRecord.h"

#include <algorithm>

namespace engine {
namespace {

bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameQuads(const std::vector<TexturedQuad>& noted, const TexturedQuad* quads, size_t count) {
    return std::equal(noted.begin(), noted.end(), quads, quads + count,
                      [](const TexturedQuad& p, const TexturedQuad& q) {
                          return p.destination == q.destination && p.source == q.source;
                      });
}

unsigned versionOf(const Texture2D* texture) {
    return texture ? texture->getVersion() : 0;
}

// In the type Texture2D keeps it in (a fraction for some windows' art).
auto densityOf(const Texture2D* texture) -> decltype(texture->getDensity()) {
    return texture ? texture->getDensity() : 1;
}

unsigned long stampOf(const ShaderProgram* program) {
    return program ? program->getStamp() : 0;
}

}  // namespace

// Draws nothing; compares every draw with the record's at the same place and notes it there when
// it differs. Content that draws off screen itself (a render texture, a transition) cannot be
// compared this way and counts as changed.
class CaptureRecord::Recorder : public Renderer {
public:
    explicit Recorder(std::vector<Draw>& draws) : draws_(draws) {}

    void drawFrame(Node*) override {}
    bool saveScreenshot(Node*, const std::string&, std::string& error) override {
        error = "a capture record takes no pictures";
        return false;
    }
    void beginRenderTexture(RenderTexture&, const Color4B&) override { comparable_ = false; }
    void drawTransition(TransitionScene&, const AffineTransform&) override { comparable_ = false; }
    void drawQuads(const QuadDraw& draw) override {
        if (draw.count == 0) return;
        if (visited_ < draws_.size() && draws_[visited_].sameAs(draw)) {
            ++visited_;
            return;
        }
        differs_ = true;
        if (visited_ == draws_.size()) draws_.emplace_back();
        draws_[visited_++].note(draw);
    }

    // After the visit: whether it drew just what the record held (the record now holds the
    // visit's draws either way).
    bool drewTheSame() {
        const bool same = comparable_ && !differs_ && visited_ == draws_.size();
        draws_.resize(visited_);
        return same;
    }
    bool comparable() const { return comparable_; }

private:
    std::vector<Draw>& draws_;
    size_t visited_ = 0;
    bool differs_ = false;
    bool comparable_ = true;
};

bool CaptureRecord::Draw::sameAs(const QuadDraw& draw) const {
    return texture.get() == draw.texture && textureVersion == versionOf(draw.texture) &&
           textureDensity == densityOf(draw.texture) && program.get() == draw.program &&
           programStamp == stampOf(draw.program) && sameTransform(nodeToWorld, draw.nodeToWorld) &&
           color == draw.color && sameQuads(quads, draw.quads, draw.count);
}

void CaptureRecord::Draw::note(const QuadDraw& draw) {
    texture = draw.texture;
    textureVersion = versionOf(draw.texture);
    textureDensity = densityOf(draw.texture);
    program = draw.program;
    programStamp = stampOf(draw.program);
    nodeToWorld = draw.nodeToWorld;
    color = draw.color;
    quads.assign(draw.quads, draw.quads + draw.count);
}

bool CaptureRecord::changed(const Renderer& target, const std::function<void(Renderer&)>& visit) {
    Recorder recorder(draws_);
    visit(recorder);
    const bool same = recorder.drewTheSame() && rendererSerial_ == target.getSerial();
    rendererSerial_ = recorder.comparable() ? target.getSerial() : 0;
    return !same;
}

void CaptureRecord::forget() {
    draws_.clear();
    rendererSerial_ = 0;
}

}  // namespace engine
