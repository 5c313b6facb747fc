/*
 * Writes the director's figures and the running scene's tree as indented JSON. toJson lays out the
 * top-level object and passes the scene to node, which writes the common properties, lets the node
 * add its own through describe, and recurses into a transition's two scenes and the children. The
 * field overloads write a key with its value, and fractional values go through number so that they
 * share one rounding rule. Everything goes to one streaming writer, so calls must come in document
 * order, each key followed directly by its value.
 */
#include "engine/debug/SceneDump.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"

namespace engine {

std::string SceneDump::toJson(const Director& director) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    // Arrays stay on one line, so a position reads as [10, 20.5].
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    SceneDump dump(writer);

    writer.StartObject();
    writer.Key("frame");
    writer.Uint64(director.getFrameCount());
    writer.Key("time");
    dump.number(director.getTotalTime());
    writer.Key("designSize");
    dump.pair(director.getWinSize().width, director.getWinSize().height);
    writer.Key("frameSize");
    dump.pair(director.getFrameSize().width, director.getFrameSize().height);
    writer.Key("drawStats");
    const FrameStats stats = director.getFrameStats();
    writer.StartObject();
    writer.Key("drawCalls");
    writer.Uint(stats.drawCalls);
    writer.Key("quads");
    writer.Uint(stats.quads);
    writer.Key("texturesBound");
    writer.Uint(stats.texturesBound);
    writer.Key("redrawnShare");
    dump.number(stats.redrawnShare);
    writer.EndObject();
    writer.Key("scene");
    dump.node(director.getRunningScene());
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// --- nodes -----------------------------------------------------------------------------------

void SceneDump::node(const Node* node) {
    // A null node is still written, because the key before it needs a value: there may be no
    // running scene, or a transition may have no outgoing one.
    if (!node) {
        writer_.Null();
        return;
    }
    writer_.StartObject();
    field("class", node->className());
    field("tag", node->getTag());
    field("zOrder", node->getZOrder());
    writer_.Key("position");
    pair(node->getPositionX(), node->getPositionY());
    writer_.Key("anchor");
    pair(node->getAnchorPoint().x, node->getAnchorPoint().y);
    writer_.Key("contentSize");
    pair(node->getContentSize().width, node->getContentSize().height);
    field("scaleX", node->getScaleX());
    field("scaleY", node->getScaleY());
    field("rotation", node->getRotation());
    field("visible", node->isVisible());
    field("opacity", node->getOpacity());
    const Color3B color = node->getColor();
    writer_.Key("color");
    writer_.StartArray();
    writer_.Int(color.r);
    writer_.Int(color.g);
    writer_.Int(color.b);
    writer_.EndArray();
    field("runningActions", static_cast<double>(node->getNumberOfRunningActions()));
    // These fields land in the object opened above, so an override of describe must write whole
    // key and value pairs and leave that object open.
    node->describe(*this);

    // Both scenes of a running transition are live; neither is its child.
    if (auto* transition = dynamic_cast<const TransitionScene*>(node)) {
        writer_.Key("outgoing");
        this->node(transition->outScene());
        writer_.Key("incoming");
        this->node(transition->inScene());
    }
    // Written for a leaf as well, as an empty array. The recursion goes as deep as the scene tree.
    writer_.Key("children");
    writer_.StartArray();
    for (const Node* child : node->getChildren()) this->node(child);
    writer_.EndArray();
    writer_.EndObject();
}

// --- fields ----------------------------------------------------------------------------------

void SceneDump::field(const char* name, const std::string& value) {
    writer_.Key(name);
    // The length is passed along, so a zero byte inside the string does not cut it short.
    writer_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void SceneDump::field(const char* name, double value) {
    writer_.Key(name);
    number(value);
}

void SceneDump::field(const char* name, bool value) {
    writer_.Key(name);
    writer_.Bool(value);
}

void SceneDump::field(const char* name, const Rect& value) {
    writer_.Key(name);
    // The order is x, y, width, height.
    writer_.StartArray();
    number(value.origin.x);
    number(value.origin.y);
    number(value.size.width);
    number(value.size.height);
    writer_.EndArray();
}

void SceneDump::number(double value) {
    // JSON has no way to write NaN or infinity, so they become null and the document stays valid.
    if (!std::isfinite(value)) {
        writer_.Null();
        return;
    }
    // Past this size a double has no thousandths left to round.
    if (std::abs(value) >= 1e15) {
        // Leaving here also keeps the Int64 cast below within range.
        writer_.Double(value);
        return;
    }
    // A float 0.1 arrives as about 0.1000000015 and becomes 0.1; 2.9996 becomes 3 and takes the
    // whole-number branch.
    double rounded = std::round(value * 1000) / 1000;
    // Whole numbers print without ".0", and -0 as 0, so equal states give equal text.
    if (rounded == std::floor(rounded)) {
        writer_.Int64(static_cast<int64_t>(rounded));
    } else {
        writer_.Double(rounded);
    }
}

void SceneDump::pair(float first, float second) {
    writer_.StartArray();
    number(first);
    number(second);
    writer_.EndArray();
}

}  // namespace engine
