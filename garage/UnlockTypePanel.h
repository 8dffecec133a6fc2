#pragma once
#include <concepts>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"

// The garage's unlock panel. For now it carries the static toggling helpers other screens use.
class UnlockTypePanel {
public:
    // Sets the object active or inactive only when its own state differs; a missing or destroyed
    // object is skipped.
    static void ToggleOjectActive(engine::GameObject* obj, bool flag);

    // A component's object.
    template <class C>
        requires std::derived_from<C, engine::Component>
    static void ToggleOjectActive(C* component, bool flag) {
        if (component && component->IsAlive()) ToggleOjectActive(component->gameObject(), flag);
    }

    // Lists and arrays of objects or components, as raw pointers or Refs; a missing list and
    // missing entries are skipped.
    template <class E>
    static void ToggleOjectActive(const std::vector<E>* list, bool flag) {
        if (list) ToggleOjectActive(std::span<const E>(*list), flag);
    }
    template <class E>
    static void ToggleOjectActive(const std::vector<E>& list, bool flag) {
        ToggleOjectActive(std::span<const E>(list), flag);
    }
    template <class E, size_t N>
    static void ToggleOjectActive(const E (&items)[N], bool flag) {
        ToggleOjectActive(std::span<const E>(items), flag);
    }
    template <class E>
    static void ToggleOjectActive(std::span<const E> items, bool flag) {
        // A copy: switching an object runs its hooks, which may change the caller's list.
        const std::vector<E> copy(items.begin(), items.end());
        for (const E& item : copy) ToggleOjectActive(Pointer(item), flag);
    }

private:
    template <class T>
    static T* Pointer(T* p) {
        return p;
    }
    template <class T>
    static T* Pointer(const engine::Ref<T>& r) {
        return r.get();
    }
};
