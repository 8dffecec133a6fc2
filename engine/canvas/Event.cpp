/*
 * Runs, reads, writes and copies the calls an event stores as data. A call settles on one
 * argument, its own or the event's, and then tries its name as a method, as a reflected field and
 * as SetActive, in that order. JSON entries become PersistentCall values on reading and go back to
 * JSON on writing; copying gives the same result without the JSON trip, or refuses. Running a list
 * reports a call that throws a standard exception and goes on with the next.
 */
#include "engine/canvas/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

// The JSON value decides which type the handler receives: 3 arrives as an int, a whole number too
// large for an int as a double. Arrays, objects and null stay Json.
std::any JsonToAny(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        if (auto i = JsonNumberAs<int>(j)) return *i;
        return j.get<double>();
    }
    if (j.is_number_float()) {
        if (auto f = JsonNumberAs<float>(j)) return *f;
        return j.get<double>();
    }
    if (j.is_string()) return j.get<std::string>();
    return j;
}

// std::any_cast matches exact types, so a value of a type not listed here, such as an Object
// pointer, gives null just like a missing argument. SetField depends on that to turn it down.
Json AnyToJson(const std::any* a) {
    if (!a || !a->has_value()) return nullptr;
    if (auto v = std::any_cast<bool>(a)) return *v;
    if (auto v = std::any_cast<int>(a)) return *v;
    if (auto v = std::any_cast<float>(a)) return *v;
    if (auto v = std::any_cast<double>(a)) return *v;
    if (auto v = std::any_cast<std::string>(a)) return *v;
    if (auto v = std::any_cast<Json>(a)) return *v;
    return nullptr;
}

// An event call has no scene file to look names up in, so references and resources inside a field
// value read as null.
struct NoRefs : ReadContext {
    Object* ResolveRef(const Json&) override { return nullptr; }
    Object* LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
};

// A call that names a field sets it, so files can switch "enabled" or write a "text".
bool SetField(Component* c, const std::string& name, const std::any* arg) {
    const TypeDesc* desc = c->GetTypeDesc();
    const FieldDesc* f = desc ? desc->FindField(name) : nullptr;
    // False means only that no such field exists, so the caller may try something else. A field
    // that exists but can't be set is logged here and still returns true, which keeps a second
    // error from following.
    if (!f) return false;
    Json value = AnyToJson(arg);
    if (value.is_null()) {
        Log::Error("event call sets " + desc->name + "." + name + " without a value", c);
        return true;
    }
    NoRefs ctx;
    try {
        f->read(c, value, ctx);
    } catch (const std::exception& e) {
        Log::Error("event call cannot set " + desc->name + "." + name + ": " + e.what(), c);
    }
    return true;
}

// Returns true as soon as the name matches, even if the argument is unusable and nothing is
// switched.
bool SetActiveCall(GameObject* go, const std::string& method, const std::any* arg) {
    if (method != "SetActive") return false;
    auto value = ConvertArg<bool>(arg);
    if (!value) {
        Log::Error("event call SetActive needs a true or false argument", go);
        return true;
    }
    go->SetActive(*value);
    return true;
}

// The order matters: a method hides a field of the same name, and SetActive reaches the owning
// object only when the component has neither.
void CallOnComponent(Component* c, const std::string& method, const std::any* arg) {
    bool found = false;
    CallMethod(c, method, arg, &found);
    if (found || SetField(c, method, arg) || SetActiveCall(c->gameObject(), method, arg)) return;
    Log::Error("event call: " + c->GetTypeName() + " has no method '" + method + "'", c);
}

}  // namespace

void PersistentCall::Invoke(const std::any* dynamicArg) const {
    Object* t = target.get();
    if (!t) {
        Log::Warning("event call '" + method + "' has no target");
        return;
    }
    std::any stored;
    const std::any* arg = dynamicArg;
    // A stored argument wins over the event's value. An object argument that is gone still counts
    // as stored: the handler gets a null Object pointer, not the event's value.
    if (argIsObject) {
        stored = static_cast<Object*>(argObject.get());
        arg = &stored;
    } else if (this->arg) {
        stored = JsonToAny(*this->arg);
        arg = &stored;
    }
    auto* go = dynamic_cast<GameObject*>(t);
    auto* comp = dynamic_cast<Component*>(t);
    // With a component type given, a target that is itself a component only leads to its object,
    // which is then searched for that type.
    if (!component.empty()) {
        GameObject* owner = go ? go : comp ? comp->gameObject() : nullptr;
        Component* c = owner ? owner->GetComponent(component) : nullptr;
        if (!c) {
            Log::Error("event call '" + method + "': no " + component + " on '" + t->GetName() + "'", t);
            return;
        }
        CallOnComponent(c, method, arg);
        return;
    }
    if (comp) {
        CallOnComponent(comp, method, arg);
        return;
    }
    if (!go) {
        Log::Error("event call '" + method + "': the target is neither an object nor a component");
        return;
    }
    // Becomes null if a handler destroys the object, which ends the walk and stops the code below
    // from touching it.
    Ref<GameObject> keep(go);
    bool any = false;
    // Index walk: a handler may add components.
    for (size_t i = 0; keep && i < go->components().size(); ++i) {
        bool found = false;
        CallMethod(go->components()[i].get(), method, arg, &found);
        any = any || found;
    }
    if (any || !keep) return;
    if (SetActiveCall(go, method, arg)) return;
    // Only the first component with such a field is set, while a method is called on each
    // component that has it.
    for (auto& c : go->components())
        if (SetField(c.get(), method, arg)) return;
    Log::Error("event call: no component of '" + go->name + "' has a method '" + method + "'", go);
}

