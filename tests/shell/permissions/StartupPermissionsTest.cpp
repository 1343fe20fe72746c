/*
 * Follows the startup scene that asks for camera and microphone access until it hands over to the
 * Entry scene. The fixture registers the scenes and queues the load; the next frame builds the
 * resolver from the fixture's camera and mic descriptions. Scripted fakes then supply replies, a
 * rationale flag and dialogs, while the tests step time, because how long a refusal took decides
 * which dialog appears. Descriptions, scripts and any platform swap must therefore be in place
 * before the first step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DevicePlatform.h"
#include "src/shell/permissions/AndroidPermissionsResolver.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using engine::PermissionState;
using Reply = engine::ScriptedRuntimePermissions::Reply;
using Description = AndroidPermissionsResolver::PermissionDescription;

constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kMic = "android.permission.RECORD_AUDIO";

// Gives the denied and the ask dialog different texts, so a title alone tells which of the two was
// shown.
Description Camera() {
    Description d;
    d.request = true;
    d.permissionID = kCamera;
    d.titleTerm = "denied_title";
    d.messageTerm = "denied_message";
    d.yesTextTerm = "denied_yes";
    d.askTitleTerm = "ask_title";
    d.askMessageTerm = "ask_message";
    d.askYesTextTerm = "ask_yes";
    return d;
}

class StartupPermissions : public engine::test::EngineTest {
protected:
    // Sets up a fresh platform and queues the load. The other scenes are registered without
    // content, which is enough to see that the resolver moved on.
    StartupPermissions() {
        fakes = engine::DevicePlatform::InstallFakes();
        for (const char* name : {"Splash", "Permissions", "Entry", "Menu"})
            engine::SceneManager::RegisterScene(name, [this, name](engine::Scene) {
                if (std::string(name) == "Permissions") {
                    auto* go = engine::GameObject::Create("Resolver");
                    go->SetActive(false);
                    auto* r = go->AddComponent<AndroidPermissionsResolver>();
                    // Read when the scene is built, not when the lambda is registered, which is
                    // why tests can still fill camera and mic after the constructor has run.
                    r->cameraPermission = camera;
                    r->microphonePermission = mic;
                    go->SetActive(true);
                }
            });
        engine::SceneManager::LoadScene("Permissions");
        // The load itself runs in the next frame.
    }

    std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    // Frames until the next scene or `seconds` ran out.
    bool AdvancedWithin(float seconds) {
        // Steps at least one frame for a positive limit and returns as soon as Entry is active.
        // Time adds up over calls: a failed wait of 0.9 s followed by one of 0.3 s covers about
        // 1.2 s.
        for (float t = 0; t < seconds; t += engine::test::HeadlessRuntime::kFrame) {
            StepFrame();
            if (Active() == "Entry") return true;
        }
        return false;
    }
    std::vector<std::string> DialogTitles() {
        std::vector<std::string> titles;
        for (const auto& d : fakes.dialogs->shown()) titles.push_back(d.title);
        return titles;
    }

    engine::DevicePlatformFakes fakes;
    Description camera;
    Description mic;
};

TEST_F(StartupPermissions, NothingRequestedGoesOnAtOnce) {
    EXPECT_TRUE(AdvancedWithin(0.1f));
    EXPECT_TRUE(fakes.permissions->requests.empty());
}

TEST_F(StartupPermissions, AlreadyGrantedIsNotRequested) {
    camera = Camera();
    fakes.permissions->states[kCamera] = PermissionState::Granted;
    EXPECT_TRUE(AdvancedWithin(0.1f));
    EXPECT_TRUE(fakes.permissions->requests.empty());
}

TEST_F(StartupPermissions, GrantedWithoutADialogMovesOnAfterTheOneSecondWait) {
    camera = Camera();
    // This reply settles the request without a call to Respond, unlike the plain replies in the
    // tests below.
    fakes.permissions->script[kCamera] = {Reply{PermissionState::Granted, false, true}};
    // Bounds the wait from both sides: still here after 0.9 s, gone by about 1.2 s.
    EXPECT_FALSE(AdvancedWithin(0.9f));
    EXPECT_TRUE(AdvancedWithin(0.3f));
    EXPECT_EQ(fakes.permissions->requests, std::vector<std::string>{kCamera});
    EXPECT_TRUE(DialogTitles().empty());
}

TEST_F(StartupPermissions, SlowRefusalWithRationaleExplainsAndAsksAgain) {
    camera = Camera();
    fakes.permissions->script[kCamera] = {Reply{PermissionState::Denied}, Reply{PermissionState::Granted}};
    fakes.permissions->rationale[kCamera] = true;
    // Lets the system dialog stand for 2 s before the refusal. With the rationale flag set this
    // leads to the explanation, while an answer after 0.5 s leads to the denied dialog, as the
    // cases further down show.
    StepSeconds(2.0f);
    ASSERT_TRUE(fakes.permissions->Respond());
    StepSeconds(0.5f);
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"ask_title"});
    StepSeconds(1.5f);
    // A further 1.5 s pass without a second request, so time alone does not move the flow past an
    // open explanation.
    EXPECT_EQ(fakes.permissions->requests.size(), 1u);  // the explanation holds the focus
    // The press comes from another thread, so its effect is looked for only after further frames.
    ASSERT_TRUE(fakes.dialogs->PressPositiveFromAnotherThread());
    StepFrames(2);
    ASSERT_EQ(fakes.permissions->requests.size(), 2u);  // asked again without the settings screen
    StepSeconds(1.0f);
    ASSERT_TRUE(fakes.permissions->Respond());
    EXPECT_TRUE(AdvancedWithin(0.5f));
    EXPECT_EQ(fakes.dialogs->settingsOpened(), 0);
}

struct DeniedCase {
    const char* name;
    float answerAfter;   // seconds before the user answers the system dialog; < 0: no dialog at all
    bool rationale;
    bool pressYes;       // the denied dialog's positive button, pressed from another thread
};

class DeniedDialog : public StartupPermissions, public ::testing::WithParamInterface<DeniedCase> {};

// Whether the button is pressed or the dialog cancelled, the camera is asked for a second time,
// and that scripted grant leads to Entry. The two choices differ in whether the settings screen
// opens.
TEST_P(DeniedDialog, LeadsToTheDeniedDialogAndOnlyItsButtonOpensSettings) {
    const DeniedCase c = GetParam();
    camera = Camera();
    // A negative delay stands for a system that refuses by itself, so the reply is Blocked and
    // Respond is never called.
    Reply refusal{c.answerAfter < 0 ? PermissionState::Blocked : PermissionState::Denied};
    fakes.permissions->script[kCamera] = {refusal, Reply{PermissionState::Granted, false, true}};
    fakes.permissions->rationale[kCamera] = c.rationale;
    if (c.answerAfter >= 0) {
        StepSeconds(c.answerAfter);
        ASSERT_TRUE(fakes.permissions->Respond());
    }
    // Covers the one-second wait that follows a request, with a little to spare.
    StepSeconds(1.2f);
    ASSERT_EQ(DialogTitles(), std::vector<std::string>{"denied_title"}) << c.name;
    // Taken by value, so the checks do not depend on the dialog list staying unchanged.
    const auto shown = fakes.dialogs->shown().back();
    EXPECT_EQ(shown.message, "denied_message");  // untranslated terms show as themselves
    EXPECT_EQ(shown.positiveText, "denied_yes");
    EXPECT_TRUE(shown.cancelable);
    if (c.pressYes) EXPECT_TRUE(fakes.dialogs->PressPositiveFromAnotherThread());
    else EXPECT_TRUE(fakes.dialogs->Cancel());
    StepSeconds(1.2f);
    EXPECT_EQ(fakes.dialogs->settingsOpened(), c.pressYes ? 1 : 0) << c.name;
    EXPECT_TRUE(AdvancedWithin(3.0f)) << c.name;
    // The refused request and the granted one; more would mean that the flow asked again without
    // need.
    EXPECT_EQ(fakes.permissions->requests.size(), 2u) << c.name;
}

// The first case shows that a quick refusal overrides the rationale flag, and the next two that a
// slow refusal without it ends in the same dialog. The names contain spaces and commas, which
// gtest does not accept, so tests are named by index.
INSTANTIATE_TEST_SUITE_P(Answers, DeniedDialog,
                         ::testing::Values(DeniedCase{"quick refusal despite rationale", 0.5f, true, true},
                                           DeniedCase{"slow refusal, no rationale", 2.0f, false, true},
                                           DeniedCase{"slow refusal, dialog cancelled", 2.0f, false, false},
                                           DeniedCase{"refused for good, no system dialog", -1, true, true},
                                           DeniedCase{"refused for good, cancelled", -1, false, false}),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

TEST_F(StartupPermissions, FailingRationaleCheckIsLoggedAndCountsAsYes) {
    camera = Camera();
    fakes.permissions->script[kCamera] = {Reply{PermissionState::Denied}, Reply{PermissionState::Granted, false, true}};
    // The check throws and the flag itself is never set, so the ask dialog below can only come
    // from treating the failure as a yes.
    fakes.permissions->rationaleThrows = true;
    // Created before the first step so that it is listening when the failure is logged.
    engine::test::LogRecorder log;
    StepSeconds(2.0f);
    fakes.permissions->Respond();
    StepSeconds(0.5f);
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"ask_title"});
    EXPECT_TRUE(log.Contains("rationale check failed"));
    // Cancelling the explanation does not end the flow: the camera is asked for again, and the
    // second scripted reply grants it.
    fakes.dialogs->Cancel();
    EXPECT_TRUE(AdvancedWithin(4.0f));
}

TEST_F(StartupPermissions, PermissionsSettleInOrderAndWaitForFocus) {
    camera = Camera();
    mic = Camera();
    mic.permissionID = kMic;
    fakes.permissions->autoRespond = true;
    fakes.permissions->script[kCamera] = {Reply{PermissionState::Granted}};
    fakes.permissions->script[kMic] = {Reply{PermissionState::Granted}};
    // Taken away before the first frame, so the scene loads unfocused. Three seconds then pass
    // without a request, although autoRespond would have answered one at once.
    engine.runtime().SetApplicationFocused(false);
    StepSeconds(3.0f);
    EXPECT_EQ(Active(), "Permissions");
    EXPECT_TRUE(fakes.permissions->requests.empty());
    engine.runtime().SetApplicationFocused(true);
    EXPECT_TRUE(AdvancedWithin(3.0f));
    // The order matters here: the camera is settled before the microphone is asked for.
    EXPECT_EQ(fakes.permissions->requests, (std::vector<std::string>{kCamera, kMic}));
}

TEST_F(StartupPermissions, DesktopGrantsFromItsSettingsAndNeverWaitsOnADialog) {
    camera = Camera();
    mic = Camera();
    mic.permissionID = kMic;
    const auto settings = engine.persistentDataPath() / "settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // InstallDesktop is given its path.
    std::ofstream(settings) << R"({"permissions": {"android.permission.RECORD_AUDIO": "granted"}})";
    // Replaces the fakes while the scene load is still pending, so the resolver meets the desktop
    // platform from its first frame.
    engine::DevicePlatform::InstallDesktop(settings);
    // The file lists just the microphone, so this also covers a camera without an entry. Nothing
    // here presses a button, so a dialog that waited for one would run into the limit.
    EXPECT_TRUE(AdvancedWithin(2.5f));
}

TEST_F(StartupPermissions, DesktopRefusalKeepsAskingAndOffersTheSettingsScreen) {
    camera = Camera();
    const auto settings = engine.persistentDataPath() / "settings.json";
    std::ofstream(settings) << R"({"permissions": {"android.permission.CAMERA": "blocked"}})";
    engine::DevicePlatform::InstallDesktop(settings);
    engine::test::LogRecorder log;
    // The blocked camera keeps the flow in this scene for the full 8 s.
    EXPECT_FALSE(AdvancedWithin(8.0f));
    // Lower bounds, because the number of rounds that fit into 8 s depends on the waits in
    // between. Two refusals prove that it asked again, and one settings line that the screen was
    // offered.
    EXPECT_GE(log.Count(engine::LogType::Log, "request android.permission.CAMERA: refused"), 2);
    EXPECT_GE(log.Count(engine::LogType::Log, "settings screen"), 1);
}

} // namespace
