#pragma once
// Resumable routines of the framework's own scheduler. A routine is an enumerator: MoveNext
// takes one step and tells whether more steps follow; afterwards Current says what it waits for.
// A current value that is a routine is a nested routine, run to its end before the outer
// routine's next step; anything else (nothing included) waits one tick.
//
// Enumerator makes one from a C++ coroutine:
//
//   Enumerator Intro() {
//       co_yield nullptr;                                   // one tick
//       co_yield CoroutineManager::WaitForSeconds(1.0f);    // nested routine
//   }
//   manager.Start(Intro());

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace Game::Shapes::Engine::Common {

class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    // The nested routine this one waits for, or null (wait one tick).
    virtual std::shared_ptr<IEnumerator> Current() const = 0;
};

using RoutinePtr = std::shared_ptr<IEnumerator>;

class Enumerator {
public:
    struct promise_type {
        RoutinePtr current;
        std::exception_ptr error;

        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always yield_value(std::nullptr_t) {
            current.reset();
            return {};
        }
        std::suspend_always yield_value(RoutinePtr nested) {
            current = std::move(nested);
            return {};
        }
        std::suspend_always yield_value(Enumerator nested) {
            current = nested.routine();
            return {};
        }
    };

    Enumerator() = default;
    // The routine object; every conversion of one Enumerator gives the same routine.
    RoutinePtr routine() const { return frame_; }
    operator RoutinePtr() const { return frame_; }

private:
    class Frame final : public IEnumerator {
    public:
        explicit Frame(std::coroutine_handle<promise_type> h) : handle_(h) {}
        ~Frame() override {
            if (handle_) handle_.destroy();
        }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        bool MoveNext() override {
            if (!handle_ || handle_.done()) return false;
            handle_.promise().current.reset();
            handle_.resume();
            if (auto error = handle_.promise().error) {
                handle_.promise().error = nullptr;
                std::rethrow_exception(error); // to the caller of the scheduler's Update
            }
            return !handle_.done();
        }
        RoutinePtr Current() const override { return handle_ ? handle_.promise().current : nullptr; }

    private:
        std::coroutine_handle<promise_type> handle_;
    };

    explicit Enumerator(std::shared_ptr<Frame> frame) : frame_(std::move(frame)) {}
    std::shared_ptr<Frame> frame_;
};

inline Enumerator Enumerator::promise_type::get_return_object() {
    return Enumerator(std::make_shared<Frame>(std::coroutine_handle<promise_type>::from_promise(*this)));
}

} // namespace Game::Shapes::Engine::Common
