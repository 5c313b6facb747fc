/*
 * Detaches the target in a single call and touches no member afterwards, since the clean-up stops
 * this action too.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/core/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    target_->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

}  // namespace engine
