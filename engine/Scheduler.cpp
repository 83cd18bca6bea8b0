#include "engine/Scheduler.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace eng {
namespace {
// Frees a chain of routines from the innermost child outwards.
void DestroyChain(Routine::Handle root) {
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

std::string WhatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

// Runs a routine's body on this thread, marking it as the running one.
class RunningRoutine {
public:
    explicit RunningRoutine(Routine::Handle h) : previous_(Routine::promise_type::running) {
        Routine::promise_type::running = &h.promise();
    }
    ~RunningRoutine() { Routine::promise_type::running = previous_; }
    RunningRoutine(const RunningRoutine&) = delete;
    RunningRoutine& operator=(const RunningRoutine&) = delete;

private:
    Routine::promise_type* previous_;
};
}  // namespace

void Routine::await_suspend(Handle parent) noexcept {
    // The child is adopted by the parent's chain; the scheduler resumes it
    // first and returns to the parent when it finishes.
    Handle child = Release();
    child.promise().parent = parent;
    child.promise().clockNow = parent.promise().clockNow;
    parent.promise().child = child;
}

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.root) DestroyChain(r.root);
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, std::function<void()> fn) {
    if (!owner) throw std::invalid_argument("Invoke '" + name + "' needs an owner");
    invokes_.push_back({owner, std::move(name), *now_ + std::max(delay, 0.0f), nextOrder_++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner.Names(owner) && p.name == name; });
}

void Scheduler::CancelAllInvokes(const Component* owner) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner.Names(owner); });
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
        return p.owner.Names(owner) && p.name == name && p.owner;
    });
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    if (!owner) throw std::invalid_argument("a routine needs an owner");
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().clockNow = const_cast<float*>(now_);
    RoutineId id{nextId_++};
    routines_.push_back({id, owner, h});
    if (!Step(id, true))
        if (Running* r = Find(id)) End(*r);
    return id;
}

Scheduler::Running* Scheduler::Find(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) return &r;
    return nullptr;
}

bool Scheduler::Resuming(RoutineId id) const {
    return std::find(resuming_.begin(), resuming_.end(), id) != resuming_.end();
}

void Scheduler::End(Running& r) {
    if (!r.root) return;
    if (Resuming(r.id)) {
        // Its body is on the stack: the frames go as soon as it suspends.
        r.stopping = true;
        return;
    }
    Routine::Handle root = r.root;
    r.root = {};
    r.stopping = false;
    DestroyChain(root);
}

void Scheduler::Stop(RoutineId id) {
    if (Running* r = Find(id)) End(*r);
}

void Scheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner.Names(owner)) End(routines_[i]);
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const Running& r) { return r.id == id && r.root && !r.stopping; });
}

void Scheduler::DropOrphans() {
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner; });
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].root && !routines_[i].owner) End(routines_[i]);
}

void Scheduler::Report(RoutineId id, const std::string& what) {
    Running* r = Find(id);
    Component* owner = r ? r->owner.get() : nullptr;
    std::string who = owner ? "'" + owner->gameObject().name + "' (" + TypeName(*owner) + ")" : "a destroyed owner";
    Debug::Log("Routine of " + who + " ended by an exception: " + what);
}

bool Scheduler::Step(RoutineId id, bool firstRun) {
    // Find the innermost running routine of the chain.
    Running* r = Find(id);
    if (!r || !r->root || r->stopping) return false;
    Routine::Handle h = r->root;
    while (h.promise().child) h = h.promise().child;
    auto& p = h.promise();
    if (!firstRun) {
        if (p.resumeAt > 0 && *now_ < p.resumeAt) return true;
        if (p.until) {
            const std::function<bool()>* until = p.Until();
            bool holds = true;
            try {
                holds = !until || (*until)();
            } catch (...) {
                Report(id, WhatOf(std::current_exception()));
                return false;
            }
            if (!holds) return true;
        }
    }
    p.resumeAt = 0;
    p.until = 0;
    p.waitFrame = false;
    for (;;) {
        resuming_.push_back(id);
        {
            RunningRoutine running(h);
            h.resume();
        }
        resuming_.pop_back();
        r = Find(id);  // the body may have started routines, which moves the list
        if (r->stopping) {
            // Stopped from inside, or its owner destroyed: free the frames now.
            r->stopping = false;
            End(*r);
            return true;
        }
        if (h.promise().error) {
            Report(id, WhatOf(h.promise().error));
            return false;
        }
        if (!h.done()) {
            // A child started by co_await runs at once up to its first wait.
            if (h.promise().child && !h.promise().waitFrame) {
                h = h.promise().child;
                continue;
            }
            return true;
        }
        Routine::Handle parent = h.promise().parent;
        if (!parent) return false;  // the root finished
        parent.promise().child = {};
        h.destroy();
        h = parent;  // the parent continues in the same frame, as after a finished wait
    }
}

void Scheduler::RunDue() {
    // Invokes due now, in the order they fall due; an invoke scheduled by
    // another invoke with no delay waits for the next frame. One whose owner
    // is gone by its turn (destroyed by an earlier one) is dropped.
    float now = *now_;
    due_.clear();
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->owner) {
            it = invokes_.erase(it);
        } else if (it->due <= now) {
            due_.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due_.begin(), due_.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due_)
        if (d.owner) d.fn();
    due_.clear();

    // Routines started during this pass wait for the next frame.
    pass_.clear();
    for (auto& r : routines_)
        if (r.root) pass_.push_back(r.id);
    for (RoutineId id : pass_) {
        Running* r = Find(id);
        if (!r || !r->root) continue;
        Component* owner = r->owner.get();
        if (!owner) {
            End(*r);
            continue;
        }
        if (isOwnerActive && !isOwnerActive(owner)) continue;
        if (!Step(id, false))
            if (Running* done = Find(id)) End(*done);
    }
    std::erase_if(routines_, [](const Running& r) { return !r.root; });
}

}  // namespace eng
