#pragma once
// Internal: the runtime's input devices and the per-frame state sampled from them.

#include <array>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/Input.h"

namespace engine::detail {

class InputState {
public:
    enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp };
    struct DeviceEvent {
        EventKind kind;
        int id = 0; // finger, button or key
        Vector2 position;
    };

    void Post(DeviceEvent e);
    void ReleaseAll();
    // Builds this frame's state from the events posted since the last sample.
    void Sample(float deltaTime);

    // Frame state.
    std::vector<Touch> touches;       // order they began; multi-touch filter applied
    Vector3 mousePosition;
    Vector2 scrollDelta;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<int> keysHeld, keysDown, keysUp;

    bool multiTouchEnabled = true;
    bool simulateMouseWithTouches = true;
    bool mouseProducesTouch = true;

private:
    struct Finger {
        int id;
        Vector2 position;
        Vector2 start;
        Vector2 lastSampled;
        bool began = true;        // Began not yet reported
        bool ended = false;       // released (or canceled)
        bool canceled = false;
        bool reportedEnd = false; // Ended/Canceled reported; dropped at the next sample
        bool fromMouse = false;
    };
    bool Apply(const DeviceEvent& e, std::vector<int>& touchedThisFrame, std::vector<int>& keysThisFrame,
               std::array<bool, 3>& buttonsThisFrame);
    Finger* FindFinger(int id);

    std::mutex mutex_;
    std::deque<DeviceEvent> pending_;
    std::vector<Finger> fingers_;
    std::array<bool, 3> rawButtons_{};
    Vector2 rawMouse_;
    std::vector<int> rawKeys_;
    int primaryFinger_ = -1; // finger the mouse follows
};

} // namespace engine::detail
