#pragma once
// Everything a Reflect body needs: the TypeInfo members, the conversions between field values
// and their JSON form in scene and template files, and between message arguments and method
// parameters. Included by the .cpp files that define Reflect (through Registration.h); headers
// include engine/core/FieldTraits.h or TypeRegistry.h instead, which stay free of the JSON library.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
// A value in a message: short ones as written, others by kind.
inline std::string Shown(const Json& j) {
    if (j.is_structured()) return j.is_array() ? "a list" : "an object";
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() <= 40 ? text : text.substr(0, 37) + "...";
}
}  // namespace detail

namespace detail {
// Values whose file form reads back as exactly the same value, so a copy may skip it.
template <class V>
struct PlainCopy {
    static constexpr bool value = std::is_arithmetic_v<V> || std::is_same_v<V, std::string>;
    static bool Copyable(const V& v) {
        if constexpr (std::is_floating_point_v<V>) return std::isfinite(v);
        else return true;
    }
};
}  // namespace detail

template <class T>
struct FieldTraits {
    static constexpr bool kGeneric = true;  // the forms below (copies rely on them)
    static void Read(T& value, const Json& j, ReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) value = j.get<bool>();
            else if (j.is_number()) value = j.get<double>() != 0;
            else ctx.Problem("expected true or false, not " + detail::Shown(j));
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (j.is_number()) {
                // Never a cast out of range: 1e300 for an int is refused, not wrapped.
                if (auto v = JsonNumberAs<T>(j)) value = *v;
                else ctx.Problem("expected " + NumberRangeText<T>() + ", not " + detail::Shown(j));
            } else if (j.is_boolean()) {
                value = j.get<bool>() ? 1 : 0;
            } else {
                ctx.Problem("expected a number, not " + detail::Shown(j));
            }
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if (j.is_number_integer()) {
                if (auto v = JsonNumberAs<U>(j)) value = static_cast<T>(*v);
                else ctx.Problem("expected " + NumberRangeText<U>() + ", not " + detail::Shown(j));
            } else if (j.is_string()) {
                if (auto v = EnumParse<T>(j.get<std::string>())) value = *v;
                else ctx.Problem("unknown enum value '" + j.get<std::string>() + "'");
            } else {
                ctx.Problem("expected a name or a whole number, not " + detail::Shown(j));
            }
        } else if constexpr (HasReflect<T>) {
            if (!j.is_object()) {
                ctx.Problem("expected an object, not " + detail::Shown(j));
                return;
            }
            const TypeDesc& desc = StructDesc<T>();
            for (auto& f : desc.fields) {
                auto it = j.find(f.name);
                if (it != j.end()) f.readStruct(&value, *it, ctx);
            }
        } else {
            static_assert(sizeof(T) == 0, "no field conversion for this type");
        }
    }
    static Json Write(const T& value, WriteContext& ctx) {
        if constexpr (std::is_arithmetic_v<T>) {
            return value;
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (EnumTraits<T>::hasNames) return EnumName(value);
            else return static_cast<long long>(value);
        } else if constexpr (HasReflect<T>) {
            Json out = Json::object();
            for (auto& f : StructDesc<T>().fields) out[f.name] = f.writeStruct(&value, ctx);
            return out;
        } else {
            static_assert(sizeof(T) == 0, "no field conversion for this type");
        }
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& v, const Json& j, ReadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_structured()) ctx.Problem("expected text, not " + detail::Shown(j));
        else if (!j.is_null()) v = j.dump();  // a number or a flag reads as its text
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<Json> {
    static void Read(Json& v, const Json& j, ReadContext&) { v = j; }
    static Json Write(const Json& v, WriteContext&) { return v; }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static constexpr bool kGeneric = true;
    static void Read(std::vector<V>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem("expected a list, not " + detail::Shown(j));
            return;
        }
        v.clear();
        v.reserve(j.size());
        for (auto& e : j) {
            V item{};
            FieldTraits<V>::Read(item, e, ctx);
            v.push_back(std::move(item));
        }
    }
    static Json Write(const std::vector<V>& v, WriteContext& ctx) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldTraits<V>::Write(e, ctx));
        return out;
    }
};

