/*
 * Switches components on and off and runs their coroutines and delayed method calls.
 * InvokeRepeating appends entries to a list in the runtime, and RunInvokes calls those that are
 * due, then sweeps out the cancelled ones. Each behaviour also counts its pending entries, and
 * that count must stay in step with the list.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the checks below, so the choice is kept even when the object is inactive and
    // no enable or disable step runs.
    enabled_ = value;
    GameObject* go = gameObject();
    if (!go || !alive() || runtimeState().destroying) return;
    Runtime::Impl& rt = Rt();
    if (!go->activeInHierarchy() || !rt.CanWake(go)) return;
    if (value) {
        rt.AwakeAndEnable(this);
    } else {
        rt.Disable(this);
    }
}

bool Behaviour::isActiveAndEnabled() const { return runtimeState().enabledLive; }

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Rt().StartRoutine(this, std::move(routine)); }

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    auto task = handle.task().lock();
    // A handle to a finished routine, or to one hosted by another behaviour, is ignored.
    if (!task || task->finished || task->host.get() != this) return;
    Rt().StopTask(*task);
}

void Behaviour::StopAllCoroutines() { Rt().EndRoutinesOf(this); }

// The negative rate marks a single call; RunInvokes repeats only entries with a rate of zero or
// more.
void Behaviour::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Behaviour::InvokeRepeating(std::string_view method, float first, float rate) {
    if (!alive() || runtimeState().destroying) return;
    const MethodTable* table = methodTable();
    const MethodEntry* entry = table ? table->Find(method) : nullptr;
    if (!entry || entry->kind != ArgKind::None) {
        Debug::LogWarning(Format("Invoke: '{0}' has no method '{1}' without arguments", typeName(), method), this);
        return;
    }
    Runtime::Impl& rt = Rt();
    detail::InvokeEntry e;
    e.target = Ref<Behaviour>(this);
    e.raw = this;
    e.method = std::string(method);
    e.entry = entry;
    e.due = rt.time + std::max(0.0f, first);
    e.rate = rate;
    // Rising number that keeps calls due at the same time in the order they were requested.
    e.seq = ++rt.invokeSeq;
    rt.invokes.push_back(std::move(e));
    ++runtimeState().invokes;
}

void Behaviour::CancelInvoke() { Rt().CancelInvokesOf(this, nullptr); }

void Behaviour::CancelInvoke(std::string_view method) {
    const std::string m(method);
    Rt().CancelInvokesOf(this, &m);
}

bool Behaviour::IsInvoking() const { return runtimeState().invokes > 0; }

bool Behaviour::IsInvoking(std::string_view method) const {
    // The count settles the common case without walking the whole list.
    if (runtimeState().invokes == 0) return false;
    for (const auto& e : Rt().invokes)
        if (!e.cancelled && e.target.get() == this && e.method == method) return true;
    return false;
}

void Runtime::Impl::RunInvokes() {
    if (invokes.empty()) return;
    std::vector<std::size_t>& due = dueInvokes;
    due.clear();
    // Collected before any method runs, so an entry added by a called method waits for the next
    // pass, even with no delay.
    for (std::size_t i = 0; i < invokes.size(); ++i)
        if (!invokes[i].cancelled && invokes[i].due <= time) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const auto &x = invokes[a], &y = invokes[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Entries appended while calling do not move the ones being called: index, not reference.
    for (std::size_t idx : due) {
        // A method called earlier in this pass may have cancelled this entry.
        if (invokes[idx].cancelled) continue;
        Behaviour* target = invokes[idx].target.get();
        if (!target) {
            invokes[idx].cancelled = true;
            continue;
        }
        const MethodEntry* entry = invokes[idx].entry;
        if (invokes[idx].rate >= 0) {
            // At most once per frame, however far behind.
            invokes[idx].due += std::max(invokes[idx].rate, 1e-6);
        } else {
            invokes[idx].cancelled = true;
            // Lowered before the call, so the method no longer sees its own entry as pending and
            // may schedule itself again.
            --target->runtimeState().invokes;
        }
        Guard(target, [&] { entry->call(*target, MethodArg()); });
    }
    // Erasing any earlier would shift the indices held in due.
    std::erase_if(invokes, [](const detail::InvokeEntry& e) { return e.cancelled; });
}

} // namespace engine
