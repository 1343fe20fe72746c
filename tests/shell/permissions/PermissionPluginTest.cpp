/*
 * Runs AndroidPermissions and AndroidCheckPermission against a fake plug-in that records grant
 * requests, dialogs and settings calls. A request names a scene object and a method; the test
 * supplies the JSON answer or presses the dialog button, steps a frame, and looks at what was
 * called. Requests start when the component wakes, so the fake's state has to be set before Make.
 * Outcomes show up as the successes counter, the names AbortReceiver collected, or a further
 * dialog or request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/device/DevicePlatform.h"
#include "engine/text/Localization.h"
#include "src/shell/permissions/AndroidCheckPermission.h"
#include "src/shell/permissions/AndroidPermissions.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

// The scene object an explanation dialog calls back.
class AbortReceiver : public engine::Behaviour {
public:
    std::vector<std::string> received;
    void OnAbort(const std::string& permission) { received.push_back(permission); }
    const engine::MethodTable* methodTable() const override {
        // Callbacks arrive by method name, so OnAbort has to be registered here to be found. The
        // static table starts as a copy of Behaviour's, which keeps the inherited names reachable,
        // and is built once for all instances.
        static const engine::MethodTable t = engine::MethodTable(Behaviour::methodTable()).Add("OnAbort", &AbortReceiver::OnAbort);
        return &t;
    }
};

class PluginPermissions : public engine::test::EngineTest {
protected:
    PluginPermissions() {
        fakes = engine::DevicePlatform::InstallFakes();
        // Lets the camera be asked for by default; tests set it to false to stand for a permission
        // the system no longer asks about.
        fakes.plugin->requestable[kCamera] = true;
        receiver = GameObject::Create("AbortTarget")->AddComponent<AbortReceiver>();
    }

    // Builds the component with a critical camera task and a storage task left non-critical. The
    // object stays inactive until everything is filled in, because activation already sends the
    // first request. Its name, Permissions, is the one the plug-in calls back.
    AndroidPermissions* Make() {
        GameObject* go = GameObject::Create("Permissions");
        go->SetActive(false);
        auto* p = go->AddComponent<AndroidPermissions>();
        AndroidPermissions::PermissionTask camera;
        camera.permission = kCamera;
        camera.titleTerm = "cam_title";
        camera.messageTerm = "cam_message";
        camera.secondeMessageTerm = "cam_again";
        camera.buttonTerm = "cam_ok";
        camera.isCritical = true;
        // Bound by object and method name, which is what lets the dialog be given AbortTarget and
        // OnAbort as its callback.
        camera.onAbort.AddPersistent(receiver, "OnAbort");
        AndroidPermissions::PermissionTask storage;
        storage.permission = kStorage;
        p->permissions = {camera, storage};
        p->c_TitleTerm = "quit_title";
        p->c_MessageTerm = "quit_message";
        p->c_ButtonTerm = "quit_ok";
        p->onSuccess.AddListener([this] { ++successes; });
        go->SetActive(true);
        return p;
    }

    engine::DevicePlatformFakes fakes;
    AbortReceiver* receiver = nullptr;
    int successes = 0;
};

TEST_F(PluginPermissions, WakeRequestsOnlyTheCriticalPermissionsAndNamesItsObject) {
    Make();
    EXPECT_EQ(fakes.plugin->callbackObject, "Permissions");
    ASSERT_EQ(fakes.plugin->grants.size(), 1u);
    // Storage is not asked for, since its task is not critical. The list also carries an empty
    // string, so an answer may name an empty permission as rejected.
    EXPECT_EQ(fakes.plugin->grants[0].permissions, (std::vector<std::string>{kCamera, ""}));
    EXPECT_EQ(fakes.plugin->grants[0].callbackMethod, "permissionRequestCallbackFirst");
}

struct AnswerCase {
    const char* payload;
    bool explains;  // the camera's explanation dialog, else success
};

class PluginAnswers : public PluginPermissions, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PluginAnswers, AnswerLeadsToSuccessOrTheExplanation) {
    const AnswerCase c = GetParam();
    Make();
    // Fails at once if the wake left no request to answer, since the checks below would then mean
    // nothing.
    ASSERT_TRUE(fakes.plugin->AnswerLastGrant(c.payload));
    StepFrame();
    if (c.explains) {
        EXPECT_EQ(successes, 0) << c.payload;
        ASSERT_EQ(fakes.plugin->dialogs.size(), 1u) << c.payload;
        const auto& d = fakes.plugin->dialogs[0];
        EXPECT_EQ(d.objectName, "AbortTarget");
        EXPECT_EQ(d.method, "OnAbort");
        EXPECT_EQ(d.permission, kCamera);
        EXPECT_EQ(d.title, "cam_title");
        EXPECT_EQ(d.message, "cam_message");
        // Pressing the button sends the permission's full name to the receiver, even when the
        // answer used the short form CAMERA.
        fakes.plugin->PressLastDialogButton();
        StepFrame();
        EXPECT_EQ(receiver->received, std::vector<std::string>{kCamera});
    } else {
        EXPECT_EQ(successes, 1) << c.payload;
        EXPECT_TRUE(fakes.plugin->dialogs.empty()) << c.payload;
    }
}

// An explanation needs a result other than PERMISSION_GRANTED and a rejects array that names a
// critical task, with or without the prefix. A granted result wins over a filled rejects list.
// Empty, malformed or wrongly typed answers, unknown names and the non-critical storage permission
// lead to success. Tests are named by index because payloads contain characters that gtest does
// not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Payloads, PluginAnswers,
    ::testing::Values(AnswerCase{R"({"result":"PERMISSION_GRANTED","rejects":[]})", false},
                      AnswerCase{R"({"result":"PERMISSION_GRANTED","rejects":["android.permission.CAMERA"]})", false},
                      AnswerCase{"", false}, AnswerCase{"not json {", false}, AnswerCase{"[1, 2]", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED"})", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":"android.permission.CAMERA"})", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":[""]})", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":["android.permission.WRITE_EXTERNAL_STORAGE"]})", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":["android.permission.UNKNOWN", 7]})", false},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":["android.permission.CAMERA"]})", true},
                      AnswerCase{R"({"result":"PERMISSION_DENIED","rejects":["CAMERA"]})", true},
                      AnswerCase{R"({"result":5,"rejects":["", "android.permission.CAMERA"]})", true}),
    [](const auto& test) { return "Payload" + std::to_string(test.index); });

TEST_F(PluginPermissions, BlockedCriticalPermissionLeadsToTheQuitDialogAndSettings) {
    // Set before Make, so the wake finds the camera blocked and goes straight to the dialog
    // without a request.
    fakes.plugin->requestable[kCamera] = false;
    // Loaded before Make as well, because the dialog text is put together during the wake. Only
    // cam_again has a translation, so quit_title appears as the bare term.
    ASSERT_TRUE(engine::Localization::LoadTableText(
        R"({"languages": [{"code": "en", "name": "English"}], "terms": {"cam_again": {"en": "Camera is needed"}}})"));
    Make();
    EXPECT_TRUE(fakes.plugin->grants.empty());
    ASSERT_EQ(fakes.plugin->dialogs.size(), 1u);
    const auto& d = fakes.plugin->dialogs[0];
    EXPECT_EQ(d.method, "ToQuit");
    EXPECT_EQ(d.objectName, "Permissions");
    EXPECT_EQ(d.title, "quit_title");
    EXPECT_EQ(d.message, "Camera is needed");  // the task's second text replaces the quit message
    fakes.plugin->PressLastDialogButton();
    StepFrame();
    // The flag is true on this route, whereas OpenSettingsWithoutExit passes false.
    EXPECT_EQ(fakes.plugin->openSettings, std::vector<bool>{true});
    EXPECT_EQ(successes, 0);
}

TEST_F(PluginPermissions, OneEmptyRejectRechecksTheCriticalPermissions) {
    Make();
    // Changed after Make so that the first request still goes out. The same payload counts as
    // success in the cases above, where the camera can still be requested; here the recheck finds
    // it blocked and shows the quit dialog.
    fakes.plugin->requestable[kCamera] = false;  // refused for good meanwhile
    fakes.plugin->AnswerLastGrant(R"({"result":"PERMISSION_DENIED","rejects":[""]})");
    StepFrame();
    EXPECT_EQ(successes, 0);
    ASSERT_EQ(fakes.plugin->dialogs.size(), 1u);
    EXPECT_EQ(fakes.plugin->dialogs[0].method, "ToQuit");
}

TEST_F(PluginPermissions, NamesWithAndWithoutPrefixFindTheSameTask) {
    AndroidPermissions* p = Make();
    EXPECT_EQ(p->getPermission("CAMERA"), p->getPermission(kCamera));
    // Needed beside the comparison above, which two failed lookups would also pass by both
    // returning null.
    ASSERT_NE(p->getPermission("CAMERA"), nullptr);
    EXPECT_EQ(p->getPermission("MICROPHONE"), nullptr);
    p->Decline("MICROPHONE");  // no task: nothing
}

TEST_F(PluginPermissions, SecondWakeDisablesItself) {
    AndroidPermissions* first = Make();
    GameObject* again = GameObject::Create("Permissions2");
    // Added to an active object, so it wakes inside AddComponent and its disabled state can be
    // read without stepping a frame.
    auto* second = again->AddComponent<AndroidPermissions>();
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(AndroidPermissions::instance.get(), first);
}

TEST_F(PluginPermissions, RefusedCameraIsExplainedTwiceThenLeadsToSettingsWithoutExit) {
    AndroidPermissions* p = Make();
    // This callback and the onSuccess listener from Make add to the same counter, so the final
    // count of 1 means that just one of them ran.
    p->AddSuccessCallback([this] { ++successes; });
    // The plug-in answers to the object it was given, so the camera flow sits beside the tasks.
    auto* check = p->gameObject()->AddComponent<AndroidCheckPermission>();
    check->m_AndroidPermissions = p;

    check->OnCameraDecline();
    ASSERT_EQ(fakes.plugin->dialogs.size(), 1u);
    EXPECT_EQ(fakes.plugin->dialogs[0].method, "RepeateCameraRequest");
    EXPECT_EQ(fakes.plugin->dialogs[0].objectName, "Permissions");
    fakes.plugin->PressLastDialogButton();
    StepFrame();
    // The first grant is the one from the wake. The repeated one asks for the camera alone,
    // without the empty string, and names a different callback, so a second refusal takes another
    // path than the first.
    ASSERT_EQ(fakes.plugin->grants.size(), 2u);
    EXPECT_EQ(fakes.plugin->grants[1].permissions, std::vector<std::string>{kCamera});
    EXPECT_EQ(fakes.plugin->grants[1].callbackMethod, "OnRepeateCameraDecline");

    fakes.plugin->AnswerLastGrant(R"({"result":"PERMISSION_DENIED","rejects":["android.permission.CAMERA"]})");
    StepFrame();
    ASSERT_EQ(fakes.plugin->dialogs.size(), 2u);
    EXPECT_EQ(fakes.plugin->dialogs[1].method, "OpenSettingsWithoutExit");
    EXPECT_EQ(fakes.plugin->dialogs[1].message, "cam_message");  // no translation of the second text

    // Blocks the camera before the button is pressed, so this press ends in the settings screen
    // and not in another request.
    fakes.plugin->requestable[kCamera] = false;
    fakes.plugin->PressLastDialogButton();
    StepFrame();
    EXPECT_EQ(fakes.plugin->openSettings, std::vector<bool>{false});
    EXPECT_EQ(successes, 0);

    // Delivers a grant directly to the component, as if the user had allowed the camera in the
    // end; success is still reported after two refusals.
    check->OnCameraRequest(R"({"result":"PERMISSION_GRANTED","rejects":[]})");
    EXPECT_EQ(successes, 1);
}

} // namespace
