/*
 * Runs coroutines for behaviours as stacks of frames, of which the innermost is the one resumed.
 * StartRoutine takes the frame over from the Routine, registers a task and calls Advance, which
 * resumes it until it waits. RunRoutines checks the waits in three phases, 0 after Update, 1 in
 * each fixed step and 2 at the end of the frame, and advances the tasks that are ready. The host's
 * routine count rises in StartRoutine and falls once in StopTask.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const {
    auto t = task_.lock();
    return t && !t->finished;
}

namespace detail {

void RoutinePromiseBase::SetSeconds(float s) {
    // Resetting the whole state also drops the predicate, operation or handle left from the
    // previous wait.
    wait = {};
    wait.kind = WaitState::Kind::Seconds;
    wait.until = Time::timeAsDouble() + s;
}

void RoutinePromiseBase::SetRealtime(float s) {
    wait = {};
    wait.kind = WaitState::Kind::Realtime;
    wait.until = static_cast<double>(Time::realtimeSinceStartup()) + s;
}

RoutineTask::~RoutineTask() { DestroyFrames(); }

void RoutineTask::DestroyFrames() {
    // Innermost first: a parent frame may own state its nested routine refers to.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

} // namespace detail

using detail::RoutineTask;
using Kind = detail::WaitState::Kind;

RoutineHandle Runtime::Impl::StartRoutine(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    GameObject* go = host->gameObject();
    if (!host->alive() || host->runtimeState().destroying || !go || !go->activeInHierarchy()) {
        Debug::LogWarning(Format("cannot start a routine on '{0}': the object is inactive", go ? go->name : host->name),
                          host);
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->host = Ref<Behaviour>(host);
    task->hostRaw = host;
    task->stack.push_back(routine.Release());
    routines.push_back(task);
    ++host->runtimeState().routines;
    Advance(*task); // runs at once up to the first wait
    return RoutineHandle(task);
}

void Runtime::Impl::StopTask(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    if (Behaviour* host = task.host.get()) --host->runtimeState().routines;
    // A running task has a frame on the call stack, which must not be destroyed under it; Advance
    // does that once resume() has returned.
    if (!task.running) task.DestroyFrames();
}

// Resumes the innermost frame and keeps going through nested starts and ends until a
// frame waits for something or the whole task is over.
void Runtime::Impl::Advance(RoutineTask& task) {
    task.running = true;
    while (!task.finished && !task.stack.empty()) {
        auto h = task.stack.back();
        h.resume();
        if (task.finished) break; // stopped from inside
        auto& p = h.promise();
        if (h.done()) {
            // The promise lives inside the frame, so the error is copied out before destroy() ends
            // both.
            std::exception_ptr error = p.error;
            h.destroy();
            task.stack.pop_back();
            if (error) {
                Debug::LogException(error, task.host.get());
                // An error in a nested routine ends the whole task; it is not rethrown into the
                // parent.
                StopTask(task);
                break;
            }
            continue; // the parent resumes in this same pass
        }
        // A parent that yields a child leaves the stack as parent, child, and the loop resumes the
        // child at once. When the child is done it is popped and the parent goes on.
        if (p.wait.kind == Kind::Nested) {
            void* address = p.wait.nested.address();
            p.wait.nested = {};
            p.wait.kind = Kind::NextFrame; // the parent waits on the stack instead
            if (!address) continue;        // an empty Routine: nothing to wait for
            task.stack.push_back(std::coroutine_handle<Routine::promise_type>::from_address(address));
            continue;
        }
        task.waitFrame = frameCount;
        // Waits for a fixed update count steps. One begun in a FixedUpdate callback of step 5
        // records 5 and is met by that step's own routine pass; one begun inside that pass records
        // 6, so a routine resumes at most once per step.
        task.waitFixedStep = fixedStepCounter + (inFixedStep && fixedBeforeRoutines ? 0 : 1);
        break;
    }
    task.running = false;
    if (task.stack.empty()) StopTask(task);
    if (task.finished) task.DestroyFrames();
}

void Runtime::Impl::RunRoutines(int phase) {
    if (routines.empty()) return;
    const std::size_t count = routines.size(); // routines started during the pass wait for their next turn
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        std::shared_ptr<RoutineTask> task = routines[i];
        if (task->finished || task->running || task->stack.empty()) continue;
        Behaviour* host = task->host.get();
        if (!host) {
            StopTask(*task);
            continue;
        }
        const auto& w = task->stack.back().promise().wait;
        bool ready = false;
        switch (w.kind) {
        case Kind::EndOfFrame:
            ready = phase == 2;
            break;
        case Kind::FixedUpdate:
            ready = phase == 1 && fixedStepCounter >= task->waitFixedStep;
            break;
        default:
            // A wait begun in frame 10 is looked at from frame 11 on, so a routine cannot get
            // through two of these waits in one frame.
            if (phase != 0 || frameCount <= task->waitFrame) break;
            switch (w.kind) {
            case Kind::NextFrame: ready = true; break;
            case Kind::Seconds: ready = time >= w.until; break;
            case Kind::Realtime: ready = realtime >= w.until; break;
            // An empty predicate, operation or handle counts as met, so the routine does not hang
            // on it.
            case Kind::Until: ready = !w.predicate || w.predicate(); break;
            case Kind::While: ready = !w.predicate || !w.predicate(); break;
            case Kind::Operation: ready = !w.operation || w.operation->isDone(); break;
            case Kind::Handle: ready = !w.other.running(); break;
            default: break;
            }
        }
        if (!ready || task->finished) continue;
        Advance(*task);
    }
    if (phase == 0) std::erase_if(routines, [](const std::shared_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

} // namespace engine
