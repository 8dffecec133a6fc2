#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The enabled components of one kind. Each member keeps its place in the list, so leaving is a
// swap with the last one instead of a search; the enabling order is kept aside and put back
// (sorted once) only when a caller asks for the members in that order.
template <class T>
class EnabledList {
public:
    struct Entry {
        Ref<T> item;
        int* slot;       // the member's own record of its place
        uint64_t order;  // when it was enabled
    };

    void Add(T* item, int& slot) {
        Remove(item, slot);
        slot = static_cast<int>(entries_.size());
        entries_.push_back({Ref<T>(item), &slot, ++enabled_});
    }

    void Remove(T* item, int& slot) {
        if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[static_cast<size_t>(slot)].item != item) {
            slot = -1;
            return;
        }
        size_t at = static_cast<size_t>(slot);
        slot = -1;
        if (at + 1 != entries_.size()) {
            entries_[at] = std::move(entries_.back());
            if (entries_[at].item) *entries_[at].slot = static_cast<int>(at);
            unordered_ = true;
        }
        entries_.pop_back();
    }

    // Forgets every member (a world reset: their places are stale and checked on leaving).
    void Clear() {
        entries_.clear();
        unordered_ = false;
    }

    // In no particular order; destroyed members read null.
    const std::vector<Entry>& Entries() const { return entries_; }

    // Every entry in enabling order.
    const std::vector<Entry>& Ordered() {
        if (unordered_) {
            std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].item) *entries_[i].slot = static_cast<int>(i);
            unordered_ = false;
        }
        return entries_;
    }

    // Live members in enabling order, those on inactive objects or switched off left out.
    std::vector<T*> InOrder() {
        std::vector<T*> out;
        out.reserve(entries_.size());
        for (auto& e : Ordered())
            if (T* t = e.item.get(); t && t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }

private:
    std::vector<Entry> entries_;
    uint64_t enabled_ = 0;
    bool unordered_ = false;
};

}  // namespace engine
