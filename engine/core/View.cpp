/*
 * Holds one program-wide pointer to the current view, without owning it.
 */
#include "engine/core/View.h"

namespace engine {
namespace {
View* currentView = nullptr;
}

View* View::current() {
    return currentView;
}

void View::setCurrent(View* view) {
    currentView = view;
}

}  // namespace engine
