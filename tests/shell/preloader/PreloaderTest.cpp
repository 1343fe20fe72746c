/*
 * Checks a row of loading dots that grow and brighten in a wave, one cycle per second. Make builds
 * a preloader with a chosen number of dots, and activating its host starts the tween. Tests then
 * either step time or call ApplyCycle with a phase from 0 to 1, and read scale and alpha back from
 * the dots.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/sceneloading/Preloader.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using Quentavor::Misc::Preloader;

class PreloaderTest : public engine::test::EngineTest {
protected:

    Preloader* Make(int dots, float minAlpha = 0.2f, float maxAlpha = 0.8f) {
        GameObject* host = GameObject::CreateWith<engine::RectTransform>("Preloader");
        // Kept inactive while it is filled, because activation starts the animation and that needs
        // the dots and alpha limits in place.
        host->SetActive(false);
        auto* preloader = host->AddComponent<Preloader>();
        preloader->minAlpha = minAlpha;
        preloader->maxAplha = maxAlpha;
        for (int i = 0; i < dots; ++i) {
            auto* dot = GameObject::CreateWith<engine::RectTransform>("Dot", host->transform())->AddComponent<engine::Image>();
            dot->SetColor({0.1f, 0.2f, 0.3f, 1});
            preloader->dots.emplace_back(dot);
        }
        host->SetActive(true);
        return preloader;
    }
    static float Scale(Preloader* p, int i) { return p->dots[static_cast<size_t>(i)]->transform()->localScale().x; }
    static float Alpha(Preloader* p, int i) { return p->dots[static_cast<size_t>(i)]->color().a; }
};

TEST_F(PreloaderTest, FourDotsAtTheStartOfTheCycle) {
    Preloader* p = Make(4);
    struct Expect {
        float scale, alpha;
    };
    // Dot 0 is at the peak and dot 2, half a cycle away, at the bottom. Dots 1 and 3 lie midway:
    // (1.25 + 0.5) / 2 = 0.875 and (0.8 + 0.2) / 2 = 0.5.
    const Expect expected[] = {{1.25f, 0.8f}, {0.875f, 0.5f}, {0.5f, 0.2f}, {0.875f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Scale(p, i), expected[i].scale, 1e-5f) << i;
        EXPECT_NEAR(Alpha(p, i), expected[i].alpha, 1e-5f) << i;
        EXPECT_EQ(p->dots[static_cast<size_t>(i)]->transform()->localScale().z, 1.0f);
        EXPECT_FLOAT_EQ(p->dots[static_cast<size_t>(i)]->color().r, 0.1f) << "colour stays";
    }
}

TEST_F(PreloaderTest, ThePeakRunsFromTheLastDotBackTowardsTheFirst) {
    Preloader* p = Make(4);
    p->ApplyCycle(0.25f);  // f = 1 - 3/4: dot 3 peaks
    EXPECT_NEAR(Scale(p, 3), 1.25f, 1e-5f);
    EXPECT_NEAR(Scale(p, 1), 0.5f, 1e-5f);
    p->ApplyCycle(0.5f);  // dot 2
    EXPECT_NEAR(Scale(p, 2), 1.25f, 1e-5f);
}

TEST_F(PreloaderTest, TheCycleLoopsWithTheAnimationTime) {
    Preloader* p = Make(4);
    StepSeconds(0.5f, 0.05f);
    // Scale falls 0.75 in half a second, on average 0.075 per 0.05 s step, so 0.08 allows for one
    // step of lag.
    EXPECT_NEAR(Scale(p, 2), 1.25f, 0.08f) << "half way: dot 2 near its peak";
    StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(Scale(p, 0), 1.25f, 0.08f) << "a full cycle later dot 0 peaks again";
    EXPECT_FALSE(p->animationTween->stop);
}

TEST_F(PreloaderTest, ReEnablingStopsTheOldTweenAndRestartsAtZero) {
    Preloader* p = Make(4);
    StepSeconds(0.3f, 0.05f);
    // Held here because disabling clears the field, and the old tween's flag must still be
    // readable.
    auto old = p->animationTween;
    p->gameObject()->SetActive(false);
    EXPECT_TRUE(old->stop);
    EXPECT_EQ(p->animationTween, nullptr);
    p->gameObject()->SetActive(true);
    EXPECT_NE(p->animationTween, old);
    // Without a restart the wave would resume about 0.3 into the cycle and dot 0 would be off its
    // peak.
    EXPECT_NEAR(Scale(p, 0), 1.25f, 1e-5f);
}

TEST_F(PreloaderTest, AnEmptyDotArrayAnimatesNothing) {
    Preloader* p = Make(0);
    StepSeconds(0.5f);
    // The tween keeps running although it has no dot to move.
    EXPECT_FALSE(p->animationTween->stop);
}

} // namespace
