#pragma once
// Scripted runs: a small text format of input steps, run on the simulated clock, and a recorder
// that writes one from what the mouse and keys did in the window.
//
// One step a line; '#' starts a comment; points are screen pixels from the bottom-left corner.
//   wait 30 frames | wait 1.5 seconds
//   touch down X Y | touch move X Y | touch up X Y
//   drag X Y to X Y over 0.5 seconds
//   key back
//   screenshot FILE
//   expect scene NAME
// Input steps take effect in the next frame; only wait and drag let frames pass.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Status.h"

namespace playroom {

struct ScriptStep {
    enum class Kind { WaitFrames, WaitSeconds, TouchDown, TouchMove, TouchUp, Drag, KeyBack, Screenshot, ExpectScene };
    Kind kind = Kind::WaitFrames;
    int line = 0;
    int frames = 0;
    float seconds = 0;
    engine::Vector2 from;   // the point of a touch step; where a drag starts
    engine::Vector2 to;     // where a drag ends
    std::string text;       // screenshot file, scene name
};

struct InputScript {
    std::vector<ScriptStep> steps;
    std::string error;   // set when the text is not a valid script: "line N: ..."
    int errorLine = 0;
};

InputScript ParseInputScript(std::string_view text);
// Reads and parses a file; a file that cannot be read is an error at line 0.
InputScript LoadInputScript(const std::filesystem::path& path);

// What a script runs against: frames on the simulated clock and the frame on screen.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void StepFrame() = 0;
    virtual bool quitRequested() = 0;
    // Writes the last drawn frame as PNG; a failure with the reason when it cannot.
    virtual engine::Status SaveScreenshot(const std::string& path) = 0;
};

struct ScriptOutcome {
    bool ok = true;
    int line = 0;          // the failing step
    std::string message;   // "line N: expected scene 'Menu', the active scene is 'Boot'"
};

// Runs the steps in order, stopping at the first that fails. `frameSeconds` is the length of
// one frame, for steps given in seconds.
ScriptOutcome RunInputScript(const InputScript& script, ScriptHost& host, float frameSeconds);

// Collects window input as script lines. Frame() is called at the end of each frame's input
// sampling, so the gaps between inputs become waits and a replay feeds each input to the same frame.
class InputRecorder {
public:
    void Frame() { ++frame_; }
    void TouchDown(engine::Vector2 p) { Write("touch down " + Point(p), false); }
    void TouchMove(engine::Vector2 p) { Write("touch move " + Point(p), true); }
    void TouchUp(engine::Vector2 p) { Write("touch up " + Point(p), false); }
    void KeyBack() { Write("key back", false); }
    // Ends with the frames since the last input.
    std::string Text() const;
    engine::Status Save(const std::filesystem::path& path) const;

private:
    static std::string Point(engine::Vector2 p);
    void Write(const std::string& step, bool isMove);

    int frame_ = 0;
    int lastFrame_ = 0;
    bool lastWasMove_ = false;
    std::size_t lastLineStart_ = 0;
    std::string text_;
};

} // namespace playroom
