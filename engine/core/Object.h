#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by every Ref to one object; cleared when the object is destroyed.
struct ObjectHandle {
    Object* target = nullptr;
};

// Base of everything a Ref can point at: game objects, components, resources.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    virtual std::string GetName() const { return {}; }
    // False once destroyed (or marked for destruction at the end of the frame).
    bool IsAlive() const { return handle_->target != nullptr && !pendingDestroy_; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

protected:
    friend class World;
    // Makes every Ref read null from now on.
    void ReleaseHandle() { handle_->target = nullptr; }
    bool pendingDestroy_ = false;

private:
    std::shared_ptr<ObjectHandle> handle_;
    uint64_t id_;
};

// Weak handle: reads null once its target is destroyed. Reading it needs no
// complete type, so headers can hold Refs to forward-declared classes.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? p->Handle() : nullptr), ptr_(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return handle_ && handle_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    // True when set to something that has since been destroyed.
    bool WasDestroyed() const { return handle_ && !handle_->target; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // Spelled out for T* too: otherwise comparing with a T* is ambiguous with the built-in
    // pointer comparison through operator T*.
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<ObjectHandle> handle_;
    T* ptr_ = nullptr;
};

}  // namespace engine
