#pragma once
// A sequence (internal): tweens and callbacks placed on one timeline, played as one tween.
// Its ease (Linear unless set) re-times the whole timeline; its loops replay it (Restart
// rewinds every child to its start values; Yoyo plays it backwards, children's values only).
// Children start (capture their start values, OnStart) when the timeline reaches their slot.

#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;

    // Each returns false (and changes nothing) for a tween that cannot be placed: already
    // started, killed, in another sequence, or this sequence itself; or when this sequence
    // has started. Endless children play once.
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween); // at the start of the last placed item
    bool AppendInterval(float seconds);
    bool AppendCallback(Callback callback);

    bool Alive() const override { return OwnersAlive() && !CallbackOwnerGone(); }
    void Goto(double e, bool forward) override;
    void ApplyStart() override;
    void RewindForCycle() override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween; // empty for a callback
        Callback callback;
        bool fired = false;
    };

    bool CanPlace(const std::shared_ptr<TweenCore>& tween) const;
    void Place(double at, const std::shared_ptr<TweenCore>& tween);
    // Eased timeline time of played time e within cycle `cycle`.
    double TimelineTime(long long cycle, double e) const;
    void RenderCycle(long long cycle, double from, double to, bool forward);
    void BeginCycle(long long cycle);
    // A placed callback's owner was destroyed: the sequence dies like any tween would.
    bool CallbackOwnerGone() const;

    std::vector<Item> items_;
    double length_ = 0; // one cycle of the timeline
    double lastAt_ = 0;
    long long cycle_ = 0;
    bool ownedCallbacks_ = false;
};

} // namespace engine::tween::detail
