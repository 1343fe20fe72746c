/*
 * Checks the small helpers around the shapes game: layout that follows the screen, objects shown
 * per platform, colour and system texts, language codes and the contact mail. The layout and
 * platform tests need engine objects and use the fixture, while the text conversions are plain
 * function calls. The mail test replaces the device services with fakes, so the links it opens are
 * recorded for inspection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/DevicePlatform.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/helpers/LayoutFitters.h"
#include "src/shapes/helpers/Mail.h"
#include "src/shapes/helpers/Misc.h"
#include "src/shapes/helpers/PlatformDependencies.h"
#include "src/shapes/settings/Config.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes;
using Game::Shapes::Common::MailMessage;
using ShapesMisc = Game::Shapes::Common::Misc;

class HelpersTest : public engine::test::EngineTest {
protected:
    engine::RectTransform* MakeRect(const char* name) {
        // The object is created with a RectTransform as its transform, which is what makes this
        // static cast valid.
        return static_cast<engine::RectTransform*>(engine::GameObject::CreateWith<engine::RectTransform>(name)->transform());
    }
};

TEST_F(HelpersTest, WideScreenMovesAndSizesTheButtonNarrowerLeavesIt) {
    struct Case {
        float width, height;
        bool moved;
    };
    // The ratios are about 2.167, 2.0 and 2.15. The button moves for the first and last, so the
    // limit lies above 2.0 and no higher than 2.15.
    for (const Case c : {Case{2340, 1080, true}, Case{2160, 1080, false}, Case{2322, 1080, true}}) {
        engine::RectTransform* rect = MakeRect("Button");
        // Odd start values, different from the target ones, make an untouched button recognisable.
        rect->SetAnchoredPosition({1, 2});
        rect->SetSizeDelta({10, 20});
        auto* position = rect->gameObject()->AddComponent<ButtonPosition>();
        position->Apply(c.width / c.height);
        if (c.moved) {
            EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(215, -150)) << c.width;
            EXPECT_EQ(rect->sizeDelta(), engine::Vector2(183, 188)) << c.width;
        } else {
            EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(1, 2)) << c.width;
            EXPECT_EQ(rect->sizeDelta(), engine::Vector2(10, 20)) << c.width;
        }
    }
}

TEST_F(HelpersTest, SafeAreaBecomesThePanelsAnchorsWheneverItChanges) {
    engine::Screen::info().width = 1000;
    engine::Screen::info().height = 500;
    engine::Screen::info().safeArea = {0, 0, 1000, 500};
    engine::RectTransform* a = MakeRect("A");
    engine::RectTransform* b = MakeRect("B");
    auto* fitter = engine::GameObject::Create("Fitter")->AddComponent<UISafeAreaResizer>();
    // One panel is checked for its minimum and the other for its maximum, so both must have been
    // updated.
    fitter->panels = {engine::Ref<engine::RectTransform>(a), engine::Ref<engine::RectTransform>(b)};
    StepFrame();
    EXPECT_EQ(a->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(b->anchorMax(), engine::Vector2(1, 1));

    engine::Screen::info().safeArea = {100, 50, 800, 400};
    StepFrame();
    // Anchors are fractions of the screen: 100 / 1000 and 50 / 500 are both 0.1. The far corner is
    // (100 + 800) / 1000 and (50 + 400) / 500, both 0.9.
    EXPECT_EQ(a->anchorMin(), engine::Vector2(0.1f, 0.1f));
    EXPECT_EQ(b->anchorMax(), engine::Vector2(0.9f, 0.9f));
    // An unchanged safe area leaves anchors set by others alone.
    a->SetAnchorMin({0.3f, 0.3f});
    // The safe area is the same as in the frame before. Writing the anchors every frame would wipe
    // out the 0.3.
    StepFrame();
    EXPECT_EQ(a->anchorMin(), engine::Vector2(0.3f, 0.3f));
}

TEST_F(HelpersTest, PlatformObjectsShowOnlyForTheirPlatform) {
    auto* android = engine::GameObject::Create("AndroidOnly");
    auto* ios = engine::GameObject::Create("IosOnly");
    auto* holder = engine::GameObject::Create("Platforms");
    // Kept inactive so that the direct calls below decide which platform is shown.
    holder->SetActive(false);
    auto* deps = holder->AddComponent<Common::PlatformDependencies>();
    deps->platforms = {{Common::PlatformType::Android, {engine::Ref<engine::GameObject>(android)}},
                       {Common::PlatformType::Ios, {engine::Ref<engine::GameObject>(ios)}}};
    deps->SelectPlatform(Common::PlatformType::Ios);
    EXPECT_FALSE(android->activeSelf());
    EXPECT_TRUE(ios->activeSelf());

    // With its entry gone Android has nothing to show, yet selecting it must still hide the
    // objects of the other platform.
    deps->platforms.erase(deps->platforms.begin());
    deps->SelectPlatform(Common::PlatformType::Android);
    EXPECT_FALSE(ios->activeSelf());
    EXPECT_EQ(Common::PlatformDependencies::GetPlatformType(), Common::PlatformType::Android); // Linux
}

TEST(ShapesMisc, ColoursGoToHexAndBack) {
    // The alpha of 17 is not part of the text, so converting back gives an opaque 255. The green
    // 128 is 80 in hexadecimal.
    EXPECT_EQ(ShapesMisc::ColorToHex(engine::Color32{255, 128, 0, 17}), "FF8000");
    const engine::Color32 c = ShapesMisc::HexToColor("FF8000");
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(ShapesMisc::HexToColor("0a0B0c").g, 11);
    // Both a short text and one with characters that aren't hexadecimal digits throw instead of
    // giving a partial colour.
    EXPECT_THROW(ShapesMisc::HexToColor("FF80"), std::invalid_argument);
    EXPECT_THROW(ShapesMisc::HexToColor("FF80ZZ"), std::invalid_argument);
}

TEST(ShapesMisc, OperatingSystemTextIsCutBeforeItsSlash) {
    // The cut also drops the character before the slash, here the space. When that would leave
    // nothing, the text comes back whole: "a/x" stays as it is, while "ab/x" becomes "a".
    EXPECT_EQ(ShapesMisc::OperationSystemInfo("Android OS 13 / API-33"), "Android OS 13");
    EXPECT_EQ(ShapesMisc::OperationSystemInfo("Linux"), "Linux");
    EXPECT_EQ(ShapesMisc::OperationSystemInfo("/x"), "/x");
    EXPECT_EQ(ShapesMisc::OperationSystemInfo("a/x"), "a/x");
    EXPECT_EQ(ShapesMisc::OperationSystemInfo("ab/x"), "a");
}

TEST(ShapesMisc, DeviceLanguagesGiveTheGamesCodes) {
    EXPECT_EQ(ShapesMisc::LanguageCode(engine::SystemLanguage::English), "en");
    EXPECT_EQ(ShapesMisc::LanguageCode(engine::SystemLanguage::Chinese), "ch");
    // The two specific Chinese values don't map to "ch"; they get the English default, like any
    // language in Other.
    EXPECT_EQ(ShapesMisc::LanguageCode(engine::SystemLanguage::ChineseSimplified), "en");
    EXPECT_EQ(ShapesMisc::LanguageCode(engine::SystemLanguage::ChineseTraditional), "en");
    EXPECT_EQ(ShapesMisc::LanguageCode(engine::SystemLanguage::Other), "en");
}

TEST(MailMessage, SubjectAndBodyArePercentEncoded) {
    MailMessage message;
    message.SetEmail("help@example.org");
    message.SetSubject("Shapes & more");
    message.SetBody("Версия: 1.0\n");
    // Subject and body are encoded byte by byte in UTF-8, so a Cyrillic letter becomes two groups.
    // An unencoded "&" would start a new query field. The address is left as it is.
    EXPECT_EQ(message.GetMailRequest(),
              "mailto:help@example.org?subject=Shapes%20%26%20more&body=%D0%92%D0%B5%D1%80%D1%81%D0%B8%D1%8F%3A%201.0%0A");
    EXPECT_EQ(message.ToString(), message.GetMailRequest());
}

TEST_F(HelpersTest, ContactMailGoesToTheSettingsAddressOrTheBuiltInOne) {
    auto fakes = engine::DevicePlatform::InstallFakes();
    Game::Shapes::Engine::Common::IoC::Init();
    // No Config is registered yet, so this call has to use the built-in address; the second call
    // finds the one added below.
    Common::Mail::OpenContactUs();
    auto config = std::make_shared<Settings::Config>();
    config->SupportMail = "parents@example.org";
    Game::Shapes::Engine::Common::IoC::AddInstance(config);
    Common::Mail::OpenContactUs();
    ASSERT_EQ(fakes.links->opened().size(), 2u);
    // rfind with position 0 matches at the start only, so a result of 0 means that the link begins
    // with this text.
    EXPECT_EQ(fakes.links->opened()[0].rfind(std::string("mailto:") + Common::Mail::DefaultSupportMail + "?subject=", 0),
              0u);
    EXPECT_EQ(fakes.links->opened()[1].rfind("mailto:parents@example.org?subject=translate_of_name&body=", 0), 0u);
}

} // namespace
