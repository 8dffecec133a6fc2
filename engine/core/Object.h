#pragma once
#include <cstdint>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace engine {

class Object;

// Shared by every Ref to one object; cleared when the object is destroyed. Handles come from a
// pool and count their holders (the object and its Refs), so an object costs no heap block of
// its own for them. Objects, their Refs and so the counts belong to the main thread.
struct ObjectHandle {
    Object* target = nullptr;
    uint32_t holders = 0;
};

namespace detail {
ObjectHandle* NewHandle(Object* target);
void FreeHandle(ObjectHandle* handle);
// Blocks from the objects' free lists (main thread only), 16-byte aligned.
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size);
}  // namespace detail

// For the small lists every object keeps: freeing a scene's worth of them is a push each,
// where the heap would walk them all again to merge them on its next big request.
template <class T>
struct PooledAllocator {
    static_assert(alignof(T) <= 16);
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(detail::TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { detail::GiveBlock(p, n * sizeof(T)); }
    friend bool operator==(const PooledAllocator&, const PooledAllocator&) { return true; }
};

// A counted hold on a handle: the handle goes back to the pool with its last holder.
class HandlePtr {
public:
    HandlePtr() = default;
    HandlePtr(std::nullptr_t) {}
    explicit HandlePtr(ObjectHandle* h) : h_(h) {
        if (h_) ++h_->holders;
    }
    HandlePtr(const HandlePtr& other) : HandlePtr(other.h_) {}
    HandlePtr(HandlePtr&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    HandlePtr& operator=(const HandlePtr& other) {
        HandlePtr(other).swap(*this);
        return *this;
    }
    HandlePtr& operator=(HandlePtr&& other) noexcept {
        HandlePtr(std::move(other)).swap(*this);
        return *this;
    }
    ~HandlePtr() { Drop(); }

    void reset() { HandlePtr().swap(*this); }
    void swap(HandlePtr& other) noexcept { std::swap(h_, other.h_); }
    ObjectHandle* get() const { return h_; }
    ObjectHandle* operator->() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    void Drop() {
        if (h_ && --h_->holders == 0) detail::FreeHandle(h_);
    }
    ObjectHandle* h_ = nullptr;
};

// Base of everything a Ref can point at: game objects, components, resources.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come from free lists per size: copies, loads and unloads make and free many at
    // once. Made and freed on the main thread, as every object is.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // The global deletes without a size: clang declares the sized ones only with
    // -fsized-deallocation.
    static void operator delete(void* p, std::size_t, std::align_val_t align) { ::operator delete(p, align); }

    uint64_t GetInstanceID() const { return id_; }
    virtual std::string GetName() const { return {}; }
    // False once destroyed (or marked for destruction at the end of the frame).
    bool IsAlive() const { return handle_->target != nullptr && !pendingDestroy_; }

    const HandlePtr& Handle() const { return handle_; }

protected:
    friend class World;
    // Makes every Ref read null from now on.
    void ReleaseHandle() { handle_->target = nullptr; }
    // What the world needs to tell apart without a cast (it sits in padding: no size cost).
    enum class ObjectKind : uint8_t { Other, GameObject, Component };
    bool pendingDestroy_ = false;
    ObjectKind objectKind_ = ObjectKind::Other;

private:
    HandlePtr handle_;
    uint64_t id_;
};

// Weak handle: reads null once its target is destroyed. Reading it needs no
// complete type, so headers can hold Refs to forward-declared classes.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? HandlePtr(p->Handle()) : HandlePtr()), ptr_(p) {}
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
    // Asks for the handle and the target's first bytes ahead of a loop reaching them.
    void Prefetch() const {
        __builtin_prefetch(handle_.get());
        __builtin_prefetch(ptr_);
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // Spelled out for T* too: otherwise comparing with a T* is ambiguous with the built-in
    // pointer comparison through operator T*.
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    HandlePtr handle_;
    T* ptr_ = nullptr;
};

}  // namespace engine
