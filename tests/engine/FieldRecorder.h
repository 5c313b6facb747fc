// FieldRecorder: collects what a node's describe() reports, as text, for tests of the fields
// nodes add to the scene dump.
#pragma once

#include <map>
#include <string>

#include "engine/core/Node.h"

namespace enginetest {

struct FieldRecorder : engine::NodeDescriber {
    void field(const char* name, const std::string& value) override { fields[name] = value; }
    void field(const char* name, double value) override { fields[name] = std::to_string(value); }
    void field(const char* name, bool value) override { fields[name] = value ? "true" : "false"; }
    void field(const char* name, const engine::Rect& r) override {
        fields[name] = std::to_string(static_cast<int>(r.origin.x)) + "," +
                       std::to_string(static_cast<int>(r.origin.y)) + "," +
                       std::to_string(static_cast<int>(r.size.width)) + "," +
                       std::to_string(static_cast<int>(r.size.height));
    }
    using engine::NodeDescriber::field;

    std::map<std::string, std::string> fields;
};

}  // namespace enginetest