// References: {"$ref": id} names an object or component of the same file,
// {"$res": path} a resource. A component reference may name an object: its
// first component of the wanted type is taken.
Object* AdaptRef(Object* found, const std::type_info& wanted,
                 const std::function<Object*(Object*)>& pick);

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kGeneric = true;
    static void Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return;
        Object* found = nullptr;
        if (j.is_object() && j.contains("$res") && j["$res"].is_string()) {
            found = ctx.LoadResource(j["$res"].get<std::string>(), typeid(T));
        } else if (j.is_object() && j.contains("$ref")) {
            found = ctx.ResolveRef(j);
        } else if (j.is_string()) {
            found = ctx.LoadResource(j.get<std::string>(), typeid(T));
        } else {
            ctx.Problem("expected {\"$ref\": id}, {\"$res\": path} or null, not " + detail::Shown(j));
        }
        if (!found) return;
        v = dynamic_cast<T*>(AdaptRef(found, typeid(T), [](Object* o) -> Object* {
            return dynamic_cast<T*>(o) ? o : nullptr;
        }));
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        if (!v) return nullptr;
        return ctx.RefFor(v.get());
    }
};

// ---- copies without the file form --------------------------------------
// The value writing and reading the file form would give, made directly: the generic forms
// above (numbers, text, enums by name, references, lists, reflected structs, JSON).

namespace detail {
template <class V>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<Ref<T>> : std::true_type {};
template <class V>
struct IsListField : std::false_type {};
template <class E>
struct IsListField<std::vector<E>> : std::true_type {
    using Element = E;
};

// A conversion of its own may copy directly too: Copy(dst, src, ctx) gives what writing and
// reading would, or false where it cannot say (the file form is then used).
template <class V>
concept HasOwnCopy = requires(V& dst, const V& src, CopyContext& ctx) {
    { FieldTraits<V>::Copy(dst, src, ctx) } -> std::same_as<bool>;
};

template <class V>
constexpr bool CanCopy() {
    if constexpr (HasOwnCopy<V>) {
        return true;
    } else if constexpr (PlainCopy<V>::value || std::is_same_v<V, Json>) {
        return true;
    } else if constexpr (requires { FieldTraits<V>::kGeneric; }) {
        if constexpr (std::is_enum_v<V> || IsRefField<V>::value) return true;
        else if constexpr (IsListField<V>::value) return CanCopy<typename IsListField<V>::Element>();
        else if constexpr (HasReflect<V>) return !std::is_base_of_v<Object, V>;
        else return false;
    } else {
        return false;
    }
}

// An own Copy that, when it succeeds, leaves exactly the source's value (references mapped),
// not a normalized one: a copy of a fresh build is then that build.
template <class V>
concept HasExactOwnCopy = HasOwnCopy<V> && requires {
    requires FieldTraits<V>::kExactCopy;
};

// Whether a copy of V reaches a conversion of its own anywhere inside that may not give back
// the value it copies.
template <class V>
bool UsesOwnCopy() {
    if constexpr (HasOwnCopy<V>) {
        return !HasExactOwnCopy<V>;
    } else if constexpr (IsListField<V>::value) {
        return UsesOwnCopy<typename IsListField<V>::Element>();
    } else if constexpr (HasReflect<V> && !std::is_base_of_v<Object, V>) {
        for (auto& f : StructDesc<V>().fields)
            if (f.ownCopy) return true;
        return false;
    } else {
        return false;
    }
}

template <class V>
bool CopyValue(V& dst, const V& src, CopyContext& ctx) {
    if constexpr (HasOwnCopy<V>) {
        return FieldTraits<V>::Copy(dst, src, ctx);
    } else if constexpr (PlainCopy<V>::value) {
        if (!PlainCopy<V>::Copyable(src)) return false;
        dst = src;
        return true;
    } else if constexpr (std::is_same_v<V, Json>) {
        dst = src;
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (EnumTraits<V>::hasNames) {
            // Written by name: only a value whose name reads back as itself.
            const std::string* name = nullptr;
            for (auto& [n, v] : EnumTraits<V>::names())
                if (v == src) {
                    name = &n;
                    break;
                }
            if (!name) return false;
            for (auto& [n, v] : EnumTraits<V>::names())
                if (n == *name) {
                    if (v != src) return false;
                    break;
                }
        }
        dst = src;
        return true;
    } else if constexpr (IsRefField<V>::value) {
        auto* target = src.get();
        if (!target) {
            dst = nullptr;
            return true;
        }
        Object* mapped = nullptr;
        if (!ctx.MapRef(target, mapped)) return false;
        using T = std::remove_pointer_t<decltype(target)>;
        if (!mapped) {
            dst = nullptr;
        } else if (auto* t = dynamic_cast<T*>(mapped)) {
            dst = t;
        } else {
            dst = dynamic_cast<T*>(AdaptRef(mapped, typeid(T), [](Object* o) -> Object* {
                return dynamic_cast<T*>(o) ? o : nullptr;
            }));
        }
        return true;
    } else if constexpr (IsListField<V>::value) {
        using E = typename IsListField<V>::Element;
        V out;
        out.reserve(src.size());
        for (const auto& e : src) {
            E item{};
            if (!CopyValue<E>(item, e, ctx)) return false;
            out.push_back(std::move(item));
        }
        dst = std::move(out);
        return true;
    } else if constexpr (HasReflect<V>) {
        // Field by field, as the file form reads: members it does not name keep their value.
        for (auto& f : StructDesc<V>().fields)
            if (!f.copyStruct || !f.copyStruct(&dst, &src, ctx)) return false;
        return true;
    } else {
        static_assert(sizeof(V) == 0, "no copy for this field type");
        return false;
    }
}
}  // namespace detail

