#pragma once
// Routines: C++20 coroutines hosted by a Behaviour and resumed by the frame loop.
//
//   engine::Routine Blink() {
//       co_yield engine::WaitForSeconds(0.5f);   // scaled seconds
//       co_yield nullptr;                        // next frame
//       co_yield OtherRoutine();                 // nested; resumes here in the pass it ends
//   }
//   handle = StartCoroutine(Blink());            // runs at once up to the first wait
//
// A routine ends when its host component is destroyed or its object is deactivated;
// disabling the component does not stop it.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

class AsyncOperation;
class Routine;

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
// Polled once per frame in the routine phase.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

namespace detail {
struct RoutineTask;
}

// Weak handle to a started routine; stopping an empty or finished one does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<detail::RoutineTask>& task() const { return task_; }

private:
    std::weak_ptr<detail::RoutineTask> task_;
};

namespace detail {


struct WaitState {
    enum class Kind { NextFrame, Seconds, Realtime, Until, While, EndOfFrame, FixedUpdate, Operation, Nested, Handle };
    Kind kind = Kind::NextFrame;
    double until = 0; // deadline for Seconds (scaled time) and Realtime
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::coroutine_handle<> nested;
    RoutineHandle other;
};

struct RoutinePromiseBase {
    WaitState wait;
    std::exception_ptr error;
    void SetSeconds(float s);
    void SetRealtime(float s);
};

} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) { wait = {}; return {}; }
        std::suspend_always yield_value(WaitForNextFrame) { wait = {}; return {}; }
        std::suspend_always yield_value(WaitForEndOfFrame) { Set(detail::WaitState::Kind::EndOfFrame); return {}; }
        std::suspend_always yield_value(WaitForFixedUpdate) { Set(detail::WaitState::Kind::FixedUpdate); return {}; }
        std::suspend_always yield_value(const WaitForSeconds& w) { SetSeconds(w.seconds); return {}; }
        std::suspend_always yield_value(const WaitForSecondsRealtime& w) { SetRealtime(w.seconds); return {}; }
        std::suspend_always yield_value(const WaitUntil& w) {
            Set(detail::WaitState::Kind::Until);
            wait.predicate = w.predicate;
            return {};
        }
        std::suspend_always yield_value(const WaitWhile& w) {
            Set(detail::WaitState::Kind::While);
            wait.predicate = w.predicate;
            return {};
        }
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> op) {
            Set(detail::WaitState::Kind::Operation);
            wait.operation = std::move(op);
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);
        std::suspend_always yield_value(const RoutineHandle& other) {
            Set(detail::WaitState::Kind::Handle);
            wait.other = other;
            return {};
        }

    private:
        void Set(detail::WaitState::Kind kind) {
            wait = {};
            wait.kind = kind;
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over (to the scheduler); the Routine becomes empty.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    Set(detail::WaitState::Kind::Nested);
    wait.nested = nested.Release();
    return {};
}

} // namespace engine
