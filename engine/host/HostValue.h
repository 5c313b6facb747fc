// HostValue: an argument or result crossing to the host application: nothing, a boolean, an
// integer, a text, or a null text (which is not the same as an empty one).
#pragma once

#include <string>

namespace engine {

class HostValue {
public:
    enum class Kind { None, Bool, Int, String, NullString };

    HostValue() = default;
    HostValue(bool value) : kind_(Kind::Bool), int_(value ? 1 : 0) {}
    HostValue(int value) : kind_(Kind::Int), int_(value) {}
    HostValue(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    // A null pointer becomes the null text.
    HostValue(const char* text) : kind_(text ? Kind::String : Kind::NullString), text_(text ? text : "") {}
    static HostValue nullString() { return HostValue(static_cast<const char*>(nullptr)); }

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isNullString() const { return kind_ == Kind::NullString; }
    // The value when it has that kind, otherwise false, 0 or "".
    bool asBool() const { return kind_ == Kind::Bool && int_ != 0; }
    int asInt() const { return kind_ == Kind::Int ? int_ : 0; }
    const std::string& asString() const { return text_; }

    // For logs and test expectations: none, true, 42, "text", null.
    std::string describe() const;

    bool operator==(const HostValue& other) const {
        return kind_ == other.kind_ && int_ == other.int_ && text_ == other.text_;
    }
    bool operator!=(const HostValue& other) const { return !(*this == other); }

private:
    Kind kind_ = Kind::None;
    int int_ = 0;
    std::string text_;
};

}  // namespace engine
