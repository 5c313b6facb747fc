// RefInteger: a whole number as a reference-counted object, for action data and other places that
// hand a Ref around.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class RefInteger : public Ref {
public:
    // The caller owns the new object's one reference.
    explicit RefInteger(int value) : value_(value) {}

    int getValue() const { return value_; }

private:
    int value_;
};

}  // namespace engine
