/*
 * Pins down how a Value answers when asked for another kind than it holds: numbers and bools
 * convert among themselves, and the rest give the caller's fallback or an empty text or container.
 * Equality is stricter than conversion and compares the kind too.
 */
#include "engine/io/Value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, NumbersConvertAndOtherKindsAnswerTheFallback) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // The fallbacks used below are -1, -1.5 and true. Doubles truncate toward zero, so -2.9 gives
    // -2 and not -3; 1e20 and NaN have no int form and give -1.
    const Case cases[] = {
        {Value(), -1, -1.5, true},
        {Value(true), 1, 1.0, true},
        {Value(false), 0, 0.0, false},
        {Value(-7), -7, -7.0, true},
        {Value(2.9), 2, 2.9, true},
        {Value(-2.9), -2, -2.9, true},
        {Value(1e20), -1, 1e20, true},
        {Value(std::nan("")), -1, std::nan(""), true},
        {Value("12"), -1, -1.5, true},
        {Value(ValueVector{1}), -1, -1.5, true},
        {Value(ValueMap{{"a", 1}}), -1, -1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value.kind()));
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        // NaN is unequal even to itself, so EXPECT_EQ could not check it.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble(-1.5)));
        } else {
            EXPECT_EQ(c.value.asDouble(-1.5), c.asDouble);
        }
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.isNull(), c.value.kind() == Value::Kind::Null);
    }
}

TEST(Value, TextAndContainersAreEmptyForOtherKinds) {
    // A string literal must become text, not a bool.
    Value text("hello");
    EXPECT_EQ(text.kind(), Value::Kind::String);
    EXPECT_EQ(text.asString(), "hello");
    EXPECT_TRUE(text.asVector().empty());
    EXPECT_TRUE(text.asMap().empty());
    EXPECT_EQ(Value(5).asString(), "");

    Value map(ValueMap{{"list", ValueVector{1, "x"}}});
    // Stops the test on a wrong size, since the next line indexes element 1.
    ASSERT_EQ(map.asMap().at("list").asVector().size(), 2u);
    EXPECT_EQ(map.asMap().at("list").asVector()[1].asString(), "x");
    EXPECT_TRUE(map.asVector().empty());
}

TEST(Value, EqualityComparesKindAndContent) {
    EXPECT_EQ(Value(ValueMap{{"a", ValueVector{1, 2.5}}}), Value(ValueMap{{"a", ValueVector{1, 2.5}}}));
    EXPECT_NE(Value(ValueMap{{"a", ValueVector{1, 2.5}}}), Value(ValueMap{{"a", ValueVector{1, 2.0}}}));
    // Both read as 1.0 through asDouble, yet they differ in kind.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(""), Value());
}

}  // namespace
