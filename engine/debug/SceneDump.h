// SceneDump: the director's state and the running scene's tree as JSON, for headless runs and
// screen tests. Numbers are rounded to three decimals so that dumps of the same state compare
// equal; whole numbers are written without a fraction.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>

#include "engine/core/Node.h"

namespace engine {

class Director;

class SceneDump : public NodeDescriber {
public:
    // {"frame", "time", "designSize", "frameSize", "drawStats": the renderer's figures of the last
    // drawn frame or picture (a `shot` draws one headless), "scene": the tree or null}
    static std::string toJson(const Director& director);

    void field(const char* name, const std::string& value) override;
    void field(const char* name, double value) override;
    void field(const char* name, bool value) override;
    void field(const char* name, const Rect& value) override;
    using NodeDescriber::field;

private:
    using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

    explicit SceneDump(Writer& writer) : writer_(writer) {}
    void node(const Node* node);
    void number(double value);
    void pair(float first, float second);

    Writer& writer_;
};

}  // namespace engine