void EventBase::AddPersistentCall(Object* target, std::string method) {
    AddPersistentCall(target, std::move(method), Json(nullptr));
}

// A null arg means that no argument is stored, so the event's own value is passed when the call
// runs.
void EventBase::AddPersistentCall(Object* target, std::string method, const Json& arg, std::string component) {
    PersistentCall call;
    call.target = target;
    call.method = std::move(method);
    call.component = std::move(component);
    if (!arg.is_null()) call.arg = std::make_shared<const Json>(arg);
    persistentCalls.push_back(std::move(call));
}

void EventBase::ReadPersistent(const Json& j, ReadContext& ctx) {
    persistentCalls.clear();
    if (j.is_null()) return;
    // A single call may be written without the surrounding array.
    const Json list = j.is_array() ? j : Json::array({j});
    for (auto& e : list) {
        if (!e.is_object()) {
            Log::Warning("event call entry is not an object");
            continue;
        }
        PersistentCall call;
        if (auto m = e.find("method"); m != e.end() && m->is_string()) call.method = m->get<std::string>();
        if (call.method.empty()) {
            Log::Warning("event call without a method");
            continue;
        }
        if (auto c = e.find("component"); c != e.end() && c->is_string()) call.component = c->get<std::string>();
        if (auto t = e.find("target"); t != e.end() && t->is_object() && t->contains("$ref"))
            call.target = ctx.ResolveRef(*t);
        // The call is kept despite the warning, so it still counts as persistent and is written
        // out again, with a null target if none resolved.
        if (!call.target) Log::Warning("event call '" + call.method + "' names no target that exists");
        if (auto a = e.find("arg"); a != e.end()) {
            if (a->is_object() && a->contains("$ref")) {
                // Set even if the reference resolves to null; otherwise Invoke would fall back to
                // the event's value.
                call.argIsObject = true;
                call.argObject = ctx.ResolveRef(*a);
            } else if (a->is_object() && a->contains("$res")) {
                Log::Warning("event call '" + call.method + "': resource arguments are not supported");
            } else {
                if (!a->is_null()) call.arg = std::make_shared<const Json>(*a);
            }
        }
        persistentCalls.push_back(std::move(call));
    }
}

bool EventBase::CopyPersistent(const EventBase& from, CopyContext& ctx) {
    // Built aside and moved in at the end, so each early false leaves this event's calls as they
    // were.
    std::vector<PersistentCall> calls;
    calls.reserve(from.persistentCalls.size());
    for (const PersistentCall& c : from.persistentCalls) {
        // Reading would drop a call without a method and warn about one without a target, so
        // neither can be copied quietly.
        if (c.method.empty() || !c.target) return false;
        PersistentCall call;
        call.method = c.method;
        call.component = c.component;
        Object* mapped = nullptr;
        if (!ctx.MapRef(c.target.get(), mapped) || !mapped) return false;
        call.target = mapped;
        if (c.argIsObject) {
            // A missing object argument is written as null, which reads back as no argument.
            if (!c.argObject || !ctx.MapRef(c.argObject.get(), mapped) || !mapped) return false;
            call.argIsObject = true;
            call.argObject = mapped;
        } else if (c.arg && c.arg->is_object() && (c.arg->contains("$ref") || c.arg->contains("$res"))) {
            return false;  // would read back as a reference
        } else if (c.arg && !c.arg->is_null()) {
            call.arg = c.arg;  // never changed once read: shared
        }
        calls.push_back(std::move(call));
    }
    persistentCalls = std::move(calls);
    return true;
}

Json EventBase::WritePersistent(WriteContext& ctx) const {
    Json out = Json::array();
    for (auto& c : persistentCalls) {
        Json e = Json::object();
        e["target"] = c.target ? ctx.RefFor(c.target.get()) : Json(nullptr);
        e["method"] = c.method;
        if (!c.component.empty()) e["component"] = c.component;
        if (c.argIsObject)
            e["arg"] = c.argObject ? ctx.RefFor(c.argObject.get()) : Json(nullptr);
        else if (c.arg)
            e["arg"] = *c.arg;
        out.push_back(std::move(e));
    }
    return out;
}

// Static and given its list, so it needs nothing from the event: Event::Invoke passes a copy, and
// a call may destroy the event's owner while the loop runs.
void EventBase::RunPersistent(const std::vector<PersistentCall>& calls, const std::any* dynamicArg) {
    for (auto& c : calls) {
        try {
            c.Invoke(dynamicArg);
        } catch (const std::exception& e) {
            ReportListenerFailure(e.what());
        }
    }
}

void EventBase::ReportListenerFailure(const char* what) { Log::Error(std::string("event listener failed: ") + what); }

}  // namespace engine
