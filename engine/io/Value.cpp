/*
 * Implements the conversions, container access and comparison of the variant. Accessors look at
 * the stored kind and answer a fallback or a shared empty object on a mismatch, so callers can
 * read loosely typed data without testing the kind first. Containers sit behind shared pointers,
 * which access and comparison have to see through.
 */
#include "engine/io/Value.h"

#include <climits>

namespace engine {

Value::Value(ValueVector items) : data_(std::make_shared<const ValueVector>(std::move(items))) {}

Value::Value(ValueMap entries) : data_(std::make_shared<const ValueMap>(std::move(entries))) {}

// ---- numbers ----

int Value::asInt(int fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Kind::Integer:
            return std::get<int>(data_);
        case Kind::Double: {
            // The cast drops the fraction, so the bounds lie one beyond the int range:
            // 2147483647.9 gives 2147483647, but 2147483648.0 gives the fallback. Casting an
            // out-of-range real would be undefined.
            double real = std::get<double>(data_);
            // The negated comparison also rejects NaN.
            if (!(real > INT_MIN - 1.0 && real < INT_MAX + 1.0)) return fallback;
            return static_cast<int>(real);
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Kind::Integer:
            return std::get<int>(data_);
        case Kind::Double:
            return std::get<double>(data_);
        default:
            return fallback;
    }
}

bool Value::asBool(bool fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(data_);
        case Kind::Integer:
            return std::get<int>(data_) != 0;
        case Kind::Double:
            // NaN compares unequal to 0 and so gives true, whereas asInt answers its fallback for
            // it.
            return std::get<double>(data_) != 0;
        default:
            return fallback;
    }
}

// ---- text and containers ----

const std::string& Value::asString() const {
    // Static, so the returned reference stays valid on a mismatch. Otherwise it points into this
    // value and must not outlive it.
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&data_);
    return text ? *text : empty;
}

const ValueVector& Value::asVector() const {
    static const ValueVector empty;
    const auto* items = std::get_if<std::shared_ptr<const ValueVector>>(&data_);
    return items ? **items : empty;
}

const ValueMap& Value::asMap() const {
    static const ValueMap empty;
    const auto* entries = std::get_if<std::shared_ptr<const ValueMap>>(&data_);
    return entries ? **entries : empty;
}

bool Value::operator==(const Value& other) const {
    // Kinds are not converted: integer 1, real 1.0 and true all differ from each other.
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Vector:
            // Comparing data_ directly would compare the shared pointers' addresses, so equal
            // containers built separately would differ.
            return asVector() == other.asVector();
        case Kind::Map:
            return asMap() == other.asMap();
        default:
            return data_ == other.data_;
    }
}

// The pointer refers into `map` and is valid while that entry exists. A stored null value gives a
// non-null pointer.
const Value* findValue(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace engine
