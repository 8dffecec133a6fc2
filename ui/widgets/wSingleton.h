#pragma once
#include "engine/core/GameObject.h"

// Base of scene singletons found on demand. The first live one wins; a later one destroys its
// whole object when it is created.
template <class T>
class wSingleton : public engine::Behaviour {
public:
    // The held instance while it lives; otherwise the first T on an active object of the loaded
    // scenes (kept for later calls), or null.
    static T* Instance() {
        if (T* held = m_instance.get(); held && held->IsAlive()) return held;
        T* found = nullptr;
        for (T* candidate : engine::FindObjectsOfType<T>())
            if (candidate->IsAlive()) {
                found = candidate;
                break;
            }
        m_instance = found;
        return found;
    }

    // The creation hook.
    void Awake() override {
        T* held = m_instance.get();
        if (!held || !held->IsAlive()) {
            m_instance = static_cast<T*>(this);
        } else if (held != this) {
            engine::Destroy(gameObject());
        }
    }

protected:
    // True when another live instance holds the place (this one is on its way out).
    bool IsDuplicate() const {
        T* held = m_instance.get();
        return held && held->IsAlive() && held != this;
    }

    static inline engine::Ref<T> m_instance;
};
