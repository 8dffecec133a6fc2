#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <string>
#include <type_traits>
#include <typeindex>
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

struct FieldDesc {
    std::string name;
    std::function<void(void* self, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* self, WriteContext& ctx)> write;
};

struct MethodDesc {
    std::string name;
    int arity = 0;
    // Calls the method; false when the argument cannot become the parameter type.
    std::function<bool(void* self, const std::any* arg)> call;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    // Resolved lazily: registration order across files is not fixed.
    std::optional<std::type_index> baseType;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<bool(const Object*)> isInstance;        // components only
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    const TypeDesc* Base() const;
    const FieldDesc* FindField(std::string_view field) const;
    const MethodDesc* FindMethod(std::string_view method) const;
    bool IsA(const TypeDesc* other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeDesc* Find(std::string_view name) const;
    const TypeDesc* Find(std::type_index type) const;
    TypeDesc& Add(std::string name, std::type_index type);
    std::vector<const TypeDesc*> All() const;

private:
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> byName_;
    std::map<std::type_index, TypeDesc*> byType_;
};

// ---- value conversions for fields --------------------------------------

template <class E>
struct EnumTraits {
    static constexpr bool hasNames = false;
};

template <class T>
struct FieldTraits;  // Read(T&, const Json&, ReadContext&), Write(const T&, WriteContext&)

template <class P>
std::optional<P> ConvertArg(const std::any* arg);

// Builds a type's description; used inside each type's static Reflect.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <class V>
    TypeInfo& field(const std::string& name, V T::*member) {
        desc_.fields.push_back(FieldDesc{
            name,
            [member](void* self, const Json& j, ReadContext& ctx) {
                FieldTraits<V>::Read(static_cast<T*>(self)->*member, j, ctx);
            },
            [member](const void* self, WriteContext& ctx) {
                return FieldTraits<V>::Write(static_cast<const T*>(self)->*member, ctx);
            }});
        return *this;
    }

    // A value reached through a getter and a setter.
    template <class G, class S>
    TypeInfo& property(const std::string& name, G getter, S setter) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        desc_.fields.push_back(FieldDesc{
            name,
            [setter](void* self, const Json& j, ReadContext& ctx) {
                V v{};
                FieldTraits<V>::Read(v, j, ctx);
                std::invoke(setter, *static_cast<T*>(self), v);
            },
            [getter](const void* self, WriteContext& ctx) {
                return FieldTraits<V>::Write(std::invoke(getter, *static_cast<const T*>(self)), ctx);
            }});
        return *this;
    }

    template <class R, class... A>
    TypeInfo& method(const std::string& name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        MethodDesc m;
        m.name = name;
        m.arity = sizeof...(A);
        if constexpr (sizeof...(A) == 0) {
            m.call = [fn](void* self, const std::any*) {
                (static_cast<T*>(self)->*fn)();
                return true;
            };
        } else {
            m.call = [fn](void* self, const std::any* arg) {
                using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                std::optional<P> value = ConvertArg<P>(arg);
                if (!value) return false;
                (static_cast<T*>(self)->*fn)(*value);
                return true;
            };
        }
        desc_.methods.push_back(std::move(m));
        return *this;
    }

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
const TypeDesc& StructDesc() {
    static TypeDesc desc = [] {
        TypeDesc d;
        d.name = typeid(S).name();
        d.type = typeid(S);
        TypeInfo<S> info(d);
        S::Reflect(info);
        return d;
    }();
    return desc;
}

}  // namespace engine

#include "engine/core/FieldTraits.h"
