#pragma once
// Input and pixel helpers shared by the end-to-end roads through the real app.

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/render/PixelBuffer.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "tests/support/HeadlessRuntime.h"

namespace road {

inline void Tap(engine::test::HeadlessRuntime& app, engine::Vector2 p) {
    app.TouchDown(0, p);
    app.StepFrame();
    app.TouchUp(0, p);
    app.StepFrames(2);
}

inline void Drag(engine::test::HeadlessRuntime& app, engine::Vector2 from, engine::Vector2 to, int steps) {
    app.TouchDown(0, from);
    app.StepFrame();
    for (int i = 1; i <= steps; ++i) {
        app.TouchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
        app.StepFrame();
    }
    app.TouchUp(0, to);
    app.StepFrame();
}

// The device's local clock stands at `hour`:`minute` on a winter day (UTC+3) while this lives.
class LocalTime {
public:
    LocalTime(int hour, int minute) {
        engine::WallClock::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(kOffset));
        Set(hour, minute);
    }
    ~LocalTime() {
        engine::WallClock::SetTimeSource(nullptr);
        engine::WallClock::SetTimeZone(nullptr);
    }
    LocalTime(const LocalTime&) = delete;
    LocalTime& operator=(const LocalTime&) = delete;

    void Set(int hour, int minute) {
        engine::DateTime local;
        local.year = 2026;
        local.month = 12;
        local.day = 27;
        local.hour = hour;
        local.minute = minute;
        const double utc = static_cast<double>(engine::UnixFromCivil(local) - kOffset);
        engine::WallClock::SetTimeSource([utc] { return utc; });
    }

private:
    static constexpr std::int64_t kOffset = 3 * 3600;
};

// Where a UI element stands on the screen (overlay canvases draw in screen pixels).
inline engine::Vector2 ScreenOf(const engine::Transform* t) {
    engine::Vector3 p = t->position();
    return {p.x, p.y};
}

// The privacy notice of a first start: waits for it to open, taps its accept button and waits
// for it to close. False when no notice showed.
inline bool AcceptPrivacyNotice(engine::test::HeadlessRuntime& app) {
    app.StepSeconds(0.5f);
    PrivacyPolicyAlert* notice = engine::FindObjectOfType<PrivacyPolicyAlert>();
    if (!notice || !notice->content) return false;
    engine::Transform* accept = notice->content->Find("Accept");
    if (!accept) return false;
    Tap(app, ScreenOf(accept));
    app.StepSeconds(0.5f);
    return !notice->gameObject()->activeSelf();
}

// Frames until `done`, with real time between them for the HTTP threads; false after `limit`.
inline bool StepUntil(engine::test::HeadlessRuntime& app, const std::function<bool()>& done,
                      std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app.StepFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// Average brightness of a screen rectangle (bottom-left origin).
inline float Brightness(const engine::PixelBuffer& f, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32& c = f.at(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++n;
        }
    return static_cast<float>(sum / n / 255.0);
}

// How much a rectangle's red and green differ between two frames.
inline float Difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            sum += std::abs(a.at(x, y).r - b.at(x, y).r) + std::abs(a.at(x, y).g - b.at(x, y).g);
            ++n;
        }
    return static_cast<float>(sum / n / 255.0);
}

} // namespace road
