/*
 * Follows input scripts through their whole life: text parsed into steps, live input recorded back
 * into such text, and steps played against an app. The parser and recorder tests need no engine.
 * The playback tests use a fixture that is both the engine's test environment and the host the
 * script runner calls for frames, screenshots and the quit state, so it can count frames and fake
 * a failed screenshot. Two small scenes that switch on touch and back key show whether the input
 * arrived.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace playroom {
namespace {

using Kind = ScriptStep::Kind;

// One accepted line and the step it must give. Fields a kind does not use are expected to keep
// their zero or empty value, so a number parsed into the wrong field is caught too.
struct GoodLine {
    const char* text;
    Kind kind;
    int frames;
    float seconds;
    engine::Vector2 from, to;
    const char* name;
};

TEST(InputScriptParse, EveryStepOnALine) {
    const GoodLine cases[] = {
        {"wait 30 frames", Kind::WaitFrames, 30, 0, {}, {}, ""},
        {"wait 1 frame", Kind::WaitFrames, 1, 0, {}, {}, ""},
        {"  wait 1.5 seconds  # the menu settles", Kind::WaitSeconds, 0, 1.5f, {}, {}, ""},
        {"wait 0.25 s", Kind::WaitSeconds, 0, 0.25f, {}, {}, ""},
        {"touch down 640 360", Kind::TouchDown, 0, 0, {640, 360}, {}, ""},
        {"touch move 650.5 360", Kind::TouchMove, 0, 0, {650.5f, 360}, {}, ""},
        {"touch up\t650 -2", Kind::TouchUp, 0, 0, {650, -2}, {}, ""},
        {"drag 900 390 to 610 390 over 0.5 seconds", Kind::Drag, 0, 0.5f, {900, 390}, {610, 390}, ""},
        {"key back", Kind::KeyBack, 0, 0, {}, {}, ""},
        {"screenshot out/menu shot.png", Kind::Screenshot, 0, 0, {}, {}, "out/menu shot.png"},
        {"expect scene shapes_start", Kind::ExpectScene, 0, 0, {}, {}, "shapes_start"},
    };
    for (const GoodLine& c : cases) {
        const InputScript script = ParseInputScript(c.text);
        ASSERT_EQ(script.error, "") << c.text;
        ASSERT_EQ(script.steps.size(), 1u) << c.text;
        const ScriptStep& s = script.steps[0];
        EXPECT_EQ(s.kind, c.kind) << c.text;
        // Each text is a single line, and lines are counted from 1.
        EXPECT_EQ(s.line, 1);
        EXPECT_EQ(s.frames, c.frames) << c.text;
        EXPECT_FLOAT_EQ(s.seconds, c.seconds) << c.text;
        EXPECT_EQ(s.from, c.from) << c.text;
        EXPECT_EQ(s.to, c.to) << c.text;
        EXPECT_EQ(s.text, c.name) << c.text;
    }
}

// Covers missing and surplus words, wrong units, negative and fractional frame counts, and "nan"
// and "inf", which common number parsers accept but a script must not.
TEST(InputScriptParse, BadLinesNameTheirLine) {
    const char* bad[] = {
        "wait", "wait 3", "wait three frames", "wait -1 frames", "wait 1.5 frames", "wait 1 minutes",
        "wait 2 seconds later", "touch 1 2", "touch down 1", "touch down x 2", "touch down 1 2 3",
        "drag 1 2 3 4 over 1 seconds", "drag 1 2 to 3 4 over seconds", "drag 1 2 to 3 4 over -1 seconds",
        "drag 1 2 to 3 4", "key home", "key", "screenshot", "expect scene", "expect menu", "jump 3",
        "wait nan seconds", "touch down inf 2",
    };
    for (const char* line : bad) {
        const InputScript script = ParseInputScript(std::string("# a run\n\nwait 1 frames\n") + line + "\nkey back\n");
        EXPECT_EQ(script.errorLine, 4) << line;
        EXPECT_EQ(script.error.rfind("line 4: ", 0), 0u) << line << ": " << script.error;
        EXPECT_TRUE(script.steps.empty()) << line;
    }
}

TEST(InputScriptParse, NumbersIgnoreTheProcessLocale) {
    // A decimal comma locale must not change how "0.5" reads (where the machine has one).
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // On a machine without this locale the call changes nothing, and the test then runs under the
    // current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const InputScript script = ParseInputScript("wait 0.5 seconds\ntouch down 10.5 20\n");
    // Restored before the checks, because the locale belongs to the whole process and a failed
    // ASSERT leaves the test at once.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_EQ(script.error, "");
    EXPECT_FLOAT_EQ(script.steps[0].seconds, 0.5f);
    EXPECT_FLOAT_EQ(script.steps[1].from.x, 10.5f);
}

TEST(InputScriptParse, AMissingFileIsAnError) {
    const InputScript script = LoadInputScript("/nonexistent/playroom.script");
    EXPECT_NE(script.error.find("cannot read"), std::string::npos);
    EXPECT_TRUE(script.steps.empty());
}

// Frame() closes a frame, and the frames closed since the last event are written as one wait
// before the next event. Two closed after the touch down give "wait 2 frames", while the move and
// the release at (30, 22) share a frame and get no wait between them. Positions are rounded to
// whole pixels: 10.4 becomes 10 and 20.6 becomes 21.
TEST(InputRecorder, GapsBecomeWaitsAndOneMoveAFrameIsKept) {
    InputRecorder recorder;
    recorder.TouchDown({10.4f, 20.6f});   // in the first frame: no wait before it
    recorder.Frame();
    recorder.Frame();
    recorder.TouchMove({15, 20});
    recorder.TouchMove({18, 21});         // same frame: replaces the one before
    recorder.Frame();
    recorder.TouchMove({30, 22});
    recorder.TouchUp({30, 22});
    recorder.Frame();
    recorder.KeyBack();
    recorder.Frame();
    recorder.Frame();
    // The two frames after the back key have no event behind them, yet they still appear as a
    // closing wait, so a replay lasts as long as the recording.
    const std::string text = recorder.Text();
    EXPECT_EQ(text, "# recorded by playroom --record\n"
                    "touch down 10 21\n"
                    "wait 2 frames\n"
                    "touch move 18 21\n"
                    "wait 1 frames\n"
                    "touch move 30 22\n"
                    "touch up 30 22\n"
                    "wait 1 frames\n"
                    "key back\n"
                    "wait 2 frames\n");
    const InputScript replay = ParseInputScript(text);
    EXPECT_EQ(replay.error, "");
    // Ten lines of text, of which the heading comment gives no step.
    EXPECT_EQ(replay.steps.size(), 9u);
}

TEST(CommandLine, ScriptAndRecordOptions) {
    const CommandLine scripted = ParseCommandLine({"--headless", "--script", "tour.script"});
    EXPECT_EQ(scripted.error, "");
    EXPECT_EQ(scripted.script, "tour.script");
    EXPECT_EQ(ParseCommandLine({"--record", "mine.script"}).record, "mine.script");
    EXPECT_FALSE(ParseCommandLine({"--script"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--record"}).error.empty());
    // Playing a script and recording one exclude each other.
    EXPECT_FALSE(ParseCommandLine({"--script", "a", "--record", "b"}).error.empty());
}

// A touch on the title opens "Play" and remembers where the finger went; the back key returns.
class TitleOrPlay : public engine::Behaviour {
public:
    // Static, because each scene creates its own component while the path has to span the change
    // of scene. The fixture clears it before each test.
    static inline std::vector<engine::Vector2> path;
    void Update() override {
        for (const engine::Touch& t : engine::Input::touches()) {
            path.push_back(t.position);
            // Only the release opens "Play", and only from the title, so a drag is recorded in
            // full before the scene changes.
            if (t.phase == engine::TouchPhase::Ended && engine::SceneManager::GetActiveScene().name() == "Title")
                engine::SceneManager::LoadScene("Play");
        }
        if (engine::Input::GetKeyDown(engine::kBackKey)) engine::SceneManager::LoadScene("Title");
    }
};

class ScriptedRun : public engine::test::EngineTest, public ScriptHost {
protected:
    // Loads the title and steps one frame, so each script starts in a running scene. That frame is
    // counted too, which is why Run sets the counter back to zero.
    ScriptedRun() {
        TitleOrPlay::path.clear();
        for (const char* name : {"Title", "Play"})
            engine::SceneManager::RegisterScene(name, [](engine::Scene) {
                engine::GameObject::Create("Logic")->AddComponent<TitleOrPlay>();
            });
        engine::SceneManager::LoadScene("Title");
        StepFrame();
    }

    void StepFrame() override {
        ++frames;
        // Here engine is the fixture's inherited member, not the namespace; a name followed by ::
        // still finds the namespace.
        engine.StepFrame();
    }
    bool quitRequested() override { return engine.runtime().quitRequested(); }
    engine::Status SaveScreenshot(const std::string& path) override {
        screenshots.push_back(path);
        // One agreed file name plays the part of a full disk, so the failure path is tested
        // without touching the file system. The path is recorded even then.
        if (path == "unwritable.png") return engine::Status::Error("no room");
        return engine::Status::Ok();
    }

    // The script must parse cleanly, so that a failed outcome comes from running it. Seconds are
    // turned into frames with the frame length passed here.
    ScriptOutcome Run(const char* text) {
        const InputScript script = ParseInputScript(text);
        EXPECT_EQ(script.error, "");
        frames = 0;
        return RunInputScript(script, *this, engine::test::HeadlessRuntime::kFrame);
    }

    int frames = 0;
    std::vector<std::string> screenshots;
};

TEST_F(ScriptedRun, TouchesKeysWaitsAndExpectations) {
    const ScriptOutcome outcome = Run(
        "expect scene Title\n"
        "drag 100 100 to 200 150 over 0.1 seconds\n"   // down, then 6 frames of moves
        "wait 2 frames\n"
        "expect scene Play\n"
        "screenshot play.png\n"
        "key back\n"
        "wait 0.05 seconds\n"                          // 3 frames
        "expect scene Title\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    // The leading 1 is the frame of the touch down. Scene checks, the screenshot and the key press
    // take no frames of their own; the key is seen in the frames of the wait after it.
    EXPECT_EQ(frames, 1 + 6 + 2 + 3);  // drag, wait, wait
    EXPECT_EQ(screenshots, std::vector<std::string>{"play.png"});
    // One position for the touch down and one for each of the six moves, so index 6 is the last
    // move and must lie exactly on the drag's end point.
    ASSERT_GE(TitleOrPlay::path.size(), 7u);
    EXPECT_EQ(TitleOrPlay::path.front(), engine::Vector2(100, 100));
    EXPECT_EQ(TitleOrPlay::path[6], engine::Vector2(200, 150));
}

TEST_F(ScriptedRun, AFailedStepStopsTheRunWithItsLine) {
    ScriptOutcome outcome = Run("wait 1 frames\n\nexpect scene Play\nwait 5 frames\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.line, 3);
    EXPECT_EQ(outcome.message, "line 3: expected scene 'Play', the active scene is 'Title'");
    EXPECT_EQ(frames, 1);   // nothing after the failure ran

    outcome = Run("screenshot unwritable.png\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 1: screenshot unwritable.png failed: no room");

    // Comes last in this test, as the request stays set for later runs. A wait cut short by
    // quitting is reported as a failure on its own line, and the check after it is not reached.
    engine::Application::Quit();
    outcome = Run("wait 3 frames\nexpect scene Title\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.line, 1);
}

} // namespace
} // namespace playroom
