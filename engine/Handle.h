#pragma once
// Safe references to scene objects and components across frames. Every
// object and attached component gets a slot in the engine's registry: an
// index plus a generation. A Handle names that slot; it looks the target up
// each time and reads null once the target is destroyed (from the moment
// Destroy marks it, not only once it is freed), so work that outlives its
// target (tweens, invokes, routines, listeners, callbacks) never follows a
// freed pointer. A freed slot gets a new generation before it is reused, so
// an old handle never finds the newcomer. Handles must not outlive their engine.

#include <cstdint>
#include <vector>

namespace eng {

class HandleRegistry;

struct HandleId {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

// The base of everything a handle can name (GameObject, Component).
class HandleTarget {
public:
    HandleId handleId() const { return id_; }

protected:
    HandleTarget() = default;
    HandleTarget(const HandleTarget&) {}  // a copy is a new target with no slot yet
    HandleTarget& operator=(const HandleTarget&) = delete;
    ~HandleTarget();

private:
    friend class HandleRegistry;
    template <class T> friend class Handle;
    HandleRegistry* registry_ = nullptr;  // null once the slot is released
    HandleId id_;
};

class HandleRegistry {
public:
    HandleRegistry() : slots_(1) {}
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Gives a target its slot (objects when created, components when attached).
    void Add(HandleTarget& target);
    // Releases the slot: every handle to the target reads null from now on.
    static void Release(HandleTarget& target);

    HandleTarget* Find(HandleId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        HandleTarget* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

inline void HandleRegistry::Add(HandleTarget& target) {
    uint32_t index;
    if (free_.empty()) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    slots_[index].target = &target;
    target.registry_ = this;
    target.id_ = {index, slots_[index].generation};
}

inline void HandleRegistry::Release(HandleTarget& target) {
    HandleRegistry* r = target.registry_;
    if (!r) return;
    Slot& s = r->slots_[target.id_.index];
    s.target = nullptr;
    ++s.generation;
    r->free_.push_back(target.id_.index);
    target.registry_ = nullptr;  // the id stays, so the target can still be recognised
}

inline HandleTarget::~HandleTarget() { HandleRegistry::Release(*this); }

template <class T> class Handle {
public:
    Handle() = default;
    // The handle of a live target; null for null or an already destroyed one.
    Handle(T* target) {
        if (target && target->registry_) {
            registry_ = target->registry_;
            id_ = target->id_;
        }
    }

    T* get() const {
        HandleTarget* t = registry_ ? registry_->Find(id_) : nullptr;
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }
    // Whether this names `target` (alive or not).
    bool Names(const HandleTarget* target) const { return target && target->handleId() == id_ && id_.index != 0; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

private:
    HandleRegistry* registry_ = nullptr;
    HandleId id_;
};

}  // namespace eng
