#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace engine {

namespace {
struct State {
    std::atomic<uint64_t> nextId{1};
};
State& S() {
    static State s;
    return s;
}

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_OBJECTS_FROM_HEAP 1
#endif
#endif

#ifndef ENGINE_OBJECTS_FROM_HEAP
// Blocks of one size class (16 bytes apart up to kLargest) chained through their first word.
// Slabs are never given back: what a big scene freed serves the next one.
struct ObjectPool {
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 512;
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free[kLargest / kGrain] = {};
    std::vector<void*> slabs;

    static size_t ClassOf(size_t size) { return size ? (size - 1) / kGrain : 0; }
    void* Take(size_t size) {
        const size_t c = ClassOf(size);
        if (!free[c]) Refill(c);
        FreeBlock* b = free[c];
        free[c] = b->next;
        // The next one is read when the next object of this size comes: a freed big scene is
        // out of the cache by then.
        if (b->next) __builtin_prefetch(b->next, 1);
        return b;
    }
    void Give(void* p, size_t size) {
        const size_t c = ClassOf(size);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[c];
        free[c] = b;
    }
    void Refill(size_t c) {
        const size_t bytes = (c + 1) * kGrain;
        const size_t count = std::max<size_t>(8, 16384 / bytes);
        char* slab = static_cast<char*>(::operator new(bytes * count));
        slabs.push_back(slab);
        for (size_t i = count; i-- > 0;) Give(slab + i * bytes, bytes);
    }
};
ObjectPool& Objects() {
    static ObjectPool* pool = new ObjectPool;
    return *pool;
}

// Handles in blocks, free ones chained through their target. Never torn down: a Ref may outlive
// every object, the world and other statics.
struct HandlePool {
    static constexpr size_t kBlock = 1024;
    std::vector<ObjectHandle*> blocks;
    ObjectHandle* free = nullptr;

    ObjectHandle* Take() {
        if (!free) {
            auto* block = new ObjectHandle[kBlock];
            blocks.push_back(block);
            for (size_t i = kBlock; i-- > 0;) {
                block[i].target = reinterpret_cast<Object*>(free);
                free = &block[i];
            }
        }
        ObjectHandle* h = free;
        free = reinterpret_cast<ObjectHandle*>(h->target);
        return h;
    }
    void Give(ObjectHandle* h) {
        h->target = reinterpret_cast<Object*>(free);
        free = h;
    }
};
HandlePool& Pool() {
    static HandlePool* pool = new HandlePool;
    return *pool;
}
#endif
}  // namespace

// Sanitizer builds take each handle from the heap, so a Ref read after its handle went is caught.
ObjectHandle* detail::NewHandle(Object* target) {
#ifdef ENGINE_OBJECTS_FROM_HEAP
    ObjectHandle* h = new ObjectHandle;
#else
    ObjectHandle* h = Pool().Take();
#endif
    h->target = target;
    h->holders = 0;
    return h;
}

void detail::FreeHandle(ObjectHandle* handle) {
#ifdef ENGINE_OBJECTS_FROM_HEAP
    delete handle;
#else
    Pool().Give(handle);
#endif
}

// Sanitizer builds take each object from the heap too, so its checks see every object's life.
void* detail::TakeBlock(std::size_t size) {
#ifdef ENGINE_OBJECTS_FROM_HEAP
    return ::operator new(size);
#else
    if (size > ObjectPool::kLargest) return ::operator new(size);
    return Objects().Take(size);
#endif
}

void detail::GiveBlock(void* p, std::size_t size) {
    if (!p) return;
#ifdef ENGINE_OBJECTS_FROM_HEAP
    (void)size;
    ::operator delete(p);
#else
    if (size > ObjectPool::kLargest) ::operator delete(p);
    else Objects().Give(p, size);
#endif
}

void* Object::operator new(std::size_t size) { return detail::TakeBlock(size); }

void Object::operator delete(void* p, std::size_t size) { detail::GiveBlock(p, size); }

Object::Object() : handle_(detail::NewHandle(this)), id_(S().nextId++) {}

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
