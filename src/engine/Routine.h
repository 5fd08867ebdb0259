// Resumable routines: C++20 coroutines owned by a component and stepped once per frame.
// A routine is a plain sequence with its waits written in line (`co_await WaitForSeconds{0.25}`),
// like the animation scripts of a phone game engine, but deterministic under a stepped clock.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kolbrisk::engine {

class Component;
class World;
struct TweenCore;

// The shared state of a started routine, observed through RoutineHandle.
struct RoutineState {
    bool done = false;     // ran to its end, or ended by an exception
    bool stopped = false;  // stopped from outside, or its owner was destroyed
};

// What a suspended routine waits for; the runner tests it once per frame.
struct Wait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, While, Tween, Routine };
    Kind kind = Kind::NextFrame;
    int64_t startFrame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<TweenCore> tween;
    std::shared_ptr<RoutineState> routine;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        Wait wait;
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
        std::coroutine_handle<promise_type> child;   // the routine this one awaits
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle handle() const { return _handle; }

    // Awaiting a routine runs it to its end; its first step runs at once, within the co_await.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const;
    };
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// A started routine, seen from outside: whether it is still running, and a way to stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const { return _state && !_state->done && !_state->stopped; }
    bool IsDone() const { return !IsRunning(); }
    // Ends the routine at the runner's next clean point; it never resumes again.
    void Stop() {
        if (_state) {
            _state->stopped = true;
        }
    }
    const std::shared_ptr<RoutineState>& state() const { return _state; }

    // Awaiting a handle waits until that routine has ended.
    struct Awaiter {
        std::shared_ptr<RoutineState> state;
        bool await_ready() const noexcept { return !state || state->done || state->stopped; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_state}; }

private:
    std::shared_ptr<RoutineState> _state;
};

// Waits `seconds` of game time; always at least one frame.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, unaffected by how game time runs; always at least one frame.
struct WaitForRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Tests the predicate at once, then once per frame, and goes on when it holds.
//
// g++ 12 destroys the temporaries of a co_await expression twice when the routine suspends, so
// a predicate written in line may capture only references, pointers and plain values. One that
// owns something (a shared_ptr, a Tween handle, a string) is named first:
//     WaitUntil done{[tween] { return !tween.IsActive(); }};
//     co_await done;
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Tests the predicate at once, then once per frame, and goes on when it no longer holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Steps every started routine. Routines are kept in start order; each frame, every routine
// whose wait is over resumes once (and runs on until its next wait).
class RoutineRunner {
public:
    explicit RoutineRunner(World& world) : _world(world) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts a routine owned by `owner`; its first step runs before this returns.
    RoutineHandle Start(Component* owner, Routine routine);
    // Resumes every routine whose wait is over.
    void Step();
    // Ends every routine of `owner` for good; its frames are destroyed when none of them runs.
    void StopOwnedBy(const Component* owner);
    size_t RunningCount() const;

private:
    struct Record {
        Component* owner;
        Routine routine;
        std::shared_ptr<RoutineState> state;
    };
    bool IsReady(const Wait& wait) const;
    void Run(Record& record, Routine::Handle from);
    void Report(const Record& record, const std::exception_ptr& fault);
    void Collect();

    World& _world;
    std::vector<std::unique_ptr<Record>> _records;
    int _depth = 0;  // > 0 while a routine runs; frames are destroyed only at 0
};

}  // namespace kolbrisk::engine
