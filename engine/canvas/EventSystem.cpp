/*
 * Keeps one state record per mouse or finger pointer and turns its movement into enter, exit,
 * press, drag, click, drop and scroll events. A frame hook calls Process, which drops pointers
 * that are gone, finds the topmost graphic under each remaining one and passes that hit through
 * press, hover, drag and release in this order. Selection is shared by the pointers and changes
 * only one step at a time. Handlers may destroy objects at many points, so objects are held in Ref
 * and checked again before they are used.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventInterfaces.h"
#include "engine/canvas/ExecuteEvents.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Counted from press to press in unscaled time, so slowing or pausing the game does not change it.
constexpr float kDoubleClickTime = 0.3f;

// Gives no point for a world space canvas, as its corners are not screen positions. For other
// canvases the corners are used as pixels directly.
std::optional<Vector2> ScreenPointOf(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    auto* rt = ComponentCast<RectTransform>(go->transform());
    if (!rt) return std::nullopt;
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    if (canvas->rootCanvas()->renderMode == RenderMode::WorldSpace) return std::nullopt;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // The middle of two opposite corners: (100, 50) and (300, 90) give (200, 70).
    return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// The object's own Text comes first, then its input field, then the first enabled Text below it.
// An input field answers with what its text component shows and uses its own value only without
// one.
std::optional<std::string> TextOf(GameObject* go) {
    if (!go) return std::nullopt;
    if (auto* t = go->GetComponent<Text>()) return t->text();
    if (auto* field = go->GetComponent<InputField>()) {
        if (field->textComponent) return field->textComponent->text();
        return field->text();
    }
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled()) return t->text();
    return std::nullopt;
}

// Fills only empty hooks, so one installed elsewhere stays. Process repeats this each frame, which
// restores a hook that has been emptied.
void InstallScriptHooks() {
    if (!ScriptHooks::screenPoint) ScriptHooks::screenPoint = ScreenPointOf;
    if (!ScriptHooks::textOf) ScriptHooks::textOf = TextOf;
}

// The nearest ancestor of a that also holds b. Null, for a missing object or separate trees, makes
// HandleEnterExit walk all the way to the root.
Transform* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t;
    return nullptr;
}

}  // namespace

ENGINE_STARTUP {
    InstallScriptHooks();
    FrameHooks::AddHook(FramePhase::BeforeFixed, [] { EventSystem::current()->Process(); });
    FrameHooks::AddResetHook([] { EventSystem::current()->Reset(); });
}

EventSystem* EventSystem::current() {
    static EventSystem system;
    return &system;
}

// Drops pointers and selection without sending exit, up or deselect events, and puts the public
// settings back to their defaults.
void EventSystem::Reset() {
    pointers_.clear();
    selected_ = nullptr;
    selecting_ = false;
    pixelDragThreshold = 10;
    sendEvents = true;
    pointerRaycasts_ = 0;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Refuses calls from within OnSelect and OnDeselect, which would otherwise nest one selection
    // change inside another.
    if (selecting_) {
        Log::Error("SetSelectedGameObject called while a selection is being made");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    Ref<GameObject> old = selected_;
    // Changed before any event goes out, so OnDeselect already sees the new selection.
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old.get(), [](IDeselectHandler* h) { h->OnDeselect(); });
    // OnDeselect may have destroyed the new object; the Ref is then null and go must not be used.
    if (go && selected_.get() == go)
        ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (auto it = pointers_.find(pointerId); it != pointers_.end())
        return it->second.data.pointerEnter.get() != nullptr;
    // Reached for -1 only when there is no mouse entry, as Process removes it while touch is in
    // use.
    if (pointerId == -1)
        for (auto& [id, p] : pointers_)
            if (p.data.pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    // The result points into the map entry and is valid until that pointer is erased or Reset
    // runs.
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> out;
    const auto& graphics = Canvas::CachedDrawOrder();
    // What is drawn last lies on top, so the list is walked backwards. An object with several
    // graphics is listed once, at its topmost place.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = it->get();
        if (g && GraphicRaycaster::Hits(*g, screenPoint) &&
            std::find(out.begin(), out.end(), g->gameObject()) == out.end())
            out.push_back(g->gameObject());
    }
    return out;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) const {
    const auto& graphics = Canvas::CachedDrawOrder();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (Graphic* g = it->get(); g && GraphicRaycaster::Hits(*g, screenPoint)) return g->gameObject();
    return nullptr;
}

void EventSystem::Process() {
    InstallScriptHooks();
    // Pointer records stay as they are while events are off; a held press is neither ended nor
    // released here.
    if (!sendEvents) return;
    fieldsChecked_ = false;
    if (Input::touchSupported) {
        // Switching to touch ends the mouse pointer's press and hover first, so no control stays
        // pressed or highlighted.
        if (auto mouse = pointers_.find(-1); mouse != pointers_.end()) {
            ForgetPointer(mouse->second);
            pointers_.erase(mouse);
        }
        std::vector<int> seen;
        for (const Touch& t : Input::touches()) {
            seen.push_back(t.fingerId);
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            Pointer& p = pointers_[t.fingerId];
            if (!pressed && !p.held) continue;  // a finger that went down before we looked
            ProcessPointer(p, t.fingerId, t.position, pressed, released, Vector2::zero());
            if (released) {
                // A lifted finger is over nothing any more.
                HandleEnterExit(p, nullptr);
                pointers_.erase(t.fingerId);
            }
        }
        // Catches fingers that vanished from the touch list without an Ended or Canceled phase.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
                ForgetPointer(it->second);
                it = pointers_.erase(it);
            } else {
                ++it;
            }
        }
    } else {
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            if (it->first != -1) {
                ForgetPointer(it->second);
                it = pointers_.erase(it);
            } else {
                ++it;
            }
        }
        Vector3 m = Input::mousePosition();
        ProcessPointer(pointers_[-1], -1, Vector2(m.x, m.y), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                       Input::mouseScrollDelta());
    }
    // Runs after the pointers, so a control selected by this frame's press gets its first update
    // in the same frame.
    if (GameObject* sel = selected_.get())
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler* h) { h->OnUpdateSelected(); });
}

void EventSystem::ProcessPointer(Pointer& p, int id, Vector2 position, bool pressed, bool released, Vector2 scroll) {
    PointerEventData& e = p.data;
    e.pointerId = id;
    e.button = 0;
    // A pointer's first frame has no earlier position; without this check it would report a jump
    // from the default one.
    e.delta = p.seen ? position - e.position : Vector2::zero();
    e.position = position;
    p.seen = true;
    // A still pointer over an unchanged UI hits what it hit; scene objects in front of a
    // camera canvas may move at any time, so with a blocking test every frame looks again.
    bool still = !pressed && !released && scroll == Vector2::zero() && p.hitPosition == position &&
                 !GraphicRaycaster::objectInFront && (p.hit || !p.hit.WasDestroyed());
    // Must come before the version is compared, since the check is what turns written fields into
    // a change. Once per frame serves all pointers.
    if (still && !fieldsChecked_) {
        // Values written into fields since the last frame count as changes too.
        Canvas::CheckWrittenFields();
        fieldsChecked_ = true;
    }
    // A kept hit may also be null, meaning nothing was there, but a hit object destroyed since
    // then forces a new test.
    still = still && p.hitVersion == Canvas::changeVersion();
    if (!still) {
        ++pointerRaycasts_;
        p.hit = RaycastTop(position);
        p.hitPosition = position;
        p.hitVersion = Canvas::changeVersion();
    }
    // Held by Ref, so when a handler destroys the object the steps after it get null.
    Ref<GameObject> hit = p.hit;
    if (pressed) Press(p, hit.get());
    HandleEnterExit(p, hit.get());
    Drag(p);
    if (released && p.held) Release(p, hit.get());
    if (scroll != Vector2::zero() && hit) {
        // Scrolling goes out in a copy because it uses delta for the wheel, while the pointer's
        // own delta must remain its movement.
        PointerEventData s = e;
        s.delta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.get(), [&](IScrollHandler* h) { h->OnScroll(s); });
    }
}

void EventSystem::Press(Pointer& p, GameObject* hitObject) {
    PointerEventData& e = p.data;
    Ref<GameObject> hit = hitObject;
    e.eligibleForClick = true;
    e.delta = Vector2::zero();
    e.dragging = false;
    e.used = false;
    e.pressPosition = e.position;
    // Pressing anywhere but the selected control drops the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit.get()) != selected_.get()) SetSelectedGameObject(nullptr);
    // The control gets its enter event before its press. The call in ProcessPointer then finds
    // nothing to do unless the hit has changed.
    HandleEnterExit(p, hit.get());
    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.get(), [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    // Lets a control that handles clicks but not presses be the pressed one.
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.get());
    float now = Time::unscaledTime();
    // Each press is compared with the one before it, so presses at 5.0, 5.2 and 5.4 on one control
    // count 1, 2 and 3, and a press at 5.9 starts again at 1.
    if (target && target == p.lastPress.get() && now - p.lastPressTime < kDoubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    p.lastPress = target;
    p.lastPressTime = now;
    e.pointerPress = target;
    p.held = true;
    p.useThreshold = true;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.get());
    if (e.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(),
                                                                [&](IInitializePotentialDragHandler* h) {
                                                                    h->OnInitializePotentialDrag(e);
                                                                    // One handler asking for no threshold is enough to
                                                                    // switch it off for this press.
                                                                    if (!h->UsesDragThreshold()) p.useThreshold = false;
                                                                });
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& e = p.data;
    if (!p.held || !e.pointerDrag) return;
    bool moving = e.delta.sqrMagnitude() > 0;
    // A held pointer that rests sends no drag events, even in the middle of a drag.
    if (!moving) return;
    if (!e.dragging) {
        float threshold = p.useThreshold ? static_cast<float>(pixelDragThreshold) : 0.0f;
        // Compares squares to avoid a root. With the default of 10, a move by (6, 8) gives 36 + 64
        // = 100, which is not below 100, so the drag starts. A threshold of 0 starts it on any
        // movement.
        if ((e.pressPosition - e.position).sqrMagnitude() < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.get(),
                                                  [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
        // Set after OnBeginDrag, so that handler still sees dragging as false. The same frame goes
        // on to send the first OnDrag.
        e.dragging = true;
    }
    // A drag takes the pointer from the pressed control: no click follows.
    if (e.pointerPress != e.pointerDrag) {
        if (e.pointerPress)
            ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(),
                                                      [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
    }
    // Checked again because the handlers above may have destroyed the dragged object.
    if (e.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(e); });
}

void EventSystem::Release(Pointer& p, GameObject* hitObject) {
    PointerEventData& e = p.data;
    Ref<GameObject> hit = hitObject;
    Ref<GameObject> pressed = e.pointerPress;
    if (pressed)
        ExecuteEvents::Execute<IPointerUpHandler>(pressed.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    // Looked up after OnPointerUp, from the object now under the pointer: a press that slid off
    // its control finds another handler, or none, and gives no click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.get());
    if (pressed && pressed.get() == clickHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed.get(),
                                                     [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    } else if (e.pointerDrag && e.dragging && hit) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.get(), [&](IDropHandler* h) { h->OnDrop(e); });
    }
    // Comes after click or drop, and dragging is cleared only below, so all the release handlers
    // can tell that a drag was going on.
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    // lastPress and its time are kept, since the next press needs them for its click count.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.dragging = false;
    e.pointerDrag = nullptr;
    p.held = false;
}

void EventSystem::HandleEnterExit(Pointer& p, GameObject* newEnter) {
    PointerEventData& e = p.data;
    std::erase_if(p.hovered, [](const Ref<GameObject>& g) { return !g; });
    GameObject* old = e.pointerEnter.get();
    // Two nulls are not enough to stop: the entered object may have been destroyed while its
    // parents are still hovered, and those must get their exit.
    if (old == newEnter && (old || p.hovered.empty())) return;
    if (!newEnter || !old) {
        // Works on a copy with the real list already empty, so a handler can't disturb the loop.
        auto hovered = p.hovered;
        p.hovered.clear();
        // Innermost first.
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (*it)
                ExecuteEvents::Execute<IPointerExitHandler>(it->get(),
                                                            [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
        old = nullptr;
    }
    Ref<GameObject> target = newEnter;
    // Objects above both the old and the new one get no event: moving between two buttons of one
    // panel exits the first and enters the second, while the panel stays hovered.
    Transform* common = CommonRoot(old, newEnter);
    if (old) {
        // The chain is collected before any event is sent, since a handler may move or destroy the
        // objects being walked.
        std::vector<Ref<GameObject>> leaving;
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) leaving.emplace_back(t->gameObject());
        for (auto& g : leaving) {
            std::erase(p.hovered, g);
            if (g)
                ExecuteEvents::Execute<IPointerExitHandler>(g.get(),
                                                            [&](IPointerExitHandler* x) { x->OnPointerExit(e); });
        }
    }
    // An exit handler may have destroyed the object about to be entered.
    if (!target) {
        e.pointerEnter = nullptr;
        return;
    }
    // Set before the enter events, so their handlers already see the new object; exit handlers
    // above still saw the old one.
    e.pointerEnter = target;
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = target->transform(); t && t != common; t = t->parent()) entering.emplace_back(t->gameObject());
    for (auto& g : entering) {
        if (!g) continue;
        p.hovered.push_back(g);
        ExecuteEvents::Execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler* x) { x->OnPointerEnter(e); });
    }
}

// Ends a pointer that is going away without a real release: a running drag ends, the pressed
// control gets its up event and hover is left, but no click or drop is sent. The callers erase the
// record right after, so the press fields are not cleared here.
void EventSystem::ForgetPointer(Pointer& p) {
    PointerEventData& e = p.data;
    if (p.held && e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    if (p.held && e.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(),
                                                  [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    p.held = false;
    HandleEnterExit(p, nullptr);
}

}  // namespace engine
