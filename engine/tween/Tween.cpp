/*
 * Implements the handle operations that need the full core types. Each call locks the weak pointer
 * first and does nothing, or returns zero, when the tween is gone. Sequence calls go through
 * sequence(), which yields the typed core the items are added to.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Debug.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

template <class Self>
void TweenHandle<Self>::Complete() {
    auto t = core_.lock();
    // A child's time is driven by its sequence, so it cannot be finished alone.
    if (!t || t->killed || t->parent) return;
    t->CompleteNow();
    // Depends on `complete`, so a tween that CompleteNow did not finish is not killed here.
    if (t->complete && t->autoKill) t->killed = true;
}

template <class Self>
void TweenHandle<Self>::Kill() {
    auto t = core_.lock();
    if (!t || t->parent) return;
    t->killed = true;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    auto t = core_.lock();
    if (!t || !t->active()) return 0;
    if (!includeLoops) return t->duration;
    return t->infinite() ? -1.0f : static_cast<float>(t->FullDuration());
}

template <class Self>
float TweenHandle<Self>::Elapsed() const {
    auto t = core_.lock();
    return t && t->active() ? static_cast<float>(t->elapsed) : 0.0f;
}

// The member templates above are defined only in this source file, so both handle types must be
// instantiated here for other files to link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

std::shared_ptr<tween::detail::SequenceCore> Sequence::sequence() const {
    auto t = core_.lock();
    if (!t || t->killed) return nullptr;
    // The cast is unchecked: a Sequence handle must only ever be built on a SequenceCore.
    return std::static_pointer_cast<tween::detail::SequenceCore>(t);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto s = sequence()) s->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto s = sequence()) s->Join(tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = sequence()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return AppendCallbackBound(std::move(fn), nullptr); }

Sequence& Sequence::AppendCallbackBound(std::function<void()> fn, const Object* owner) {
    if (auto s = sequence()) {
        tween::detail::Callback callback;
        callback.Set(std::move(fn), owner);
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

} // namespace engine
