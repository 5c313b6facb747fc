// createWith: two-phase construction for classes with several differently named init functions
// (initWithFile, initWithTexture, ...), which createAutoreleased cannot tell apart.
#pragma once

namespace engine {

// `new T`, then `initialise(object)`; autoreleased on success, nullptr (and released) otherwise.
template <typename T, typename Init>
T* createWith(Init&& initialise) {
    T* object = new T();
    if (!initialise(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
