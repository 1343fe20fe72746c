/*
 * Reads, runs and records input scripts. Text is cut into lines, and ParseStep turns each
 * non-empty one into a ScriptStep by taking words off a LineParser. RunInputScript then walks the
 * steps, injecting input and asking the ScriptHost for frames, and stops at the first failure.
 * InputRecorder goes the other way: it counts frames and writes inputs as lines in the same
 * format, with waits for the gaps between them.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"

namespace playroom {

namespace {

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the next word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    // With nothing left, end stays 0 and the word is empty. Callers rely on that to notice missing
    // words.
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// Numbers in the C locale's form whatever the process locale is.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped: "+3.5" reads as
    // 3.5.
    if (s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word has to be used up, so "3px" fails. The isfinite test is needed because
    // from_chars also reads "inf" and "nan".
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "1.5" stops at the dot and is refused, which keeps frame counts whole.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// A cursor over one line. Reading a word uses it up even when it turns out to be wrong, so calls
// must follow the order of the grammar. It holds only a view, so the text must outlive it.
class LineParser {
public:
    explicit LineParser(std::string_view rest) : rest_(rest) {}

    std::string_view Word() { return NextWord(rest_); }
    // && evaluates left to right, so x is read before y. A missing coordinate arrives as an empty
    // word, which ParseFloat refuses.
    bool Point(engine::Vector2& p) { return ParseFloat(Word(), p.x) && ParseFloat(Word(), p.y); }
    bool Expect(std::string_view word) { return Word() == word; }
    std::string_view Rest() const { return rest_; }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

bool IsSeconds(std::string_view unit) { return unit == "seconds" || unit == "second" || unit == "s"; }
bool IsFrames(std::string_view unit) { return unit == "frames" || unit == "frame"; }

// Parses one non-empty line; returns an error text or "".
std::string ParseStep(std::string_view line, ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    // Each branch takes its words in order and either returns an error or falls through to the
    // check for leftover words at the end.
    LineParser in(line);
    const std::string_view verb = in.Word();
    if (verb == "wait") {
        const std::string_view amount = in.Word();
        // Both words are taken before either is judged, since the unit decides whether the amount
        // must be whole.
        const std::string_view unit = in.Word();
        if (IsFrames(unit)) {
            step.kind = Kind::WaitFrames;
            if (!ParseInt(amount, step.frames) || step.frames < 0) return "wait needs a whole number of frames";
        } else if (IsSeconds(unit)) {
            step.kind = Kind::WaitSeconds;
            if (!ParseFloat(amount, step.seconds) || step.seconds < 0) return "wait needs a number of seconds";
        } else {
            return "wait needs 'N frames' or 'N seconds'";
        }
    } else if (verb == "touch") {
        const std::string_view phase = in.Word();
        if (phase == "down") step.kind = Kind::TouchDown;
        else if (phase == "move") step.kind = Kind::TouchMove;
        else if (phase == "up") step.kind = Kind::TouchUp;
        else return "touch needs down, move or up";
        if (!in.Point(step.from)) return "touch needs a point: X Y";
    } else if (verb == "drag") {
        step.kind = Kind::Drag;
        // The short-circuit chain is the grammar itself: each test takes the next word or words.
        // For "10 20 to 30 40 over 0.5 seconds" it reads a point, "to", a point, "over", 0.5 and
        // the unit, so the tests cannot be reordered.
        if (!in.Point(step.from) || !in.Expect("to") || !in.Point(step.to) || !in.Expect("over") ||
            !ParseFloat(in.Word(), step.seconds) || step.seconds < 0 || !IsSeconds(in.Word()))
            return "drag needs: X Y to X Y over S seconds";
    } else if (verb == "key") {
        step.kind = Kind::KeyBack;
        if (!in.Expect("back")) return "the only key is: key back";
    } else if (verb == "screenshot") {
        step.kind = Kind::Screenshot;
        // The name is the whole rest of the line and may hold spaces. Rest does not use it up, so
        // this branch returns early; the check at the end would report the name as unexpected.
        step.text = std::string(in.Rest());
        if (step.text.empty()) return "screenshot needs a file name";
        return "";
    } else if (verb == "expect") {
        step.kind = Kind::ExpectScene;
        if (!in.Expect("scene")) return "expect needs: expect scene NAME";
        step.text = std::string(in.Rest());
        if (step.text.empty()) return "expect scene needs a name";
        return "";
    } else {
        return "unknown step '" + std::string(verb) + "'";
    }
    // Catches extra words, as in "key back now", which would otherwise be dropped silently.
    if (!in.AtEnd()) return "unexpected '" + std::string(in.Rest()) + "' at the end";
    return "";
}

int WholeFrames(float seconds, float frameSeconds) {
    if (seconds <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
}

std::string LineText(int line) { return "line " + std::to_string(line) + ": "; }

} // namespace

InputScript ParseInputScript(std::string_view text) {
    InputScript script;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline, find returns npos: the line is then all the remaining text, and
        // clearing text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // The comment is cut off before parsing, so a file or scene name cannot contain '#'.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        ScriptStep step;
        step.line = number;
        if (std::string error = ParseStep(line, step); !error.empty()) {
            // Steps parsed so far are thrown away, so a script with an error never runs in part.
            script.steps.clear();
            script.error = LineText(number) + error;
            script.errorLine = number;
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

InputScript LoadInputScript(const std::filesystem::path& path) {
    // Binary mode leaves Windows line ends as they are; Trim takes off the '\r'.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        InputScript script;
        script.error = "cannot read " + path.string();
        return script;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseInputScript(text.str());
}

ScriptOutcome RunInputScript(const InputScript& script, ScriptHost& host, float frameSeconds) {
    using Kind = ScriptStep::Kind;
    using engine::InputInjector;
    ScriptOutcome outcome;
    // Fills in the shared outcome and returns a copy, so a failing step can return it directly.
    const auto fail = [&](const ScriptStep& step, const std::string& message) {
        outcome.ok = false;
        outcome.line = step.line;
        outcome.message = LineText(step.line) + message;
        return outcome;
    };
    for (const ScriptStep& step : script.steps) {
        // Tested before each step, so quitting during the last step is not a failure, but any step
        // after the quit is.
        if (host.quitRequested()) return fail(step, "the app quit before this step");
        // Frames until `frames` passed or the app quits.
        const auto frames = [&](int count) {
            for (int i = 0; i < count && !host.quitRequested(); ++i) host.StepFrame();
        };
        switch (step.kind) {
        case Kind::WaitFrames: frames(step.frames); break;
        case Kind::WaitSeconds: frames(WholeFrames(step.seconds, frameSeconds)); break;
        case Kind::TouchDown: InputInjector::TouchDown(0, step.from); break;
        case Kind::TouchMove: InputInjector::TouchMove(0, step.from); break;
        case Kind::TouchUp: InputInjector::TouchUp(0, step.from); break;
        case Kind::Drag: {
            // Even a drag over 0 seconds gets one move, which also keeps the division below away
            // from zero.
            const int count = std::max(1, WholeFrames(step.seconds, frameSeconds));
            InputInjector::TouchDown(0, step.from);
            // The press gets a frame of its own before the first move.
            frames(1);
            for (int i = 1; i <= count; ++i) {
                // i starts at 1 and ends at count, so the last move lands on the end point. From x
                // 100 to 400 in 3 moves, the finger goes to 200, 300 and 400.
                InputInjector::TouchMove(0, step.from + (step.to - step.from) * (static_cast<float>(i) / count));
                frames(1);
            }
            // No frame follows the release here. It is left to the next step that lets frames
            // pass, such as a wait.
            InputInjector::TouchUp(0, step.to);
            break;
        }
        case Kind::KeyBack:
            // A press and release in one frame are spread over two by the input sampling.
            InputInjector::KeyDown(engine::kBackKey);
            InputInjector::KeyUp(engine::kBackKey);
            break;
        case Kind::Screenshot: {
            if (engine::Status saved = host.SaveScreenshot(step.text); !saved)
                return fail(step, "screenshot " + step.text + " failed: " + saved.error());
            break;
        }
        case Kind::ExpectScene: {
            // Compares the scene active right now and does not wait for a change, so a script
            // needs a wait between the input and this step.
            const std::string active = engine::SceneManager::GetActiveScene().name();
            if (active != step.text)
                return fail(step, "expected scene '" + step.text + "', the active scene is '" + active + "'");
            break;
        }
        }
    }
    return outcome;
}

std::string InputRecorder::Point(engine::Vector2 p) {
    // Whole pixels: what a finger can aim at, and stable across locales.
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

// The wait is written only when the next input arrives. With a press in frame 3 and two moves in
// frame 5, the text is "wait 3 frames", the press, "wait 2 frames" and the second move, which has
// replaced the first.
void InputRecorder::Write(const std::string& step, bool isMove) {
    // Several moves in one frame: only where the finger ended counts.
    if (isMove && lastWasMove_ && frame_ == lastFrame_) text_.resize(lastLineStart_);
    if (frame_ > lastFrame_) text_ += "wait " + std::to_string(frame_ - lastFrame_) + " frames\n";
    lastFrame_ = frame_;
    // Taken after the wait line is added, so replacing a move cuts off that move alone and keeps
    // the wait before it.
    lastLineStart_ = text_.size();
    lastWasMove_ = isMove;
    text_ += step + "\n";
}

// The last wait goes into a copy, not into text_, so recording can continue afterwards. With the
// last input in frame 10 and 25 frames counted, it adds "wait 15 frames".
std::string InputRecorder::Text() const {
    std::string text = "# recorded by playroom --record\n" + text_;
    if (frame_ > lastFrame_) text += "wait " + std::to_string(frame_ - lastFrame_) + " frames\n";
    return text;
}

engine::Status InputRecorder::Save(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << Text();
    // Closing flushes the data, so the check below also sees errors that appear only then. A
    // failed open ends there too, since writes to a failed stream do nothing.
    file.close();
    if (!file) return engine::Status::Error("cannot write " + path.string());
    return engine::Status::Ok();
}

} // namespace playroom
