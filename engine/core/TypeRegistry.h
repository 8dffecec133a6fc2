#pragma once
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class Component;
class GameObject;

// Resolves references while field values are read from scene and template files.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // {"$ref": id}: an object of the file (or, when cloning, "#<instance id>").
    virtual Object* ResolveRef(const Json& ref) = 0;
    // {"$res": path}: a resource of the wanted type; null when missing.
    virtual Object* LoadResource(const std::string& path, const std::type_info& wanted) = 0;
    // A value that cannot become its field (wrong kind, out of range); the field keeps its value.
    // Readers that know the file and the place in it say so; the plain form logs a warning.
    virtual void Problem(const std::string& message);
};

// Names references while field values are written (cloning, tools).
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json RefFor(const Object* target) = 0;
};

// Maps references while a live object is copied without its file form (ObjectBuilder::Clone).
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // What a copied reference points at: the copy of an object of the copied tree, or the object
    // itself outside it. False where the file form would not find it; the field then goes
    // through its file form, which says why.
    virtual bool MapRef(const Object* original, Object*& mapped) = 0;
};

// A field of a registered type. Objects (components, resources) are reached through their
// Object base, so the registered type may have other bases before it; plain structs (fields
// of fields) through their own address.
struct FieldDesc {
    std::string name;
    std::function<void(Object* self, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const Object* self, WriteContext& ctx)> write;
    std::function<void(void* self, const Json& value, ReadContext& ctx)> readStruct;
    std::function<Json(const void* self, WriteContext& ctx)> writeStruct;
    // Copies the value from one object to another without its file form, where that gives the
    // same value as writing and reading it; false where it would not (the caller then writes and
    // reads the file form, which sets the whole value again).
    std::function<bool(Object* self, const Object* from, CopyContext& ctx)> copy;
    std::function<bool(void* self, const void* from, CopyContext& ctx)> copyStruct;
    // The copy goes through a conversion of the value type's own that gives what the file form
    // would, which is not always what building the entry again gives (a gradient's colours).
    bool ownCopy = false;
};

struct MethodDesc {
    std::string name;
    int arity = 0;
    // Calls the method; false when the argument cannot become the parameter type.
    std::function<bool(Object* self, const std::any* arg)> call;
};

// Also the wake and teardown hooks, so waking and destroying objects whose types have none runs
// no game code.
enum FrameHook : unsigned {
    kUpdateHook = 1,
    kFixedUpdateHook = 2,
    kLateUpdateHook = 4,
    kOnGUIHook = 8,
    kOnDisableHook = 16,
    kOnDestroyHook = 32,
    kAwakeHook = 64,
    kOnEnableHook = 128,
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    // Resolved lazily: registration order across files is not fixed.
    std::optional<std::type_index> baseType;
    bool isComponent = false;
    // Per-frame hooks the type overrides (FrameHook bits; all when not known): only those
    // components join the world's lists for them.
    unsigned frameHooks = ~0u;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<bool(const Object*)> isInstance;        // components only
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    const TypeDesc* Base() const;
    const FieldDesc* FindField(std::string_view field) const;
    const MethodDesc* FindMethod(std::string_view method) const;
    bool IsA(const TypeDesc* other) const;

private:
    // Look-ups by name through the whole chain, remembered (misses too) until a type registers.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class Desc>
    using NameCache = std::unordered_map<std::string, const Desc*, NameHash, std::equal_to<>>;
    template <class Desc>
    const Desc* FindNamed(std::string_view name, std::vector<Desc> TypeDesc::*members, NameCache<Desc>& cache,
                          unsigned& cacheGeneration) const;
    mutable const TypeDesc* base_ = nullptr;
    mutable unsigned baseGeneration_ = 0;  // when a missing base was last looked for
    mutable NameCache<MethodDesc> methodsByName_;
    mutable unsigned methodsGeneration_ = 0;
    mutable NameCache<FieldDesc> fieldsByName_;
    mutable unsigned fieldsGeneration_ = 0;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    // Types handed out are complete (see Add).
    const TypeDesc* Find(std::string_view name) const;
    const TypeDesc* Find(std::type_index type) const;
    // Registering only lists a type: `name` is text that lives as long as the program (a
    // literal), and `complete` fills in its description (hooks, factory, fields, methods, base)
    // the first time the type is asked for, so the program's start does no work per type beyond
    // the list.
    void Add(std::string_view name, std::type_index type, void (*complete)(TypeDesc&) = nullptr);
    // Sorted by name.
    std::vector<const TypeDesc*> All() const;
    // Counts registrations, so caches of look-ups know when to start again.
    unsigned Generation() const { return generation_; }

private:
    struct Listed {
        std::string_view name;
        std::type_index type;
        void (*complete)(TypeDesc&) = nullptr;
        TypeDesc* desc = nullptr;  // made when first asked for
        bool duplicate = false;    // a second registration of a name: never found
    };
    // The look-ups by name and by type, built on the first look-up after a registration.
    void Index() const;
    const TypeDesc* Complete(Listed* t) const;
    mutable std::vector<Listed> listed_;  // in registration order
    mutable std::deque<TypeDesc> descs_;  // places never move
    unsigned generation_ = 1;
    mutable size_t indexed_ = 0;        // types the tables hold
    mutable std::vector<int> byName_;   // open addressing: index into listed_ + 1, 0 empty
    mutable std::vector<int> byType_;
    mutable std::vector<int> sorted_;   // by name
};

// ---- value conversions for fields (engine/core/FieldTraits.h) ----------

template <class E>
struct EnumTraits {
    static constexpr bool hasNames = false;
};

template <class T>
struct FieldTraits;  // Read(T&, const Json&, ReadContext&), Write(const T&, WriteContext&)

template <class P>
std::optional<P> ConvertArg(const std::any* arg);

// Builds a type's description; used inside each type's static Reflect. The member bodies are in
// engine/core/Reflection.h, which the .cpp files that define or call Reflect include (Registration.h
// brings it), so headers with a Reflect in the class body stay light.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <class V>
    TypeInfo& field(const std::string& name, V T::*member);
    // A value reached through a getter and a setter.
    template <class G, class S>
    TypeInfo& property(const std::string& name, G getter, S setter);
    template <class R, class... A>
    TypeInfo& method(const std::string& name, R (T::*fn)(A...));
    template <class B>
    TypeInfo& base() {
        desc_.baseType = std::type_index(typeid(B));
        return *this;
    }

    TypeDesc& desc() { return desc_; }

private:
    TypeDesc& desc_;
};

// Lazily built description of a plain struct with a static Reflect.
template <class S>
const TypeDesc& StructDesc();

}  // namespace engine

#include "engine/core/FieldTraits.h"
