// RefString: a text as a reference-counted object, for notification objects and other places that
// hand a Ref around.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

class RefString : public Ref {
public:
    // The caller owns the new object's one reference.
    explicit RefString(std::string text) : text_(std::move(text)) {}

    const std::string& getString() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine
