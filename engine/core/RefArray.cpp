/*
 * Creates lists already handed to the release pool and appends objects, skipping null.
 */
#include "engine/core/RefArray.h"

namespace engine {

RefArray* RefArray::create() {
    auto* array = new RefArray();
    array->autorelease();
    return array;
}

void RefArray::addObject(Ref* object) {
    if (object) objects_.emplace_back(object);
}

}  // namespace engine
