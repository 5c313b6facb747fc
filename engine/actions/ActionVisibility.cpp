/*
 * Sets the target's visibility outright and remembers nothing of what it was: each action's
 * reverse is simply the other, so Show followed by its reverse leaves the node hidden even if it
 * was visible before.
 */
#include "engine/actions/ActionVisibility.h"

#include "engine/core/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float) {
    target_->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float) {
    target_->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
