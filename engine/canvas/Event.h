#pragma once
// Events of canvas controls (a button's onClick, a toggle's onValueChanged...).
// Listeners added in code run after the calls stored in the scene file. A stored call names a
// target, a method and optionally a component type and an argument:
//   "onClick": [{"target": {"$ref": "garage"}, "method": "OnPlay", "component": "Garage", "arg": 3}]
// Without "component" a target object has the method called on every component that has it;
// without "arg" the event's own value (if it has one) is passed. A name that is not a method
// but a field ("enabled", "text") sets that field; "SetActive" on an object switches it.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    std::string component;
    std::shared_ptr<const Json> arg;  // literal argument; none when null
    Ref<Object> argObject;  // an argument naming an object of the file
    bool argIsObject = false;

    // dynamicArg is the event's value, used when no argument is stored.
    void Invoke(const std::any* dynamicArg) const;
};

class EventBase {
public:
    std::vector<PersistentCall> persistentCalls;

    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
    // What a scene file would store, for UIs built in code.
    void AddPersistentCall(Object* target, std::string method);
    void AddPersistentCall(Object* target, std::string method, const Json& arg, std::string component = {});

    void ReadPersistent(const Json& j, ReadContext& ctx);
    Json WritePersistent(WriteContext& ctx) const;
    // What writing another event's calls and reading them back would give; false (this
    // event untouched) where that would drop or warn about a call.
    bool CopyPersistent(const EventBase& from, CopyContext& ctx);

protected:
    static void RunPersistent(const std::vector<PersistentCall>& calls, const std::any* dynamicArg);
    static void ReportListenerFailure(const char* what);
};

template <class... Args>
class Event : public EventBase {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Drops the listeners added in code; stored calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        // A listener may destroy the owner of this event: work on copies only.
        auto calls = persistentCalls;
        auto listeners = listeners_;
        if (!calls.empty()) {
            if constexpr (sizeof...(Args) == 1) {
                std::any value = AsAny(args...);
                RunPersistent(calls, &value);
            } else {
                RunPersistent(calls, nullptr);
            }
        }
        for (auto& l : listeners) {
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                ReportListenerFailure(e.what());
            } catch (...) {
                ReportListenerFailure("unknown error");
            }
        }
    }

private:
    template <class A>
    static std::any AsAny(const A& a) {
        if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<A>>>)
            return static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<A>>*>(a));
        else
            return a;
    }
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

// Every event type, and classes made from one, reads and writes its stored calls.
template <class E>
    requires std::is_base_of_v<EventBase, E>
struct FieldTraits<E> {
    static constexpr bool kExactCopy = true;
    static void Read(E& v, const Json& j, ReadContext& ctx) { v.ReadPersistent(j, ctx); }
    static auto Write(const E& v, WriteContext& ctx) { return v.WritePersistent(ctx); }
    static bool Copy(E& dst, const E& src, CopyContext& ctx) { return dst.CopyPersistent(src, ctx); }
};

}  // namespace engine
