#pragma once
// A list of listeners called together: a button's click, a slider's new
// value, a text field's edit. Invoke calls the listeners that were there
// when it began, in the order they were added; a listener may add or remove
// listeners (a click that rebuilds its own screen) without disturbing the
// call in progress. A listener added with an owner (the controller it
// calls) is skipped once that owner is destroyed.

#include <functional>
#include <vector>

#include "engine/Handle.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    // An empty function is not a listener and is not kept.
    void Add(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    // A listener that belongs to an object or component (anything a Handle names).
    template <class Owner> void Add(Owner* owner, Listener fn) {
        if (!fn) return;
        listeners_.push_back([owner = Handle<Owner>(owner), fn = std::move(fn)](Args... args) {
            if (owner) fn(args...);
        });
    }
    void RemoveAll() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        const std::vector<Listener> calling = listeners_;
        for (const Listener& fn : calling) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
