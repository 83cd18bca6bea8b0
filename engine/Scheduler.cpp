#include "engine/Scheduler.h"

#include <algorithm>

namespace eng {

void Routine::await_suspend(Handle parent) noexcept {
    // The child is adopted by the parent's chain; the scheduler resumes it
    // first and returns to the parent when it finishes.
    Handle child = Release();
    child.promise().parent = parent;
    child.promise().clockNow = parent.promise().clockNow;
    parent.promise().child = child;
}

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        // Destroy the chain from the innermost child outwards.
        Routine::Handle h = r.root;
        std::vector<Routine::Handle> chain;
        while (h) {
            chain.push_back(h);
            h = h.promise().child;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    }
    for (auto h : stopped_) h.destroy();
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, std::function<void()> fn) {
    invokes_.push_back({owner, std::move(name), *now_ + std::max(delay, 0.0f), nextOrder_++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == owner && p.name == name; });
}

void Scheduler::CancelAllInvokes(const Component* owner) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == owner; });
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.owner == owner && p.name == name; });
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().clockNow = const_cast<float*>(now_);
    RoutineId id{nextId_++};
    routines_.push_back({id, owner, h});
    Finish(id, Step(id, true));
    return id;
}

void Scheduler::Finish(RoutineId id, bool alive) {
    if (alive) return;
    for (auto& r : routines_)
        if (r.id == id && r.root) {
            r.root.destroy();
            r.root = {};
        }
}

Routine::Handle Scheduler::RootOf(RoutineId id) const {
    for (auto& r : routines_)
        if (r.id == id) return r.root;
    return {};
}

void Scheduler::Stop(RoutineId id) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id; });
    if (it == routines_.end()) return;
    Routine::Handle h = it->root;
    std::vector<Routine::Handle> chain;
    while (h) {
        chain.push_back(h);
        h = h.promise().child;
    }
    // A routine may stop itself from inside its own body; the frame is then
    // left alone and destroyed by RunDue after it suspends.
    it->root = {};
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) stopped_.push_back(*c);
}

void Scheduler::StopAll(const Component* owner) {
    std::vector<RoutineId> ids;
    for (auto& r : routines_)
        if (r.owner == owner && r.root) ids.push_back(r.id);
    for (auto id : ids) Stop(id);
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id && r.root; });
}

void Scheduler::ForgetOwner(const Component* owner) {
    CancelAllInvokes(owner);
    StopAll(owner);
}

bool Scheduler::Step(RoutineId id, bool firstRun) {
    // Find the innermost running routine of the chain.
    Routine::Handle h = RootOf(id);
    if (!h) return false;
    while (h.promise().child) h = h.promise().child;
    auto& p = h.promise();
    if (!firstRun) {
        if (p.resumeAt > 0 && *now_ < p.resumeAt) return true;
        if (p.until && !p.until()) return true;
    }
    p.resumeAt = 0;
    p.until = nullptr;
    p.waitFrame = false;
    for (;;) {
        h.resume();
        if (!RootOf(id)) return true;  // stopped from inside: Stop owns the frames now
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
    // another invoke with no delay waits for the next frame.
    float now = *now_;
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) d.fn();

    // Routines started during this pass wait for the next frame.
    std::vector<std::pair<RoutineId, const Component*>> pass;
    for (auto& r : routines_)
        if (r.root) pass.emplace_back(r.id, r.owner);
    for (auto [id, owner] : pass) {
        if (!RootOf(id)) continue;
        if (isOwnerActive && owner && !isOwnerActive(owner)) continue;
        Finish(id, Step(id, false));
    }
    std::erase_if(routines_, [](const Running& r) { return !r.root; });
    for (auto h : stopped_) h.destroy();
    stopped_.clear();
}

}  // namespace eng
