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
// A routine belongs to a component and ends with it. An exception that
// escapes its body ends the routine; the scheduler logs it.
//
// GCC 12 copies the temporaries of a co_await expression bit for bit and
// destroys both copies. A WaitUntil therefore keeps its condition in the
// routine's promise, not in itself, so the awaiter is safe to write in place.
// The lambda written in place is such a temporary too: it captures only
// references, pointers and numbers. A condition that owns something (captures
// a shared_ptr by value, say) is made a named awaiter first, which the
// compiler leaves alone:
//   eng::WaitUntil done{[request] { return request->isDone; }};
//   co_await done;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace eng {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // What the routine waits for before its next resume.
        float resumeAt = 0;                 // engine time; 0 = no time wait
        uint32_t until = 0;                 // key of the condition to resume on; 0 = none
        bool waitFrame = false;             // skip to the next frame
        Handle child;                       // a nested routine that must finish first
        Handle parent;                      // who resumes when this one finishes
        float* clockNow = nullptr;          // engine time, set by the scheduler
        std::exception_ptr error;           // what escaped the body, for the scheduler to log
        // The conditions of this routine's live WaitUntil awaiters, by key:
        // the frame owns them, so they go when the awaiter or the frame does.
        std::vector<std::pair<uint32_t, std::function<bool()>>> conditions;
        uint32_t nextCondition = 1;

        // The routine whose body runs on this thread now (set by the scheduler around each resume).
        static inline thread_local promise_type* running = nullptr;

        // The condition the routine waits on: null when it has none (or its awaiter is gone).
        const std::function<bool()>* Until() const {
            for (auto& [key, fn] : conditions)
                if (key == until) return &fn;
            return nullptr;
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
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

// Wait (checked once per frame, first on the next frame) until a condition
// holds. The condition moves into the running routine's promise when the
// awaiter is made; the awaiter is only its key, so a bitwise copy of it is
// harmless and destroying it twice removes the condition once. A named
// awaiter may be awaited again; one never awaited frees its condition all the same.
class WaitUntil {
public:
    template <class F> explicit WaitUntil(F&& condition) : routine_(Routine::promise_type::running) {
        if (!routine_) throw std::logic_error("WaitUntil made outside a routine");
        key_ = routine_->nextCondition++;
        routine_->conditions.emplace_back(key_, std::function<bool()>(std::forward<F>(condition)));
    }
    ~WaitUntil() {
        std::erase_if(routine_->conditions, [this](const auto& c) { return c.first == key_; });
    }
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        if (&h.promise() != routine_) throw std::logic_error("WaitUntil awaited by another routine than its maker");
        h.promise().until = key_;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}

private:
    Routine::promise_type* routine_;
    uint32_t key_ = 0;
};

}  // namespace eng
