/*
 * Turns device events into a stable picture of touches, mouse and keys for each frame.
 * InputInjector posts events to a queue guarded by a mutex; Sample drains it in order through
 * Apply, which updates the raw fingers, buttons and keys, and then derives the positions, phases
 * and down/up edges that the Input getters read. A press and its release arriving together are
 * spread over successive samples, so neither is lost. Getter results for touches, buttons and keys
 * therefore change only when Sample runs.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/RuntimeImpl.h"

namespace engine {

using detail::InputState;

namespace detail {

void InputState::Post(DeviceEvent e) {
    std::lock_guard lock(mutex_);
    pending_.push_back(e);
}

// Drops queued events so that no stale press is applied later. Fingers are marked canceled
// directly, while held buttons and keys get queued releases, so the next Sample reports them as
// ordinary up edges.
void InputState::ReleaseAll() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    for (Finger& f : fingers_) {
        f.canceled = true;
        f.ended = true;
    }
    for (int b = 0; b < 3; ++b)
        if (rawButtons_[b]) pending_.push_back({EventKind::MouseUp, b, rawMouse_});
    for (int k : rawKeys_) pending_.push_back({EventKind::KeyUp, k, {}});
}

InputState::Finger* InputState::FindFinger(int id) {
    // Ended fingers are passed over, so a new touch may reuse an id while the old record still
    // waits for removal.
    for (Finger& f : fingers_)
        if (f.id == id && !f.ended) return &f;
    return nullptr;
}

// Applies one event unless it conflicts with a change already made this frame to the same
// finger, button or key; then it waits for the next frame (returns false).
bool InputState::Apply(const DeviceEvent& e, std::vector<int>& touched, std::vector<int>& keys,
                       std::array<bool, 3>& buttons) {
    // True the first time an id is seen, false on a repeat; the id is remembered either way.
    auto once = [](std::vector<int>& seen, int id) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return false;
        seen.push_back(id);
        return true;
    };
    const bool mouseTouch = mouseProducesTouch && e.id == 0;
    switch (e.kind) {
    case EventKind::TouchDown:
        // Must precede the FindFinger test. For down, up, down of finger 5 posted together, the
        // first sample reports Began, the second Ended, and the third Began again.
        if (std::find(touched.begin(), touched.end(), e.id) != touched.end()) return false;
        if (FindFinger(e.id)) return true; // already down
        touched.push_back(e.id);
        fingers_.push_back({e.id, e.position, e.position, e.position});
        return true;
    case EventKind::TouchMove:
        // Moves don't count as a change, so several in one frame merge into the last position. A
        // move of an unknown finger is consumed without effect.
        if (Finger* f = FindFinger(e.id)) {
            if (f->began && std::find(touched.begin(), touched.end(), e.id) != touched.end()) {
                f->position = e.position; // moved within its first frame
                return true;
            }
            f->position = e.position;
        }
        return true;
    case EventKind::TouchUp:
    case EventKind::TouchCancel: {
        Finger* f = FindFinger(e.id);
        // True here means "consumed": returning false for an unknown finger would leave the event
        // at the head of the queue and block those behind it.
        if (!f) return true;
        if (std::find(touched.begin(), touched.end(), e.id) != touched.end()) return false;
        touched.push_back(e.id);
        // A cancel carries no position of its own, so the finger keeps its last one.
        if (e.kind == EventKind::TouchUp) f->position = e.position;
        f->ended = true;
        f->canceled = e.kind == EventKind::TouchCancel;
        return true;
    }
    case EventKind::MouseMove:
        rawMouse_ = e.position;
        if (mouseProducesTouch)
            for (Finger& f : fingers_)
                if (f.fromMouse && !f.ended) f.position = e.position;
        return true;
    case EventKind::MouseDown:
    case EventKind::MouseUp: {
        if (e.id < 0 || e.id > 2) return true;
        // One change per button and frame: a release right after its press waits for the next
        // sample.
        if (buttons[static_cast<std::size_t>(e.id)]) return false;
        const bool down = e.kind == EventKind::MouseDown;
        // A repeated press or release that matches the current state is dropped and doesn't use up
        // the frame's change.
        if (rawButtons_[static_cast<std::size_t>(e.id)] == down) return true;
        buttons[static_cast<std::size_t>(e.id)] = true;
        rawButtons_[static_cast<std::size_t>(e.id)] = down;
        rawMouse_ = e.position;
        if (mouseTouch) {
            // The left button doubles as touch 0 (only when no real finger 0 is down).
            touched.push_back(0);
            if (down && !FindFinger(0)) {
                fingers_.push_back({0, e.position, e.position, e.position});
                fingers_.back().fromMouse = true;
            } else if (!down) {
                // Only a finger that the mouse created is ended here; a real finger 0 stays down.
                if (Finger* f = FindFinger(0); f && f->fromMouse) {
                    f->position = e.position;
                    f->ended = true;
                }
            }
        }
        return true;
    }
    case EventKind::Scroll:
        // Scroll steps add up within a frame: (0, 1) and (0, 2) give (0, 3). Sample resets the
        // sum.
        scrollDelta += e.position;
        return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
        const bool down = e.kind == EventKind::KeyDown;
        const bool held = std::find(rawKeys_.begin(), rawKeys_.end(), e.id) != rawKeys_.end();
        // Drops auto-repeat: a KeyDown for a held key changes nothing, and neither does a KeyUp
        // for a key that isn't held.
        if (held == down) return true;
        if (!once(keys, e.id)) return false;
        if (down) rawKeys_.push_back(e.id);
        else std::erase(rawKeys_, e.id);
        (down ? keysDown : keysUp).push_back(e.id);
        return true;
    }
    }
    return true;
}

void InputState::Sample(float deltaTime) {
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.reportedEnd; });
    keysDown.clear();
    keysUp.clear();
    scrollDelta = {};
    // Must be copied before the events are applied, as the down and up edges below compare the old
    // state with the new one.
    const std::array<bool, 3> wasHeld = rawButtons_;
    std::vector<int> touched, keys;
    std::array<bool, 3> buttons{};
    {
        std::lock_guard lock(mutex_);
        while (!pending_.empty()) {
            // Stops at the first event that has to wait, even if later ones concern other devices,
            // so the order of events is kept.
            if (!Apply(pending_.front(), touched, keys, buttons)) break;
            pending_.pop_front();
        }
    }

    touches.clear();
    for (Finger& f : fingers_) {
        // When the first finger has gone, a silently tracked one takes its place without a Began
        // phase, because began is cleared here.
        if (!multiTouchEnabled && !touches.empty()) {
            // Only the first finger exists; the others are tracked silently.
            if (!f.began && f.ended) f.reportedEnd = true;
            f.began = false;
            f.lastSampled = f.position;
            continue;
        }
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.rawPosition = f.start;
        t.deltaTime = deltaTime;
        // A finger sampled at (10, 10) and now at (13, 10) gets the delta (3, 0) and the phase
        // Moved. In its first frame the delta is zero even if it moved.
        t.deltaPosition = f.began ? Vector2() : f.position - f.lastSampled;
        if (f.began) {
            t.phase = TouchPhase::Began; // an end in the same frame is reported next frame
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // Keeps the record for this frame's report and lets the next Sample erase it, so an
            // end is reported once.
            f.reportedEnd = true;
        } else {
            t.phase = t.deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.began = false;
        f.lastSampled = f.position;
        touches.push_back(t);
    }

    // Mouse: buttons from the raw state, or the first touch when simulating.
    mousePosition = Vector3(rawMouse_.x, rawMouse_.y, 0);
    for (std::size_t b = 0; b < 3; ++b) {
        mouseHeld[b] = rawButtons_[b];
        mouseDown[b] = !wasHeld[b] && rawButtons_[b];
        mouseUp[b] = wasHeld[b] && !rawButtons_[b];
        // Down and up inside one frame are spread by Apply, so one of them is set at most.
    }
    // The first touch not made by the mouse overrides the position and button 0; buttons 1 and 2
    // keep their real state. Touches made by the mouse are skipped, since the raw state already
    // covers them.
    if (simulateMouseWithTouches && !touches.empty()) {
        const Touch* real = nullptr;
        for (const Touch& t : touches) {
            bool fromMouse = false;
            for (const Finger& f : fingers_)
                if (f.id == t.fingerId && f.fromMouse) fromMouse = true;
            if (!fromMouse) {
                real = &t;
                break;
            }
        }
        if (real) {
            mousePosition = Vector3(real->position.x, real->position.y, 0);
            mouseDown[0] = real->phase == TouchPhase::Began;
            mouseUp[0] = real->phase == TouchPhase::Ended || real->phase == TouchPhase::Canceled;
            // In the frame where the touch ends, up is true and held is already false.
            mouseHeld[0] = !mouseUp[0];
        }
    }
    keysHeld = rawKeys_;
}

} // namespace detail

namespace {
InputState& In() { return Rt().input; }
bool Has(const std::vector<int>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), static_cast<int>(k)) != v.end();
}
} // namespace

int Input::touchCount() { return static_cast<int>(In().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = In().touches;
    // An index outside the list gives a default Touch instead of failing.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return In().touches; }
bool Input::touchSupported() { return true; }
bool Input::multiTouchEnabled() { return In().multiTouchEnabled; }
// Takes effect at the next Sample; the current touch list stays as it is.
void Input::SetMultiTouchEnabled(bool on) { In().multiTouchEnabled = on; }
bool Input::simulateMouseWithTouches() { return In().simulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool on) { In().simulateMouseWithTouches = on; }
bool Input::mouseProducesTouch() { return In().mouseProducesTouch; }
void Input::SetMouseProducesTouch(bool on) { In().mouseProducesTouch = on; }
Vector3 Input::mousePosition() { return In().mousePosition; }
Vector2 Input::mouseScrollDelta() { return In().scrollDelta; }
bool Input::mousePresent() { return true; }
// The range test comes first, so an unknown button reads as false without touching the array.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && In().mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && In().mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && In().mouseUp[static_cast<std::size_t>(b)]; }
bool Input::GetKey(KeyCode k) { return Has(In().keysHeld, k); }
bool Input::GetKeyDown(KeyCode k) { return Has(In().keysDown, k); }
bool Input::GetKeyUp(KeyCode k) { return Has(In().keysUp, k); }
// Mouse buttons count as keys here, and so does a touch that simulates button 0.
bool Input::anyKey() { return !In().keysHeld.empty() || In().mouseHeld[0] || In().mouseHeld[1] || In().mouseHeld[2]; }
bool Input::anyKeyDown() { return !In().keysDown.empty() || In().mouseDown[0] || In().mouseDown[1] || In().mouseDown[2]; }

using K = InputState::EventKind;
// Like the other injector calls, this only queues the event; getters show it after a later Sample.
void InputInjector::TouchDown(int id, Vector2 p) { In().Post({K::TouchDown, id, p}); }
void InputInjector::TouchMove(int id, Vector2 p) { In().Post({K::TouchMove, id, p}); }
void InputInjector::TouchUp(int id, Vector2 p) { In().Post({K::TouchUp, id, p}); }
void InputInjector::TouchCancel(int id) { In().Post({K::TouchCancel, id, {}}); }
void InputInjector::MouseMove(Vector2 p) { In().Post({K::MouseMove, 0, p}); }
void InputInjector::MouseDown(int b, Vector2 p) { In().Post({K::MouseDown, b, p}); }
void InputInjector::MouseUp(int b, Vector2 p) { In().Post({K::MouseUp, b, p}); }
// The scroll amount travels in the event's position field, where Apply picks it up.
void InputInjector::MouseScroll(Vector2 d) { In().Post({K::Scroll, 0, d}); }
void InputInjector::KeyDown(KeyCode k) { In().Post({K::KeyDown, static_cast<int>(k), {}}); }
void InputInjector::KeyUp(KeyCode k) { In().Post({K::KeyUp, static_cast<int>(k), {}}); }
void InputInjector::ReleaseAll() { In().ReleaseAll(); }

} // namespace engine
