/*
 * Checks links, permissions and system dialogs as the device layer handles them on a desktop, with
 * fakes standing in where a test has to look at what was asked for. The link tests go from the
 * pure URL check to starting a real opener process and looking at what that process inherits. The
 * permission and dialog tests write a settings file first, build the desktop object on it, then
 * compare its answers with the file. Permission answers arrive with the next frame, so those tests
 * step a frame between the request and the check, while dialog buttons run on another thread and
 * report through atomics.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/device/DevicePlatform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PermissionState;

TEST(LinkOpener, OnlyWebMailAndStoreLinksWithoutControlCharacters) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (Case c : {Case{"https://site.example/privacy.html", true}, Case{"http://site.example", true},
                   Case{"HTTPS://site.example/x?a=1&b=2", true}, Case{"mailto:help@site.example?subject=a%20b", true},
                   Case{"market://details?id=org.playroom.app", true}, Case{"https://", false}, Case{"https:///etc/passwd", false},
                   Case{"https:site.example", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"intent://x", false}, Case{"-n https://site.example", false}, Case{"--help", false},
                   Case{"https://site.example/a b", false}, Case{"https://site.example/\n", false},
                   Case{"https://site.example/\x7f", false}, Case{"mailto:", false}, Case{":foo", false}, Case{"", false}})
        EXPECT_EQ(engine::LinkOpener::IsOpenable(c.url), c.openable) << c.url;
}

TEST(LinkOpener, MailLinksOnlyFillInTheMessageAndNoLinkHidesItsDirection) {
    struct Case {
        const char* url;
        bool openable;
    };
    // Mail links may carry known message fields, in upper or lower case. "att%61ch" decodes to
    // "attach" and is refused, and an empty field as in "a&&attach=b" does not end the check
    // early. The U+202E literal is split in two because f and d are hex digits and would otherwise
    // become part of the \xAE escape. Direction marks are refused raw or percent-encoded, while an
    // ordinary accented letter passes.
    for (Case c : {Case{"mailto:help@site.example?subject=Hi&body=Text&cc=a@x.example&bcc=b@x.example&to=c@x.example", true},
                   Case{"mailto:help@site.example?SUBJECT=Hi", true},
                   Case{"mailto:help@site.example?attach=/home/user/.ssh/id_rsa", false},
                   Case{"mailto:help@site.example?subject=Hi&attachment=x", false},
                   Case{"mailto:help@site.example?att%61ch=x", false},
                   Case{"mailto:help@site.example?subject=a&&attach=b", false},
                   Case{"https://site.example/\xE2\x80\xAE" "fdp.exe", false},  // U+202E
                   Case{"https://site.example/%E2%80%AEfdp.exe", false},
                   Case{"https://site.example/\xE2\x81\xA6x", false},       // U+2066
                   Case{"mailto:a\xE2\x80\x8F@site.example", false},         // U+200F
                   Case{"https://site.example/caf\xC3\xA9", true}})
        EXPECT_EQ(engine::LinkOpener::IsOpenable(c.url), c.openable) << c.url;
}

TEST(LinkOpener, TheOpenerGetsOnlyTheStandardStreams) {
    engine::test::HeadlessRuntime engine;
    const std::filesystem::path dir = engine.persistentDataPath();
    // A descriptor without close-on-exec survives exec, so the child would list this one unless
    // the opener closes it first. It has to be 3 or more, because the check below accepts 0 to 2
    // as the standard streams.
    const int leaked = ::open((dir / "open-file").c_str(), O_WRONLY | O_CREAT, 0600); // no close-on-exec
    ASSERT_GE(leaked, 3);
    // The script writes its list under a temporary name and then renames it, so the waiting loop
    // below can't see a half-written file. The stream is a temporary that closes at the end of the
    // statement, which puts the script on disk before it is run.
    std::ofstream(dir / "opener.sh") << "ls /proc/self/fd > '" << (dir / "fds.tmp").string() << "'; mv '"
                                     << (dir / "fds.tmp").string() << "' '" << (dir / "fds").string() << "'\n";
    // With "sh" as the opener program, the path passed as the link becomes the script that sh
    // runs.
    EXPECT_TRUE(engine::DesktopLinkOpener("sh").OpenChecked((dir / "opener.sh").string()));
    // The script runs in another process, so its result is polled for. After ten seconds the loop
    // gives up, the list stays empty and the assertion below fails instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir / "fds") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(leaked);
    std::ifstream in(dir / "fds");
    std::vector<int> fds;
    for (int fd; in >> fd;) fds.push_back(fd);
    // 0, 1, 2, and the one ls opens for /proc/self/fd itself.
    ASSERT_FALSE(fds.empty());
    // Suppose the leaked descriptor is 3: ls would then open 4 for itself and list 0 1 2 3 4, and
    // 3 fails because it is neither a standard stream nor the last entry.
    for (int fd : fds) EXPECT_TRUE(fd <= 2 || fd == fds.back()) << fd;
    EXPECT_LE(fds.size(), 4u);
}

TEST(LinkOpener, RefusedLinksNeverReachTheOpener) {
    engine::test::HeadlessRuntime engine;
    // The fake link opener records what it is given, so the comparison below shows both that the
    // web link arrived and that the file link did not.
    auto fakes = engine::DevicePlatform::InstallFakes();
    EXPECT_FALSE(engine::LinkOpener::Open("file:///etc/passwd"));
    EXPECT_TRUE(engine::LinkOpener::Open("https://site.example/terms.html"));
    EXPECT_EQ(fakes.links->opened(), std::vector<std::string>{"https://site.example/terms.html"});
}

TEST(LinkOpener, DesktopStartsTheOpenerWithoutAShell) {
    engine::test::HeadlessRuntime engine;
    // To a shell, ";" and "${IFS}" would be syntax. The program "true" ignores its arguments and
    // exits with success, so the result tells whether the program could be started.
    EXPECT_TRUE(engine::DesktopLinkOpener("true").OpenChecked("https://site.example/;touch${IFS}x"));
    // A program that can't be found must come back as false to the caller, not just fail inside
    // the child process.
    EXPECT_FALSE(engine::DesktopLinkOpener("no-such-opener-program").OpenChecked("https://site.example"));
}

class DesktopDevice : public engine::test::EngineTest {
protected:
    // Each call overwrites the same settings.json, and the file is closed before the path is
    // returned, so an object built on that path can read the full text.
    std::filesystem::path Settings(const std::string& text) {
        auto path = engine.persistentDataPath() / "settings.json";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(DesktopDevice, PermissionsComeFromTheSettingsFileGrantedByDefault) {
    // "denied" means refused but may be asked again, so the rationale is shown; "blocked" means
    // refused without a rationale. A value of the wrong type, such as the number 3, counts as
    // granted, and so does a name that is not listed.
    const auto file = Settings(
        R"({"permissions": {"android.permission.CAMERA": "denied", "android.permission.RECORD_AUDIO": "blocked",
                            "android.permission.VIBRATE": 3, "android.permission.X": "granted"}})");
    engine::DesktopRuntimePermissions permissions(file);
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_TRUE(permissions.ShouldShowRequestPermissionRationale("android.permission.CAMERA"));
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission("android.permission.RECORD_AUDIO"));
    EXPECT_FALSE(permissions.ShouldShowRequestPermissionRationale("android.permission.RECORD_AUDIO"));
    for (const char* granted : {"android.permission.VIBRATE", "android.permission.X", "android.permission.OTHER"})
        EXPECT_TRUE(permissions.HasUserAuthorizedPermission(granted)) << granted;

    std::vector<std::string> answers;
    permissions.RequestUserPermission("android.permission.CAMERA", [&](const std::string& name, engine::PermissionAnswer a) {
        answers.push_back(name + (a == engine::PermissionAnswer::Granted ? " granted" : " refused"));
    });
    EXPECT_TRUE(answers.empty());  // answered later, never inside the call
    StepFrame();
    EXPECT_EQ(answers, std::vector<std::string>{"android.permission.CAMERA refused"});

    // Broken JSON, a root that is not an object and a "permissions" entry that is not an object
    // all fall back to granted.
    for (const char* text : {"not json", "[]", R"({"permissions": "denied"})"}) {
        engine::DesktopRuntimePermissions fallback(Settings(text));
        EXPECT_TRUE(fallback.HasUserAuthorizedPermission("android.permission.CAMERA")) << text;
    }
    engine::DesktopRuntimePermissions missing(engine.persistentDataPath() / "none.json");
    EXPECT_TRUE(missing.HasUserAuthorizedPermission("android.permission.CAMERA"));
}

class AnswerSink : public engine::Behaviour {
public:
    std::vector<std::string> payloads;
    void OnAnswer(const std::string& payload) { payloads.push_back(payload); }
    // Messages find their method by name, so OnAnswer has to be in the table. The table is a
    // static that extends a copy of the base table once, and all instances share it.
    const engine::MethodTable* methodTable() const override {
        static const engine::MethodTable t = engine::MethodTable(Behaviour::methodTable()).Add("OnAnswer", &AnswerSink::OnAnswer);
        return &t;
    }
};

TEST_F(DesktopDevice, PluginAnswersWithJsonMessagesToItsObject) {
    auto* sink = engine::GameObject::Create("Permissions")->AddComponent<AnswerSink>();
    engine::DesktopPermissionPlugin plugin(Settings(R"({"permissions": {"android.permission.CAMERA": "denied"}})"));
    plugin.SetCallbackObject("Permissions");
    // The empty name is skipped, and a single refused permission makes the whole result
    // PERMISSION_DENIED, with just that one listed in rejects.
    plugin.grantPermission({"android.permission.CAMERA", "", "android.permission.INTERNET"}, "OnAnswer");
    plugin.grantPermission({"android.permission.INTERNET"}, "OnAnswer");
    // The dialog names its own target object and method, and its last argument arrives as the
    // payload unchanged, without a JSON wrapper.
    plugin.showDialog("t", "m", "ok", "Permissions", "OnAnswer", "android.permission.CAMERA");
    EXPECT_TRUE(sink->payloads.empty());
    StepFrame();
    EXPECT_EQ(sink->payloads,
              (std::vector<std::string>{R"({"result":"PERMISSION_DENIED","rejects":["android.permission.CAMERA"]})",
                                        R"({"result":"PERMISSION_GRANTED","rejects":[]})", "android.permission.CAMERA"}));
    EXPECT_TRUE(plugin.shouldShowRequestPermission("android.permission.CAMERA"));
    EXPECT_FALSE(plugin.hasPermission("android.permission.CAMERA"));
    plugin.OpenSettings(false);
    EXPECT_FALSE(engine::Application::quitRequested());
    plugin.OpenSettings(true);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(DesktopDevice, DialogsAreAnsweredOnAnotherThreadAsTheSettingsSay) {
    for (const char* answer : {"positive", "cancel"}) {
        // The button callback keeps its own share of the flag, so the flag outlives the dialogs
        // object whichever thread lets go last.
        auto pressed = std::make_shared<std::atomic<bool>>(false);
        {
            engine::DesktopSystemDialogs dialogs(Settings(std::string(R"({"dialog_answer": ")") + answer + "\"}"));
            engine::AlertDialog d;
            d.title = "Camera";
            d.onPositive = [pressed] { pressed->store(true); };
            dialogs.ShowAlert(std::move(d));
            dialogs.OpenAppSettings();
        }
        // Nothing waits here after the scope closes, so the check relies on the dialogs'
        // destructor having let a pending answer finish.
        EXPECT_EQ(pressed->load(), std::string(answer) == "positive") << answer;
    }
}

TEST_F(DesktopDevice, FakeDialogButtonRunsOnAnotherThreadAndHoldsTheFocus) {
    engine::RecordingSystemDialogs dialogs;
    std::atomic<bool> otherThread{false};
    const auto main = std::this_thread::get_id();
    engine::AlertDialog d;
    d.title = "Storage";
    d.onPositive = [&] { otherThread = std::this_thread::get_id() != main; };
    dialogs.ShowAlert(std::move(d));
    // The loss of focus is looked for after a frame, and so is its return once the button has
    // closed the dialog.
    StepFrame();
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_TRUE(dialogs.PressPositiveFromAnotherThread());
    EXPECT_TRUE(otherThread);
    EXPECT_FALSE(dialogs.PressPositiveFromAnotherThread());  // closed by the press
    StepFrame();
    EXPECT_TRUE(engine::Application::isFocused());
    // The record of shown dialogs keeps its entry after the dialog has closed.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Storage");
}

} // namespace
