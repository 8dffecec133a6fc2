/*
 * Turns key, mouse, touch and axis events into state that game code can query for the length of
 * one frame. The feeding calls write into a single State behind S(), marking edges and touch
 * phases as events arrive, and the readers look them up there. BeginFrame closes the frame by
 * dropping edges and finished touches, so events are fed after it and before the reads they should
 * affect. Mouse button 0 also drives an emulated touch, reported only while there are no fed
 * touches and touchSupported is off.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Press state of one key or virtual button. The edge flags are set only when held really changes,
// so key repeat adds no second down, while a press and release inside one frame leave both flags
// set with held false.
struct Edges {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame

    void Press() {
        if (held) return;
        held = true;
        down = true;
    }
    void Release() {
        if (!held) return;
        held = false;
        up = true;
    }
    void EndFrame() { down = up = false; }
};

// A touch plus the bookkeeping that spreads a very short tap over two frames: Began is reported in
// one and the stored end phase in the next, after which Advance lets the slot go.
struct TouchSlot {
    Touch touch;
    bool endPending = false;  // ended in the frame it began: reported next frame
    TouchPhase pendingPhase = TouchPhase::Ended;

    // A pending end counts as over although the phase still reads Began, so later moves and a
    // second end are ignored.
    bool Active() const {
        return !endPending && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
    void MoveTo(Vector2 p) {
        if (p == touch.position) return;
        // Several moves in a frame add up: x going 10, 14, 13 leaves a delta of 3. Began is kept
        // below, so a finger that moves in its first frame still reports its start.
        touch.deltaPosition += p - touch.position;
        touch.position = p;
        if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
    }
    void Finish(TouchPhase phase) {
        if (touch.phase == TouchPhase::Began) {
            endPending = true;
            pendingPhase = phase;
        } else {
            touch.phase = phase;
        }
    }
    // False when the touch is over and leaves the list.
    bool Advance() {
        // An ended phase has already been readable for its frame, so the slot leaves now; a
        // pending one becomes readable here and leaves at the next call.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return false;
        touch.deltaPosition = Vector2::zero();
        if (endPending) {
            endPending = false;
            touch.phase = pendingPhase;
        } else {
            touch.phase = TouchPhase::Stationary;
        }
        return true;
    }
};

// Keyboard value of "Horizontal"/"Vertical", eased towards the keys like a stick.
struct EasedAxis {
    KeyCode negative[2];
    KeyCode positive[2];
    float value = 0.0f;
    // Frame of the last Step. State::frame starts at 1, so 0 here lets the very first read step
    // the axis.
    unsigned long steppedFrame = 0;
};

constexpr float kAxisSensitivity = 3.0f;  // units per second towards a held key
constexpr float kAxisGravity = 3.0f;      // units per second back to rest
constexpr float kMouseAxisScale = 0.1f;   // pixels (or wheel notches) to axis units
constexpr int kMouseButtons = 3;

struct ButtonBinding {
    std::string_view name;
    KeyCode keys[2];
};

constexpr ButtonBinding kButtons[] = {
    {"Jump", {KeyCode::Space, KeyCode::None}},
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter}},
    {"Cancel", {KeyCode::Escape, KeyCode::None}},
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1}},
    {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2}},
};

struct State {
    std::array<Edges, kKeyCodeCount> keys{};
    Vector2 mouse;
    Vector2 mouseAtFrameStart;
    Vector2 scroll;
    std::vector<TouchSlot> touches;
    TouchSlot emulated;
    bool emulatedPresent = false;
    Vector3 acceleration;
    std::map<std::string, float, std::less<>> virtualAxes;
    std::map<std::string, Edges, std::less<>> virtualButtons;
    EasedAxis horizontal{{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}};
    EasedAxis vertical{{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}};
    unsigned long frame = 1;
    float deltaTime = 0.0f;
    std::set<std::string, std::less<>> warned;
};

State& S() {
    static State state;
    return state;
}

// Rejects None at 0 as well as values outside the enum, so an accepted key is a valid index into
// State::keys.
bool ValidKey(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount;
}

const Edges* KeyEdges(KeyCode key) { return ValidKey(key) ? &S().keys[static_cast<int>(key)] : nullptr; }

// Game code reads names every frame: say it once per name, not every frame.
void WarnOnce(std::string_view what, std::string_view name) {
    // The kind is part of the key, so an axis and a button of the same name each get their own
    // warning. Reset forgets these names, after which they can be logged again.
    std::string key = std::string(what) + ":" + std::string(name);
    if (S().warned.insert(key).second)
        Log::Warning("Input: no " + std::string(what) + " named '" + std::string(name) + "'");
}

KeyCode NamedKey(std::string_view name) {
    KeyCode key = KeyCodeFromName(name);
    if (key == KeyCode::None) WarnOnce("key", name);
    return key;
}

KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

// Opposite keys cancel: left and right together give 0, and holding both keys of one side still
// gives 1. The array is indexed unchecked, so an EasedAxis may hold only valid key codes.
float RawKeys(const EasedAxis& axis) {
    auto held = [](const KeyCode (&ks)[2]) {
        return S().keys[static_cast<int>(ks[0])].held || S().keys[static_cast<int>(ks[1])].held;
    };
    return (held(axis.positive) ? 1.0f : 0.0f) - (held(axis.negative) ? 1.0f : 0.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Advances an axis at most once per frame, however often it is read, so the first eased read fixes
// the value until the next frame. With a positive key held and a deltaTime of 0.1 the value goes
// 0, 0.3, 0.6, 0.9, 1.
void Step(EasedAxis& axis) {
    State& s = S();
    if (axis.steppedFrame == s.frame) return;
    axis.steppedFrame = s.frame;
    float target = RawKeys(axis);
    if (s.deltaTime <= 0.0f) {
        axis.value = target;
    } else if (target != 0.0f) {
        // At 0.6 with the opposite key held and a deltaTime of 0.1, the value drops to 0 and
        // reaches -0.3 in the same call.
        if (axis.value * target < 0.0f) axis.value = 0.0f;  // reversing snaps through rest
        axis.value = MoveTowards(axis.value, target, kAxisSensitivity * s.deltaTime);
    } else {
        axis.value = MoveTowards(axis.value, 0.0f, kAxisGravity * s.deltaTime);
    }
}

EasedAxis* EasedAxisNamed(std::string_view name) {
    if (name == "Horizontal") return &S().horizontal;
    if (name == "Vertical") return &S().vertical;
    return nullptr;
}

// The pointer's built-in axes; false for any other name.
bool PointerAxis(std::string_view name, float& out) {
    State& s = S();
    if (name == "Mouse X") out = (s.mouse.x - s.mouseAtFrameStart.x) * kMouseAxisScale;
    else if (name == "Mouse Y") out = (s.mouse.y - s.mouseAtFrameStart.y) * kMouseAxisScale;
    else if (name == "Mouse ScrollWheel") out = s.scroll.y * kMouseAxisScale;
    else return false;
    return true;
}

// Sources are tried in order: a non-zero virtual value, the key axes, the pointer axes. A virtual
// value is returned as stored, without clamping or easing, and a virtual 0 hands a built-in name
// back to the keys or pointer.
float ReadAxis(std::string_view name, bool raw) {
    State& s = S();
    auto v = s.virtualAxes.find(name);
    bool hasVirtual = v != s.virtualAxes.end();
    if (hasVirtual && v->second != 0.0f) return v->second;
    if (EasedAxis* axis = EasedAxisNamed(name)) {
        if (raw) return RawKeys(*axis);
        Step(*axis);
        return axis->value;
    }
    float pointer = 0.0f;
    if (PointerAxis(name, pointer)) return pointer;
    // A name once written by SetAxis is known even while it holds 0, so it reads 0 without a
    // warning.
    if (!hasVirtual) WarnOnce("axis", name);
    return 0.0f;
}

const ButtonBinding* BuiltInButton(std::string_view name) {
    for (const auto& b : kButtons)
        if (b.name == name) return &b;
    return nullptr;
}

template <class F>
bool AnyBoundKey(const ButtonBinding* b, F&& test) {
    if (!b) return false;
    for (KeyCode k : b->keys)
        if (k != KeyCode::None && test(S().keys[static_cast<int>(k)])) return true;
    return false;
}

bool ButtonHeld(const ButtonBinding* b, const Edges* v) {
    return (v && v->held) || AnyBoundKey(b, [](const Edges& e) { return e.held; });
}

// Looks a button up; false (with a warning once) when nothing knows the name.
bool FindButton(std::string_view name, const ButtonBinding*& b, const Edges*& v) {
    // Both can be found, since SetButton may add a virtual button under a built-in name; callers
    // combine the two.
    b = BuiltInButton(name);
    auto it = S().virtualButtons.find(name);
    v = it != S().virtualButtons.end() ? &it->second : nullptr;
    if (!b && !v) {
        WarnOnce("button", name);
        return false;
    }
    return true;
}

TouchSlot* FindTouch(int fingerId) {
    for (auto& slot : S().touches)
        if (slot.touch.fingerId == fingerId) return &slot;
    return nullptr;
}

bool EmulatingTouch() { return !Input::touchSupported && S().touches.empty() && S().emulatedPresent; }

bool ValidPosition(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ---- keys ----

bool Input::GetKey(KeyCode key) {
    const Edges* e = KeyEdges(key);
    return e && e->held;
}
bool Input::GetKeyDown(KeyCode key) {
    const Edges* e = KeyEdges(key);
    return e && e->down;
}
bool Input::GetKeyUp(KeyCode key) {
    const Edges* e = KeyEdges(key);
    return e && e->up;
}
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

bool Input::anyKey() {
    // Mouse buttons live in the same array and count as keys here; virtual buttons do not.
    return std::any_of(S().keys.begin(), S().keys.end(), [](const Edges& e) { return e.held; });
}
bool Input::anyKeyDown() {
    return std::any_of(S().keys.begin(), S().keys.end(), [](const Edges& e) { return e.down; });
}

// ---- pointer ----

Vector3 Input::mousePosition() { return Vector3(S().mouse); }

bool Input::GetMouseButton(int button) {
    // The range is checked before the cast because neighbouring codes can be real keys: button -1
    // would map to F12.
    return button >= 0 && button < kMouseButtons && GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyUp(MouseKey(button));
}
Vector2 Input::mouseScrollDelta() { return S().scroll; }

// ---- touches ----

std::vector<Touch> Input::touches() {
    std::vector<Touch> out;
    if (EmulatingTouch()) {
        out.push_back(S().emulated.touch);
        return out;
    }
    for (const auto& slot : S().touches) {
        out.push_back(slot.touch);
        if (!multiTouchEnabled) break;
    }
    return out;
}

int Input::touchCount() {
    if (EmulatingTouch()) return 1;
    int n = static_cast<int>(S().touches.size());
    return multiTouchEnabled ? n : std::min(n, 1);
}

Touch Input::GetTouch(int index) {
    // Checked against touchCount rather than the list size, so with multi-touch off index 1 is out
    // of range even when two slots exist.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    if (EmulatingTouch()) return S().emulated.touch;
    return S().touches[static_cast<size_t>(index)].touch;
}

Vector3 Input::acceleration() { return S().acceleration; }

// ---- axes and buttons ----

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }

void Input::SetAxis(std::string_view name, float value) {
    if (name.empty()) {
        Log::Warning("Input.SetAxis: empty axis name ignored");
        return;
    }
    if (!std::isfinite(value)) {
        Log::Warning("Input.SetAxis: non-finite value for '" + std::string(name) + "' read as 0");
        // Stored as 0 rather than dropped, so an earlier value does not stay in force.
        value = 0.0f;
    }
    auto it = S().virtualAxes.find(name);
    if (it == S().virtualAxes.end()) S().virtualAxes.emplace(std::string(name), value);
    else it->second = value;
}

bool Input::GetButton(std::string_view name) {
    const ButtonBinding* b;
    const Edges* v;
    return FindButton(name, b, v) && ButtonHeld(b, v);
}

bool Input::GetButtonDown(std::string_view name) {
    const ButtonBinding* b;
    const Edges* v;
    if (!FindButton(name, b, v)) return false;
    return (v && v->down) || AnyBoundKey(b, [](const Edges& e) { return e.down; });
}

bool Input::GetButtonUp(std::string_view name) {
    const ButtonBinding* b;
    const Edges* v;
    if (!FindButton(name, b, v)) return false;
    // Letting go of one of two bound keys while the other is held is no release.
    bool up = (v && v->up) || AnyBoundKey(b, [](const Edges& e) { return e.up; });
    // Held is tested across all sources, so a virtual press also blocks the release: letting go of
    // Space while SetButton holds "Jump" reports nothing.
    return up && !ButtonHeld(b, v);
}

void Input::SetButton(std::string_view name, bool pressed) {
    if (name.empty()) {
        Log::Warning("Input.SetButton: empty button name ignored");
        return;
    }
    auto it = S().virtualButtons.find(name);
    // Releasing an unknown name also creates it, with no edge set, and from then on reads of that
    // name no longer warn.
    if (it == S().virtualButtons.end()) it = S().virtualButtons.emplace(std::string(name), Edges{}).first;
    if (pressed) it->second.Press();
    else it->second.Release();
}

// ---- feeding ----

void Input::BeginFrame(float deltaTime) {
    State& s = S();
    // A frame nobody read still eases, with the keys as they ended it.
    Step(s.horizontal);
    // Both steps must come before frame and deltaTime change: they finish the old frame with its
    // own time, and do nothing for an axis that a read has already stepped.
    Step(s.vertical);
    ++s.frame;
    s.deltaTime = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    for (auto& k : s.keys) k.EndFrame();
    for (auto& [name, b] : s.virtualButtons) b.EndFrame();
    s.scroll = Vector2::zero();
    s.mouseAtFrameStart = s.mouse;
    // The predicate also moves each kept touch on to its next phase; std::erase_if applies it
    // exactly once per element.
    std::erase_if(s.touches, [](TouchSlot& t) { return !t.Advance(); });
    if (s.emulatedPresent) s.emulatedPresent = s.emulated.Advance();
}

void Input::PressKey(KeyCode key) {
    if (!ValidKey(key)) {
        Log::Warning("Input.PressKey: not a key (" + std::to_string(static_cast<int>(key)) + ")");
        return;
    }
    // Mouse codes go through SetMouseButton so that the emulated touch follows button 0 here too.
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
        SetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), true);
        return;
    }
    S().keys[static_cast<int>(key)].Press();
}

void Input::ReleaseKey(KeyCode key) {
    if (!ValidKey(key)) {
        Log::Warning("Input.ReleaseKey: not a key (" + std::to_string(static_cast<int>(key)) + ")");
        return;
    }
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
        SetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), false);
        return;
    }
    S().keys[static_cast<int>(key)].Release();
}

void Input::SetMousePosition(Vector2 position) {
    if (!ValidPosition(position)) {
        Log::Warning("Input.SetMousePosition: non-finite position ignored");
        return;
    }
    State& s = S();
    s.mouse = position;
    if (s.emulatedPresent && s.emulated.Active()) s.emulated.MoveTo(position);
}

void Input::SetMouseButton(int button, bool pressed, int clickCount) {
    if (button < 0 || button >= kMouseButtons) {
        Log::Warning("Input.SetMouseButton: no mouse button " + std::to_string(button));
        return;
    }
    State& s = S();
    Edges& e = s.keys[static_cast<int>(MouseKey(button))];
    // Press and Release ignore repeats, so the earlier state is needed to tell a real change;
    // without it a repeated press of button 0 would restart the emulated touch.
    bool was = e.held;
    if (pressed) e.Press();
    else e.Release();
    if (button != 0 || was == pressed) return;
    if (pressed) {
        s.emulated = TouchSlot{};
        s.emulated.touch = Touch{0, s.mouse, Vector2::zero(), TouchPhase::Began, std::max(1, clickCount)};
        s.emulatedPresent = true;
    } else if (s.emulatedPresent && s.emulated.Active()) {
        s.emulated.Finish(TouchPhase::Ended);
    }
}

void Input::AddScroll(Vector2 delta) {
    if (!ValidPosition(delta)) {
        Log::Warning("Input.AddScroll: non-finite delta ignored");
        return;
    }
    S().scroll += delta;
}

// Phases are taken as given. If no new list follows the next BeginFrame, ongoing touches turn
// Stationary and ended ones leave.
void Input::SetTouches(const std::vector<Touch>& touches) {
    State& s = S();
    s.touches.clear();
    for (const Touch& t : touches) {
        if (!ValidPosition(t.position) || !ValidPosition(t.deltaPosition)) {
            Log::Warning("Input.SetTouches: touch " + std::to_string(t.fingerId) + " with a non-finite position dropped");
            continue;
        }
        s.touches.push_back(TouchSlot{t});
    }
}

void Input::BeginTouch(int fingerId, Vector2 position, int tapCount) {
    if (!ValidPosition(position)) {
        Log::Warning("Input.BeginTouch: non-finite position ignored");
        return;
    }
    State& s = S();
    // The same finger is excluded, so with multi-touch off it can still begin again, and touches
    // that are already over do not block a new one.
    bool othersDown = std::any_of(s.touches.begin(), s.touches.end(), [&](const TouchSlot& t) {
        return t.touch.fingerId != fingerId && t.Active();
    });
    if (!multiTouchEnabled && othersDown) return;
    TouchSlot slot;
    slot.touch = Touch{fingerId, position, Vector2::zero(), TouchPhase::Began, std::max(1, tapCount)};
    // A repeated begin overwrites the finger's old touch, even one that ended earlier this frame,
    // instead of adding a second slot with the same id.
    if (TouchSlot* existing = FindTouch(fingerId)) *existing = slot;
    else s.touches.push_back(slot);
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    if (!ValidPosition(position)) {
        Log::Warning("Input.MoveTouch: non-finite position ignored");
        return;
    }
    TouchSlot* t = FindTouch(fingerId);
    if (t && t->Active()) t->MoveTo(position);
}

void Input::EndTouch(int fingerId, Vector2 position) {
    // Moving first puts the last stretch into deltaPosition. With a non-finite position the move
    // is dropped with a warning, but the touch still ends.
    MoveTouch(fingerId, position);
    EndTouch(fingerId);
}

void Input::EndTouch(int fingerId) {
    TouchSlot* t = FindTouch(fingerId);
    if (t && t->Active()) t->Finish(TouchPhase::Ended);
}

void Input::CancelTouch(int fingerId) {
    TouchSlot* t = FindTouch(fingerId);
    if (t && t->Active()) t->Finish(TouchPhase::Canceled);
}

void Input::SetAcceleration(Vector3 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Log::Warning("Input.SetAcceleration: non-finite value ignored");
        return;
    }
    S().acceleration = value;
}

void Input::Reset() {
    S() = State{};
    // The two switches are static members outside State, so the assignment above does not cover
    // them.
    touchSupported = false;
    multiTouchEnabled = true;
}

}  // namespace engine
