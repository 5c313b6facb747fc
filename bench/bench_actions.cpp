// One frame of 1,000 nodes, each running a sequence of a move-by, a scale-to and a fade-to: the
// director's frame (scheduler, action manager, the actions) followed by every node's
// node-to-world transform, standing for the transform update of drawing.
// Baseline: a plain loop over an array of structs doing the same sums and the same transforms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Interpolation.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using engine::AffineTransform;
using engine::Vec2;

namespace {

constexpr int kNodes = 1000;
constexpr float kDt = 1.0f / 60;
constexpr float kPart = 1;  // seconds per part of the sequence
constexpr Vec2 kMove{50, 0};
constexpr float kScale = 2;
constexpr uint8_t kOpacity = 0;
constexpr Vec2 kContent{40, 40};

Vec2 startPosition(int i) {
    return {static_cast<float>(i % 40) * 40, static_cast<float>(i / 40) * 40};
}
float rotationOf(int i) {
    return static_cast<float>(i % 360);
}

// --- engine ------------------------------------------------------------------------------------

void startSequences(const std::vector<engine::Node*>& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* node = nodes[i];
        node->setPosition(startPosition(static_cast<int>(i)));
        node->setScale(1);
        node->setOpacity(255);
        node->runAction(engine::Sequence::create(engine::MoveBy::create(kPart, kMove),
                                                 engine::ScaleTo::create(kPart, kScale),
                                                 engine::FadeTo::create(kPart, kOpacity)));
    }
    engine::ReleasePool::shared().drain();
}

void BM_ActionFrame(benchmark::State& state) {
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({kContent.x, kContent.y});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setRotation(rotationOf(i));
        scene->addChild(node);
        nodes.push_back(node);
    }
    startSequences(nodes);

    float sink = 0;
    for (auto _ : state) {
        director.mainLoop(kDt);
        for (engine::Node* node : nodes) sink += node->nodeToWorldTransform().tx;
        if (nodes.front()->getNumberOfRunningActions() == 0) {
            state.PauseTiming();
            startSequences(nodes);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(sink);
    director.reset();
}
BENCHMARK(BM_ActionFrame);

// --- baseline ----------------------------------------------------------------------------------

struct PlainNode {
    Vec2 start;
    Vec2 position;
    float scale = 1;
    uint8_t opacity = 255;
    float rotation = 0;
    float elapsed = 0;
    AffineTransform local;
    bool moved = true;
};

// The same sums as a node's node-to-parent transform.
AffineTransform place(Vec2 position, Vec2 anchor, float scaleX, float scaleY, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    t.a = cosR * scaleX;
    t.b = -sinR * scaleX;
    t.c = sinR * scaleY;
    t.d = cosR * scaleY;
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// The sequence's sums; `moved` tells when the node's transform needs computing again, as a node
// keeps its transform until its position or scale changes.
void advance(PlainNode& n, float dt) {
    n.elapsed += dt;
    const float time = std::min(n.elapsed, 3 * kPart);
    if (time < kPart) {
        n.position = engine::lerp(n.start, n.start + kMove, time / kPart);
        n.moved = true;
        return;
    }
    if (time < 2 * kPart) {
        n.position = n.start + kMove;
        n.scale = engine::lerp(1, kScale, (time - kPart) / kPart);
        n.moved = true;
        return;
    }
    if (n.scale != kScale) {  // the frame that ends the scaling
        n.scale = kScale;
        n.moved = true;
    }
    n.opacity = engine::lerpByte(255, kOpacity, (time - 2 * kPart) / kPart);
}

void BM_ActionFrameBaseline(benchmark::State& state) {
    std::vector<PlainNode> nodes(kNodes);
    auto restart = [&nodes] {
        for (int i = 0; i < kNodes; ++i) {
            nodes[i] = PlainNode();
            nodes[i].start = nodes[i].position = startPosition(i);
            nodes[i].rotation = rotationOf(i);
        }
    };
    restart();
    const engine::Size window = engine::Director::shared().getWinSize();
    const Vec2 anchor{kContent.x / 2, kContent.y / 2};

    float sink = 0;
    for (auto _ : state) {
        // The scene: placed by its corner, so its transform is the identity apart from that.
        const AffineTransform parent =
            place({window.width / 2, window.height / 2}, {window.width / 2, window.height / 2}, 1, 1, 0);
        for (PlainNode& n : nodes) {
            advance(n, kDt);
            if (n.moved) {
                n.local = place(n.position, anchor, n.scale, n.scale, n.rotation);
                n.moved = false;
            }
            sink += n.local.then(parent).tx;
        }
        if (nodes.front().elapsed >= 3 * kPart) restart();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ActionFrameBaseline);

}  // namespace
