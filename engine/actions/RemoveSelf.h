// RemoveSelf: an instant action that removes its node from its parent with clean-up, which also
// stops the node's actions: nothing after it in a sequence runs.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override;
};

}  // namespace engine
