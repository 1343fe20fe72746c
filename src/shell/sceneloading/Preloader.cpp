/*
 * Runs a looping tween while the object is enabled and poses the dots along a cosine wave on each
 * update.
 */
#include "src/shell/sceneloading/Preloader.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Quentavor::Misc {

void Preloader::OnEnable() {
    if (animationTween) animationTween->Stop();
    // The tween's callback looks the indicator up through this reference, so an update after its
    // destruction does nothing.
    engine::Ref<Preloader> self(this);
    animationTween = TweenUI::Value(animationTime, 0)
                         ->Loop()
                         ->OnUpdate([self](float f) {
                             if (Preloader* p = self.get()) p->ApplyCycle(f);
                         })
                         ->Start();
}

void Preloader::OnDisable() {
    if (animationTween) animationTween->Stop();
    animationTween = nullptr;
}

void Preloader::ApplyCycle(float f) {
    const float n = static_cast<float>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Image* dot = dots[i].get();
        if (!dot) continue;
        // With four dots and f = 0, dot 0 gets 1, dots 1 and 3 get 0.5 and dot 2 gets 0.
        const float a = std::cos((static_cast<float>(i) / n + f) * 6.2831855f) * 0.5f + 0.5f;
        engine::Color c = dot->color();
        c.a = minAlpha + a * (maxAplha - minAlpha);
        dot->SetColor(c);
        // The scale runs from 0.5 at the trough to 1.25 at the peak.
        const float s = 0.5f + 0.75f * a;
        dot->transform()->SetLocalScale({s, s, 1});
    }
}

} // namespace Quentavor::Misc
