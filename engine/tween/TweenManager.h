#pragma once
// Holds every free tween (sequences hold their own children) and advances them once per
// frame in the tween phase. One per runtime (a new runtime starts with none); the tween system
// drives it from the frame loop, tests may drive it directly.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween {

class TweenManager {
public:
    // The current runtime's.
    static TweenManager& Instance();

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Advances every tween that was there when the pass began; tweens created by callbacks
    // during the pass start from the next one. `deltaTime` is scaled, `unscaledDeltaTime` real.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kill without completing: the tweens neither complete nor call back. Each returns how
    // many free tweens (sequences included) it killed.
    int KillAll();
    int KillTarget(const Object* target);
    int KillId(const TweenId& id);

    // Free tweens alive (not killed), paused and completed-but-kept ones included.
    std::size_t ActiveCount() const;
    bool updating() const { return updating_; }

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool updating_ = false;
};

} // namespace engine::tween
