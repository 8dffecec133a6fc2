#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Objects belong to the main thread (their blocks and handles come from unlocked free lists), so
// the count needs no locked add: one would wait for every store still missing the cache.
uint64_t nextId = 1;

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_OBJECTS_FROM_HEAP 1
#endif
#endif

#ifndef ENGINE_OBJECTS_FROM_HEAP
// How many free blocks ahead of the one taken are asked for from memory. A freed scene is out of
// the cache by the time the next is built; free blocks kept as a list of addresses (not chained
// through the blocks) can be asked for that far ahead, where a chain reveals one at a time.
constexpr size_t kTakeAhead = 16;

inline void PrefetchForWrite(const void* p, size_t bytes) {
    const char* at = static_cast<const char*>(p);
    for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(at + o, 1);
}

// Blocks of one size class (16 bytes apart up to kLargest). Slabs are never given back: what a
// big scene freed serves the next one.
struct ObjectPool {
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 512;
    std::vector<void*> free[kLargest / kGrain];
    std::vector<void*> slabs;

    static size_t ClassOf(size_t size) { return size ? (size - 1) / kGrain : 0; }
    void* Take(size_t size) {
        const size_t c = ClassOf(size);
        std::vector<void*>& list = free[c];
        if (list.empty()) Refill(c);
        void* b = list.back();
        list.pop_back();
        if (list.size() >= kTakeAhead) PrefetchForWrite(list[list.size() - kTakeAhead], (c + 1) * kGrain);
        return b;
    }
    void Give(void* p, size_t size) { free[ClassOf(size)].push_back(p); }
    void Refill(size_t c) {
        const size_t bytes = (c + 1) * kGrain;
        const size_t count = std::max<size_t>(8, 16384 / bytes);
        char* slab = static_cast<char*>(::operator new(bytes * count));
        slabs.push_back(slab);
        // Taken from the back: a fresh slab is handed out from its start.
        for (size_t i = count; i-- > 0;) free[c].push_back(slab + i * bytes);
    }
};
ObjectPool& Objects() {
    static ObjectPool* pool = new ObjectPool;
    return *pool;
}

// Handles in blocks. Never torn down: a Ref may outlive every object, the world and other statics.
struct HandlePool {
    static constexpr size_t kBlock = 1024;
    std::vector<ObjectHandle*> blocks;
    std::vector<ObjectHandle*> free;

    ObjectHandle* Take() {
        if (free.empty()) {
            auto* block = new ObjectHandle[kBlock];
            blocks.push_back(block);
            for (size_t i = kBlock; i-- > 0;) free.push_back(&block[i]);
        }
        ObjectHandle* h = free.back();
        free.pop_back();
        if (free.size() >= kTakeAhead) __builtin_prefetch(free[free.size() - kTakeAhead], 1);
        return h;
    }
    void Give(ObjectHandle* h) { free.push_back(h); }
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

Object::Object() : handle_(detail::NewHandle(this)), id_(nextId++) {}

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
