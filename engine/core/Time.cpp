/*
 * Reads and adjusts the timing values held by the runtime, with no state of its own. Times are
 * narrowed to float except in timeAsDouble, which keeps small steps visible in long sessions: near
 * 100000 seconds a float moves in steps of about 0.008.
 */
#include "engine/core/Time.h"

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

float Time::time() { return static_cast<float>(Rt().time); }
double Time::timeAsDouble() { return Rt().time; }
float Time::deltaTime() {
    const Runtime::Impl& rt = Rt();
    return static_cast<float>(rt.inFixedStep ? rt.fixedDeltaTime : rt.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(Rt().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Rt().unscaledDeltaTime); }
float Time::realtimeSinceStartup() {
    Runtime::Impl& rt = Rt();
    // Asks the clock at the moment of the call, so two calls within one frame can differ.
    return static_cast<float>(rt.clock->Now() - rt.startNow);
}
float Time::fixedTime() { return static_cast<float>(Rt().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Rt().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused too; seconds <= 0 would let it through.
    if (!(seconds > 0)) {
        Debug::LogWarning(Format("fixedDeltaTime must be positive, got {0}", seconds));
        return;
    }
    Rt().fixedDeltaTime = seconds;
}
float Time::timeScale() { return static_cast<float>(Rt().timeScale); }
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0)) {
        Debug::LogWarning(Format("timeScale must be 0 or more, got {0}", scale));
        return;
    }
    Rt().timeScale = scale;
}
float Time::maximumDeltaTime() { return static_cast<float>(Rt().maximumDeltaTime); }
int Time::frameCount() { return Rt().frameCount; }
bool Time::inFixedTimeStep() { return Rt().inFixedStep; }

int FrameSettings::targetFrameRate() { return Rt().targetFrameRate; }
void FrameSettings::SetTargetFrameRate(int fps) { Rt().targetFrameRate = fps; }

} // namespace engine
