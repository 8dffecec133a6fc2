#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeDesc;
class Routine;
class RoutineHandle;
template <class T>
class TypeInfo;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Base of everything attached to a game object. The engine calls the hooks;
// each is optional.
class Component : public Object {
public:
    Component() { objectKind_ = ObjectKind::Component; }
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // The registered description of this component's own type (null when unregistered).
    const TypeDesc* GetTypeDesc() const;
    std::string GetTypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool SendMessage(std::string_view method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view method, std::any arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Enabled flag of behaviours; plain components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}
    virtual void OnAnimatorIK(int) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

    // A small number naming this component's own type once it is on an object (-1 before).
    int TypeSlot() const { return typeSlot_; }

    bool HasStarted() const { return started_; }
    // Set as its destruction begins: GetComponent no longer finds it from then on.
    bool IsDestroyed() const { return destroyed_; }
    bool HasAwoken() const { return awoken_; }
    // Counts how often the object went inactive under this component (coroutines stop then).
    unsigned DeactivationCount() const { return deactivations_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool activeAndEnabled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    int frameSlots_[5] = {-1, -1, -1, -1, -1};  // places in the world's per-frame lists
    unsigned hooks_ = ~0u;                      // FrameHook bits of its type, set when it wakes
    int typeSlot_ = -1;
    int startSlot_ = -1;  // place in the world's start queue while waiting for Start
    unsigned deactivations_ = 0;
};

// A component that can be switched off; delayed calls and coroutines belong to it.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

    // Delayed calls of a registered method by name, on scaled time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Coroutines stop when this component is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    static void Reflect(TypeInfo<Behaviour>& t);

private:
    bool enabled_ = true;
};

namespace detail {
// The slot of a component type: dense numbers, one per type, in the order first met.
int ComponentTypeSlot(const std::type_info& type);
// The registered description of exactly the component's own type (null when that type is not registered).
const TypeDesc* ExactTypeDesc(const Component* c);
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
}  // namespace detail

// dynamic_cast<T*>(c), answered from the component's type slot: the answer depends only on the
// type, so each (type, T) pair is cast once and then read as an offset.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const int slot = c->TypeSlot();
        if (slot < 0) return dynamic_cast<T*>(c);
        static std::vector<std::ptrdiff_t> offsets;
        if (static_cast<size_t>(slot) >= offsets.size()) offsets.resize(slot + 16, detail::kCastUnknown);
        std::ptrdiff_t& offset = offsets[slot];
        if (offset == detail::kCastUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::kCastNone;
        }
        return offset == detail::kCastNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

// Calls a registered method by name on one component. Sets *found when the
// component's type has the method.
bool CallMethod(Component* target, std::string_view method, const std::any* arg, bool* found = nullptr);

struct MethodDesc;
namespace detail {
// The call of CallMethod once the method is known (what its messages name it by: `method`).
bool CallFound(Component* target, const MethodDesc* m, std::string_view method, const std::any* arg);
}  // namespace detail

}  // namespace engine
