#pragma once
// Deferred work of components: calls by name after a delay (Invoke) and
// per-frame routines. Both belong to an owner component, held by handle, and
// die with it: nothing pending runs once the owner is destroyed, and its
// routines' frames are freed before the owner's memory is. A routine of an
// owner that is inactive in the hierarchy is not resumed until the owner is
// active again. An exception escaping a routine ends it and is logged with
// the owner's name; it never leaves the frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"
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
    // Ends a routine and frees its frames (after its current step, when it stops itself).
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t RoutineCount() const { return routines_.size(); }

    // Runs the invokes that are due, then resumes every routine whose wait
    // is over. Called once per frame by the engine.
    void RunDue();

    // Drops the invokes and routines whose owner is destroyed (the scene
    // calls it before it frees destroyed objects).
    void DropOrphans();

    // Decides whether an owner's routines may resume this frame.
    std::function<bool(const Component*)> isOwnerActive;

private:
    struct PendingInvoke {
        Handle<Component> owner;
        std::string name;
        float due;
        uint64_t order;
        std::function<void()> fn;
    };
    struct Running {
        RoutineId id;
        Handle<Component> owner;
        Routine::Handle root;   // null once the routine has ended
        bool stopping = false;  // stopped while its body runs: freed when it suspends
    };
    // Resumes the innermost routine of a chain; returns false when the root is done.
    bool Step(RoutineId id, bool firstRun);
    void End(Running& r);
    Running* Find(RoutineId id);
    bool Resuming(RoutineId id) const;
    void Report(RoutineId id, const std::string& what);

    const float* now_;
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingInvoke> due_;   // this frame's due invokes (storage kept)
    std::vector<Running> routines_;
    std::vector<RoutineId> pass_;      // this frame's routines (storage kept)
    std::vector<RoutineId> resuming_;  // routines whose bodies are running now, innermost last
    uint64_t nextId_ = 1;
    uint64_t nextOrder_ = 0;
};

}  // namespace eng
