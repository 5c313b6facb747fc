/*
 * Holds delegates in shared entries and delivers each event over a copy of the list. Removal only
 * flags an entry while a delivery runs, and the list is compacted once the outermost one ends, so
 * a handler may add, remove or dispatch again.
 */
#include "engine/core/BackKeyDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"

namespace engine {

BackKeyDelegate::~BackKeyDelegate() {
    Director::shared().getBackKeyDispatcher().removeDelegate(this);
}

void BackKeyDispatcher::addDelegate(BackKeyDelegate* delegate) {
    // A delegate removed and added again during a dispatch gets a fresh entry, so it next hears
    // the following event.
    if (!delegate || isRegistered(delegate)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{delegate}));
}

void BackKeyDispatcher::removeDelegate(BackKeyDelegate* delegate) {
    for (auto& entry : entries_)
        if (entry->delegate == delegate) entry->removed = true;
    if (dispatching_ == 0)
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
            entries_.end());
}

bool BackKeyDispatcher::isRegistered(const BackKeyDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [delegate](const auto& e) { return e->delegate == delegate && !e->removed; });
}

void BackKeyDispatcher::dispatch() {
    each([](BackKeyDelegate& delegate) { delegate.onBackKey(); });
}

void BackKeyDispatcher::dispatchKey(const KeyEvent& event) {
    each([&event](BackKeyDelegate& delegate) { delegate.onKeyPressed(event); });
}

void BackKeyDispatcher::dispatchWheel(float notches) {
    each([notches](BackKeyDelegate& delegate) { delegate.onWheel(notches); });
}

template <typename Deliver>
void BackKeyDispatcher::each(Deliver deliver) {
    // Layers enabled during the dispatch wait for the next press.
    auto snapshot = entries_;
    // A handler may release another delegate, so those that are Refs are held until the loop is
    // over.
    std::vector<RefPtr<Ref>> keepAlive;
    for (const auto& entry : snapshot)
        if (Ref* object = dynamic_cast<Ref*>(entry->delegate)) keepAlive.emplace_back(object);
    ++dispatching_;
    for (const auto& entry : snapshot)
        if (!entry->removed) deliver(*entry->delegate);
    --dispatching_;
    // No entry holds nullptr, so this flags nothing and just erases what was flagged meanwhile.
    if (dispatching_ == 0) removeDelegate(nullptr);
}

}  // namespace engine
