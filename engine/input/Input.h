#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Keys, pointer, touches, accelerometer and virtual axes and buttons, as seen during one frame.
// The frame loop calls BeginFrame once per frame before the platform feeds this frame's events;
// game code reads. Down and up edges last for the frame they happened in, so a key pressed and
// released within one frame reports both GetKeyDown and GetKeyUp. Main thread only.
class Input {
public:
    Input() = delete;

    // ---- Reading: keys ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By enum name or input name ("escape", "left shift"); an unknown name logs once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- Reading: pointer (pixels, origin bottom-left; z is 0) ----
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();  // this frame's scrolling

    // ---- Reading: touches ----
    // While touchSupported is false and no touches are fed, pointer button 0 is reported as
    // the touch with fingerId 0.
    static int touchCount();
    // Index out of range logs and returns a default touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static inline bool touchSupported = false;  // the platform reports touches itself
    // When off, only the first finger down is seen.
    static inline bool multiTouchEnabled = true;

    static Vector3 acceleration();

    // ---- Reading: axes and buttons by name ----
    // Built in: "Horizontal" (left/right arrows, A/D), "Vertical" (down/up arrows, S/W),
    // "Mouse X", "Mouse Y" (pointer movement), "Mouse ScrollWheel". Any other name is a virtual
    // axis written by SetAxis. A non-zero virtual value wins over the keys.
    // GetAxis eases keyboard values in and out when BeginFrame is given the frame time;
    // GetAxisRaw reads them as -1, 0 or 1.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0.0f); }

    // Built in: "Jump" (Space), "Submit" (Return, keypad Enter), "Cancel" (Escape),
    // "Fire1" (left Ctrl, mouse 0), "Fire2" (left Alt, mouse 1), "Fire3" (left Shift, mouse 2).
    // Any name can also be pressed virtually; a button reads pressed when a key or the
    // virtual press holds it.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButton(std::string_view name, bool pressed);
    static void SetButtonDown(std::string_view name) { SetButton(name, true); }
    static void SetButtonUp(std::string_view name) { SetButton(name, false); }

    // ---- Feeding (frame loop, window backend, script driver, tests) ----
    // Ends last frame's edges, advances touches (Began/Moved -> Stationary, Ended and
    // Canceled touches leave) and moves eased axes by deltaTime seconds (0: no easing).
    static void BeginFrame(float deltaTime = 0.0f);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void SetMousePosition(Vector2 position);
    // clickCount is the platform's click count (2 for a double click); emulated touches take
    // it as their tapCount.
    static void SetMouseButton(int button, bool pressed, int clickCount = 1);
    static void AddScroll(Vector2 delta);

    // Replaces this frame's touches with a complete list from the platform.
    static void SetTouches(const std::vector<Touch>& touches);
    // Finger events. A touch that begins and ends in one frame reports Began in that frame
    // and Ended in the next.
    static void BeginTouch(int fingerId, Vector2 position, int tapCount = 1);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);

    static void SetAcceleration(Vector3 value);

    // Back to a fresh start: nothing held, no touches, no virtual values, switches at defaults.
    static void Reset();
};

}  // namespace engine
