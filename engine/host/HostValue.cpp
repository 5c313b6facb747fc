/*
 * Renders a value by its kind; quotes keep the text "null" apart from the null text, which prints
 * bare.
 */
#include "engine/host/HostValue.h"

namespace engine {

std::string HostValue::describe() const {
    switch (kind_) {
        case Kind::None:
            return "none";
        case Kind::Bool:
            return int_ ? "true" : "false";
        case Kind::Int:
            return std::to_string(int_);
        case Kind::String:
            return "\"" + text_ + "\"";
        case Kind::NullString:
            return "null";
    }
    return "";
}

}  // namespace engine
