// SPDX-License-Identifier: MIT
#pragma once
// Timed routines: C++20 coroutines started by a component and resumed by the engine once a frame.
//
//   Routine SpawnWave(Wave wave) {
//       for (int i = 0; i < wave.count; ++i) { SpawnEnemy(wave.enemy); co_await WaitForSeconds(wave.rate); }
//   }
//   StartRoutine(SpawnWave(w));   // the first step runs inside this call
//
// A routine belongs to the component that started it and is destroyed, never resumed, once that
// component's object is deactivated or destroyed. Its locals are destroyed with it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {
class RoutineScheduler;
}

/// What a suspended routine waits for. Never over in the frame the wait began.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, Until };
    Kind kind = Kind::None;
    double wakeTime = 0;
    std::int64_t startFrame = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        /// A step that throws ends the routine; the scheduler logs one line and drops it.
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend class engine::RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

/// Identifies a started routine so that its owner can stop it; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace engine {
void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds, std::function<bool()> condition);
}

/// Resume after this many seconds of game time.
struct WaitForSeconds {
    WaitForSeconds(float s) : seconds(s) {}  // WaitForSeconds(x) also where ()-init of aggregates is missing
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        engine::BeginWait(h.promise().wait, RoutineWait::Kind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

/// Resume in the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        engine::BeginWait(h.promise().wait, RoutineWait::Kind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

/// Resume in the first later frame in which `condition` answers true (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        engine::BeginWait(h.promise().wait, RoutineWait::Kind::Until, 0, condition);
    }
    void await_resume() const noexcept {}
};
