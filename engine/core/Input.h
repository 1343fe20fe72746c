#pragma once
// Per-frame input state, sampled once per frame before the fixed steps. Devices (the window
// front-end, tests) feed events through InputInjector; a press and release of the same
// finger, button or key in one frame are spread over two frames so nothing is lost.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 rawPosition;   // where it began
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, RightShift = 303, LeftControl = 306, RightControl = 305, LeftAlt = 308, RightAlt = 307,
};

// The device back key.
inline constexpr KeyCode kBackKey = KeyCode::Escape;

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index); // in the order the touches began
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on); // off: only the first finger exists
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on); // mouse follows the first touch
    // On the desktop the left mouse button also produces touch 0 (default on).
    static bool mouseProducesTouch();
    static void SetMouseProducesTouch(bool on);

    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();
    static bool GetMouseButton(int button);     // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButtonUp(int button);   // went up this frame

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
};

// Raw device events, applied in order at the next input sample.
class InputInjector {
public:
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void MouseMove(Vector2 position);
    static void MouseDown(int button, Vector2 position);
    static void MouseUp(int button, Vector2 position);
    static void MouseScroll(Vector2 delta);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Drops every pending event and releases everything held (focus loss).
    static void ReleaseAll();
};

} // namespace engine
