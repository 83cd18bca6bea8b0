#pragma once
// Per-frame routines as C++20 coroutines. A routine is a member function
// returning eng::Routine; it runs until its first co_await when started, then
// resumes once per frame (after the components' frame step) whenever what it
// waits for is satisfied:
//
//   eng::Routine Loader::Load() {
//       co_await eng::NextFrame{};
//       co_await eng::WaitForSeconds{0.5f};
//       co_await eng::WaitUntil{[&] { return op->isDone(); }};
//       co_await ChildRoutine();   // runs the child to its end first
//   }
//
// Conditions capture by reference. GCC 12 may destroy temporaries of a
// co_await expression twice, so a condition that owns something (captures a
// shared_ptr by value, say) is made a named awaiter first:
//   eng::WaitUntil done{[request] { return request->isDone; }};
//   co_await done;

#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // What the routine waits for before its next resume.
        float resumeAt = 0;                 // engine time; 0 = no time wait
        std::function<bool()> until;        // resume when true
        bool waitFrame = false;             // skip to the next frame
        Handle child;                       // a nested routine that must finish first
        Handle parent;                      // who resumes when this one finishes
        float* clockNow = nullptr;          // engine time, set by the scheduler

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine from another routine runs it as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    friend class Scheduler;
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

// Wait a number of seconds of engine time (at least one frame).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.resumeAt = (p.clockNow ? *p.clockNow : 0.0f) + seconds;
        p.waitFrame = true;
    }
    void await_resume() const noexcept {}
};

// Wait (checked once per frame, first on the next frame) until a condition holds.
// The awaiter is only a pointer to the condition, handed to the routine when
// it suspends: GCC 12 may copy an awaiter bit for bit and destroy the copies
// twice, which is harmless only for a trivially copyable one. Made to be
// awaited at once, as `co_await WaitUntil{...}`.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(new std::function<bool()>(std::move(c))) {}
    std::function<bool()>* condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().until = std::move(*condition);
        delete condition;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
