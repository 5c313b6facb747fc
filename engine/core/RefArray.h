// RefArray: an ordered list of reference-counted objects that is itself one, for notification
// objects and other places that hand a list around as a Ref. It retains what it holds.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class RefArray : public Ref {
public:
    // Released at the end of the frame unless retained.
    static RefArray* create();

    // Retains `object`; nullptr is not added.
    void addObject(Ref* object);
    void removeAllObjects() { objects_.clear(); }

    size_t count() const { return objects_.size(); }
    // nullptr past the end.
    Ref* objectAtIndex(size_t index) const {
        return index < objects_.size() ? objects_[index].get() : nullptr;
    }
    // The object at `index` when it is a T, else nullptr.
    template <typename T>
    T* objectAtIndexAs(size_t index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }

private:
    std::vector<RefPtr<Ref>> objects_;
};

}  // namespace engine
