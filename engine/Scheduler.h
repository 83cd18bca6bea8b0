#pragma once
// Deferred work of components: calls by name after a delay (Invoke) and
// per-frame routines. Both belong to an owner component and die with it;
// a routine of an owner that is inactive in the hierarchy is not resumed
// until the owner is active again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace eng {

class Component;

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Scheduler {
public:
    explicit Scheduler(const float* now) : now_(now) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn once, `delay` seconds of engine time from now (on the first
    // frame at or after that time). Several calls of one name may be pending.
    void Invoke(Component* owner, std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const Component* owner, const std::string& name);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Starts a routine: it runs at once up to its first wait.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t RoutineCount() const { return routines_.size(); }

    // Runs the invokes that are due, then resumes every routine whose wait
    // is over. Called once per frame by the engine.
    void RunDue();

    // Drops everything an owner had pending (the owner is being destroyed).
    void ForgetOwner(const Component* owner);

    // Decides whether an owner's routines may resume this frame.
    std::function<bool(const Component*)> isOwnerActive;

private:
    struct PendingInvoke {
        const Component* owner;
        std::string name;
        float due;
        uint64_t order;
        std::function<void()> fn;
    };
    struct Running {
        RoutineId id;
        const Component* owner;
        Routine::Handle root;
    };
    // Resumes the innermost routine of a chain; returns false when the root is done.
    bool Step(RoutineId id, bool firstRun);
    void Finish(RoutineId id, bool alive);
    Routine::Handle RootOf(RoutineId id) const;

    const float* now_;
    std::vector<PendingInvoke> invokes_;
    std::vector<Running> routines_;
    std::vector<Routine::Handle> stopped_;  // frames of stopped routines, freed after the pass
    uint64_t nextId_ = 1;
    uint64_t nextOrder_ = 0;
};

}  // namespace eng
