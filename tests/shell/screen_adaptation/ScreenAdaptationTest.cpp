/*
 * Checks the components that fit the interface to a device: safe-area anchors, docking on wide
 * screens, the SD or HD suffix, font sizes and objects tied to a platform. Tests write made-up
 * screen or memory values first, then create the component and read what it changed. Some
 * components act as soon as they are added or activated, others need a frame, which is why
 * StepFrame appears in some tests and not in others.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/screen/PlatformDependentObjects.h"
#include "src/shell/screen/QualitySetter.h"
#include "src/shell/screen/SafeArea.h"
#include "src/shell/screen/TextAdaptation.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

class ScreenAdaptation : public engine::test::EngineTest {
protected:
    RectTransform* Panel(const char* name) {
        // The cast holds because CreateWith gives the object a RectTransform as its transform.
        return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name)->transform());
    }
};

struct SafeAreaCase {
    int width, height;
    Rect area;
    Vector2 anchorMin, anchorMax;
};

TEST_F(ScreenAdaptation, SafeAreaBecomesTheAnchorsOfEveryPanel) {
    // Anchors are the edges of the area divided by the screen size. For 2400 x 1080 the area
    // starts at x 80 and is 2240 wide, so the anchors run from 80 / 2400 to (80 + 2240) / 2400 =
    // 2320 / 2400.
    const SafeAreaCase cases[] = {
        {1080, 2220, {0, 0, 1080, 2100}, {0, 0}, {1, 2100.0f / 2220}},
        {2400, 1080, {80, 0, 2240, 1080}, {80.0f / 2400, 0}, {2320.0f / 2400, 1}},
        {1280, 720, {0, 0, 1280, 720}, {0, 0}, {1, 1}},
    };
    for (const SafeAreaCase& c : cases) {
        engine::Screen::info().width = c.width;
        engine::Screen::info().height = c.height;
        engine::Screen::info().safeArea = c.area;
        // Objects of earlier passes stay in the scene, so each pass makes its own resizer and
        // panels.
        auto* resizer = GameObject::Create("Resizer")->AddComponent<UISafeAreaResizer>();
        RectTransform* a = Panel("A");
        RectTransform* b = Panel("B");
        resizer->panels = {a, b};
        StepFrame();
        for (RectTransform* p : {a, b}) {
            EXPECT_NEAR(p->anchorMin().x, c.anchorMin.x, 1e-6f) << c.width;
            EXPECT_NEAR(p->anchorMin().y, c.anchorMin.y, 1e-6f) << c.width;
            EXPECT_NEAR(p->anchorMax().x, c.anchorMax.x, 1e-6f) << c.width;
            EXPECT_NEAR(p->anchorMax().y, c.anchorMax.y, 1e-6f) << c.width;
        }
        EXPECT_EQ(resizer->_lastSafeArea, c.area);
    }
}

TEST_F(ScreenAdaptation, SafeAreaIsAppliedAgainOnlyWhenItChanges) {
    engine::Screen::info().width = 1000;
    engine::Screen::info().height = 2000;
    engine::Screen::info().safeArea = {0, 100, 1000, 1800};
    auto* resizer = GameObject::Create("Resizer")->AddComponent<UISafeAreaResizer>();
    RectTransform* panel = Panel("Panel");
    resizer->panels = {panel};
    StepFrame();
    panel->SetAnchorMin({0.3f, 0.3f});  // moved by something else: left alone while the area stays
    StepFrame();
    EXPECT_EQ(panel->anchorMin(), Vector2(0.3f, 0.3f));
    // The top edge is still at 1900 of 2000, or 0.95, as before (100 + 1800). The bottom edge
    // moves from 100 to 0, so the minimum anchor shows that the area was applied again.
    engine::Screen::info().safeArea = {0, 0, 1000, 1900};
    StepFrame();
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
    EXPECT_NEAR(panel->anchorMax().y, 0.95f, 1e-6f);
}

TEST_F(ScreenAdaptation, VeryWideScreensDockTheObjectHigher) {
    struct Case {
        int width, height;
        bool docked;
    };
    // The ratio of width to height decides: 2400 / 1080 is about 2.22 and 2160 / 1000 is 2.16, and
    // both dock. 2160 / 1080 = 2.0 and 2150 / 1000 = 2.15 do not.
    for (Case c : {Case{2400, 1080, true}, Case{2160, 1080, false}, Case{2150, 1000, false}, Case{2160, 1000, true}}) {
        engine::Screen::info().width = c.width;
        engine::Screen::info().height = c.height;
        // Created after the size is set and destroyed at the end of the pass, so no pass meets a
        // main camera left from another screen.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        GameObject* go = GameObject::CreateWith<RectTransform>("Dock");
        auto* rect = static_cast<RectTransform*>(go->transform());
        // A position unlike the docked one in both coordinates, so an untouched object can be told
        // from a docked one, whose x becomes 0.
        rect->SetAnchoredPosition({5, 7});
        go->AddComponent<DockSafeArea>()->upY = -40;
        StepFrame();
        EXPECT_EQ(rect->anchoredPosition(), c.docked ? Vector2(0, -40) : Vector2(5, 7)) << c.width << "x" << c.height;
        GameObject::DestroyImmediate(cam);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(ScreenAdaptation, LowMemoryDevicesGetTheSdSuffix) {
    // 512 still counts as low memory, 513 does not.
    for (auto [memory, suffix] : {std::pair{512, "SD"}, std::pair{513, "HD"}, std::pair{256, "SD"}}) {
        // The suffix is static, so it is set back before each pass; otherwise an SD from one
        // device would carry over to the next.
        QualitySetter::quality = "HD";
        engine::SystemInfo::info().systemMemorySize = memory;
        GameObject::Create("Quality")->AddComponent<QualitySetter>();
        EXPECT_EQ(QualitySetter::quality, suffix) << memory;
    }
    // Left as HD for tests that run later in the same process.
    QualitySetter::quality = "HD";
}

TEST_F(ScreenAdaptation, ScaleTextFontResetFillsTheScriptTable) {
    struct Case {
        int size;
        int ko, he, ar, ja;
    };
    // The results match factors of 1.35, 1.5, 1.5 and 1.25 with the fraction dropped: 70 gives
    // 94.5, stored as 94, and 87.5, stored as 87. Anything above 300 is cut to 300, so from 250
    // all four end there.
    for (Case c : {Case{70, 94, 105, 105, 87}, Case{250, 300, 300, 300, 300}, Case{200, 270, 300, 300, 250}}) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Label");
        auto* text = go->AddComponent<engine::Text>();
        text->SetFontSize(c.size);
        text->SetLineSpacing(1.2f);
        auto* scale = go->AddComponent<ScaleTextFont>();
        scale->Reset();
        // ASSERT rather than EXPECT, because the loop below indexes four entries and would read
        // past a shorter list.
        ASSERT_EQ(scale->languagesForScale.size(), 4u);
        const std::pair<const char*, int> expected[] = {{"ko", c.ko}, {"he", c.he}, {"ar", c.ar}, {"ja", c.ja}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(scale->languagesForScale[i].languageCode, expected[i].first);
            EXPECT_EQ(scale->languagesForScale[i].fontScale, expected[i].second) << c.size << expected[i].first;
            // Line spacing is taken over from the label unscaled.
            EXPECT_FLOAT_EQ(scale->languagesForScale[i].lineSpacing, 1.2f);
        }
    }
    EXPECT_EQ(ScaleTextFont::FixFontSize(301), 300);
    EXPECT_EQ(ScaleTextFont::FixFontSize(299), 299);
}

TEST_F(ScreenAdaptation, OnlyLabelsLongerThanTwentyCharactersShrink) {
    // The limit is inclusive: 20 characters keep size 70, and the 21st brings it down to 38.
    for (auto [label, size] : {std::pair{std::string(20, 'a'), 70}, std::pair{std::string(21, 'a'), 38},
                               // 20 letters of two bytes each: still 20 characters
                               std::pair{std::string("ДДДДДДДДДДДДДДДДДДДД"), 70}}) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Label");
        auto* text = go->AddComponent<engine::Text>();
        text->SetFontSize(70);
        text->SetText(label);
        // The reference is set after the component is added but before the frame in which the
        // resizing happens.
        go->AddComponent<ResizeText>()->text = text;
        StepFrame();
        EXPECT_EQ(text->fontSize(), size) << label;
    }
}

TEST_F(ScreenAdaptation, StoreTextFallsBackToItsTermWithoutATranslation) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Question");
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<SwitchTextAppStore>();
    // Read without a step, so the text is already set when the component has been added. The
    // default platform of the test gets the Google Play term.
    EXPECT_EQ(text->text(), "rate_question_like_rate_app_googleplay");
}

struct PlatformCase {
    engine::RuntimePlatform platform;
    bool iosShown, androidShown;
};

TEST(PlatformDependentObjectsTest, ShowsOnlyTheFirstEntryOfThePlatform) {
    // macOS is treated like iOS and Linux like Android, so desktop runs show one of the two sets
    // as well.
    const PlatformCase cases[] = {
        {engine::RuntimePlatform::Android, false, true},
        {engine::RuntimePlatform::IPhonePlayer, true, false},
        {engine::RuntimePlatform::OSXPlayer, true, false},
        {engine::RuntimePlatform::LinuxPlayer, false, true},
    };
    for (const PlatformCase& c : cases) {
        engine::RuntimeOptions options;
        options.application.platform = c.platform;
        // The platform is fixed when a runtime starts, so each case needs a runtime of its own.
        engine::test::HeadlessRuntime engine(options);
        engine.CreateScene("Test");
        GameObject* ios = GameObject::Create("Ios");
        GameObject* android = GameObject::Create("Android");
        GameObject* androidLater = GameObject::Create("AndroidLater");
        GameObject* host = GameObject::Create("Host");
        // Activating the host makes the component choose, so the host stays off until the list is
        // filled.
        host->SetActive(false);
        auto* objects = host->AddComponent<PlatformDependentObjects>();
        objects->targetPlatforms = {TargetPlatform{BuildPlatform::Ios, {ios}},
                                    TargetPlatform{BuildPlatform::Android, {android}},
                                    TargetPlatform{BuildPlatform::Android, {androidLater}}};
        host->SetActive(true);
        EXPECT_EQ(ios->activeSelf(), c.iosShown);
        EXPECT_EQ(android->activeSelf(), c.androidShown);
        // Hidden on Android and Linux too: a second entry for the same platform is not used, so
        // all objects of a platform belong in one entry.
        EXPECT_FALSE(androidLater->activeSelf());
    }
}

TEST_F(ScreenAdaptation, WithoutAnEntryForThePlatformNothingIsShown) {
    GameObject* ios = GameObject::Create("Ios");
    GameObject* host = GameObject::Create("Host");
    host->SetActive(false);
    host->AddComponent<PlatformDependentObjects>()->targetPlatforms = {TargetPlatform{BuildPlatform::Ios, {ios}}};
    host->SetActive(true);
    // The object was created active, so being listed for another platform is enough to hide it.
    EXPECT_FALSE(ios->activeSelf());
}

} // namespace
