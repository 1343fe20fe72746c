#pragma once
// Frame time of the running runtime. Inside FixedUpdate and contact callbacks `deltaTime`
// reads `fixedDeltaTime`.

namespace engine {

class Time {
public:
    static float time();             // scaled seconds since start
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedTime();        // scaled time of the current/last fixed step
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale); // 0 freezes scaled time and fixed steps
    static float maximumDeltaTime();       // 1/3 s
    static int frameCount();
    static bool inFixedTimeStep();
};

// Recorded for the window front-end.
class FrameSettings {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
