// Value: a small immutable variant (null, bool, integer, real, text, array, dictionary) for
// property lists and other loosely typed data.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    // Declared in the order of the alternatives below: kind() is the variant's index.
    enum class Kind { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool value) : data_(value) {}
    Value(int value) : data_(value) {}
    Value(double value) : data_(value) {}
    // Without this a string literal would pick the bool constructor.
    Value(const char* text) : data_(std::string(text)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(ValueVector items);
    Value(ValueMap entries);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Numbers (bool, integer, real) convert into each other; any other kind answers the fallback.
    // A real outside the int range (or NaN) also answers the fallback.
    int asInt(int fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    bool asBool(bool fallback = false) const;

    // Empty for any other kind.
    const std::string& asString() const;
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    // Containers are shared and never changed after construction, so copies stay cheap.
    std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<const ValueVector>,
                 std::shared_ptr<const ValueMap>>
        data_;
};

// The value under `key`, or nullptr when the dictionary has none.
const Value* findValue(const ValueMap& map, const std::string& key);

}  // namespace engine