// ---- message arguments ------------------------------------------------

namespace detail {
template <class U, class Probe>
bool TryObjectPtr(const std::any& a, U*& out) {
    if (auto p = std::any_cast<Probe*>(&a)) {
        Object* o = *p ? static_cast<Object*>(*p) : nullptr;
        out = o ? dynamic_cast<U*>(o) : nullptr;
        return true;
    }
    return false;
}
Object* AnyToObject(const std::any& a);  // GameObject*, Component* or Object* held in the any

// A number as parameter type P when P can hold it; a fraction going to a whole number is cut.
template <class P, class V>
std::optional<P> FitArg(V v) {
    if constexpr (std::is_floating_point_v<V> && std::is_integral_v<P>) {
        if (!std::isfinite(v)) return std::nullopt;
        return JsonNumberAs<P>(Json(std::trunc(v)));
    } else {
        return JsonNumberAs<P>(Json(v));
    }
}
}  // namespace detail

template <class P>
std::optional<P> ConvertArg(const std::any* arg) {
    if (!arg || !arg->has_value()) return P{};
    if constexpr (std::is_same_v<P, std::any>) {
        return *arg;
    } else {
        if (auto p = std::any_cast<P>(arg)) return *p;
        if constexpr (std::is_same_v<P, bool>) {
            if (auto v = std::any_cast<int>(arg)) return *v != 0;
            if (auto v = std::any_cast<float>(arg)) return *v != 0;
            if (auto v = std::any_cast<double>(arg)) return *v != 0;
        } else if constexpr (std::is_arithmetic_v<P>) {
            // A value the parameter cannot hold is refused, not cast.
            if (auto v = std::any_cast<int>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<float>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<double>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<bool>(arg)) return static_cast<P>(*v);
            if (auto v = std::any_cast<long>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<long long>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<unsigned>(arg)) return detail::FitArg<P>(*v);
            if (auto v = std::any_cast<size_t>(arg)) return detail::FitArg<P>(*v);
        } else if constexpr (std::is_same_v<P, std::string>) {
            if (auto v = std::any_cast<const char*>(arg)) return std::string(*v);
            if (auto v = std::any_cast<std::string_view>(arg)) return std::string(*v);
        } else if constexpr (std::is_pointer_v<P> &&
                             std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>) {
            using U = std::remove_cv_t<std::remove_pointer_t<P>>;
            if (Object* o = detail::AnyToObject(*arg)) {
                if (auto u = dynamic_cast<U*>(o)) return u;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
}

}  // namespace engine

namespace engine {

// The work behind TypeInfo's members.
template <class T>
struct ReflectBody {
    template <class V>
    static void Field(TypeDesc& desc, const std::string& name, V T::*member) {
        FieldDesc f;
        f.name = name;
        if constexpr (std::is_base_of_v<Object, T>) {
            f.read = [member](Object* self, const Json& j, ReadContext& ctx) {
                FieldTraits<V>::Read(static_cast<T*>(self)->*member, j, ctx);
            };
            f.write = [member](const Object* self, WriteContext& ctx) {
                return FieldTraits<V>::Write(static_cast<const T*>(self)->*member, ctx);
            };
            if constexpr (detail::CanCopy<V>()) {
                f.copy = [member](Object* self, const Object* from, CopyContext& ctx) {
                    return detail::CopyValue<V>(static_cast<T*>(self)->*member, static_cast<const T*>(from)->*member,
                                                ctx);
                };
                f.ownCopy = detail::UsesOwnCopy<V>();
            }
        } else {
            f.readStruct = [member](void* self, const Json& j, ReadContext& ctx) {
                FieldTraits<V>::Read(static_cast<T*>(self)->*member, j, ctx);
            };
            f.writeStruct = [member](const void* self, WriteContext& ctx) {
                return FieldTraits<V>::Write(static_cast<const T*>(self)->*member, ctx);
            };
            if constexpr (detail::CanCopy<V>()) {
                f.copyStruct = [member](void* self, const void* from, CopyContext& ctx) {
                    return detail::CopyValue<V>(static_cast<T*>(self)->*member, static_cast<const T*>(from)->*member,
                                                ctx);
                };
                f.ownCopy = detail::UsesOwnCopy<V>();
            }
        }
        desc.fields.push_back(std::move(f));
    }

    template <class G, class S>
    static void Property(TypeDesc& desc, const std::string& name, G getter, S setter) {
        static_assert(std::is_base_of_v<Object, T>, "properties belong to objects");
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        FieldDesc f;
        f.name = name;
        f.read = [setter](Object* self, const Json& j, ReadContext& ctx) {
            V v{};
            FieldTraits<V>::Read(v, j, ctx);
            std::invoke(setter, *static_cast<T*>(self), v);
        };
        f.write = [getter](const Object* self, WriteContext& ctx) {
            return FieldTraits<V>::Write(std::invoke(getter, *static_cast<const T*>(self)), ctx);
        };
        if constexpr (detail::CanCopy<V>()) {
            // As the file form reads it: into a fresh value, then through the setter.
            f.copy = [getter, setter](Object* self, const Object* from, CopyContext& ctx) {
                V v{};
                if (!detail::CopyValue<V>(v, std::invoke(getter, *static_cast<const T*>(from)), ctx)) return false;
                std::invoke(setter, *static_cast<T*>(self), v);
                return true;
            };
            f.ownCopy = detail::UsesOwnCopy<V>();
        }
        desc.fields.push_back(std::move(f));
    }

    template <class R, class... A>
    static void Method(TypeDesc& desc, const std::string& name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        static_assert(std::is_base_of_v<Object, T>, "methods called by name belong to objects");
        MethodDesc m;
        m.name = name;
        m.arity = sizeof...(A);
        if constexpr (sizeof...(A) == 0) {
            m.call = [fn](Object* self, const std::any*) {
                (static_cast<T*>(self)->*fn)();
                return true;
            };
        } else {
            m.call = [fn](Object* self, const std::any* arg) {
                using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                std::optional<P> value = ConvertArg<P>(arg);
                if (!value) return false;
                (static_cast<T*>(self)->*fn)(*value);
                return true;
            };
        }
        desc.methods.push_back(std::move(m));
    }
};

template <class T>
template <class V>
TypeInfo<T>& TypeInfo<T>::field(const std::string& name, V T::*member) {
    ReflectBody<T>::Field(desc_, name, member);
    return *this;
}

template <class T>
template <class G, class S>
TypeInfo<T>& TypeInfo<T>::property(const std::string& name, G getter, S setter) {
    ReflectBody<T>::Property(desc_, name, getter, setter);
    return *this;
}

template <class T>
template <class R, class... A>
TypeInfo<T>& TypeInfo<T>::method(const std::string& name, R (T::*fn)(A...)) {
    ReflectBody<T>::Method(desc_, name, fn);
    return *this;
}

template <class S>
const TypeDesc& StructDesc() {
    // Never taken apart: the program's end has no use for it.
    static const TypeDesc& desc = *[] {
        auto* d = new TypeDesc;
        d->name = typeid(S).name();
        d->type = typeid(S);
        TypeInfo<S> info(*d);
        S::Reflect(info);
        return d;
    }();
    return desc;
}

}  // namespace engine

#include "engine/core/MathFieldTraits.h"
