#pragma once
// Component registration: one line per type, in its .cpp file.
//   ENGINE_COMPONENT(ParkArea)
// A type whose parent is itself a registered component (other than Behaviour or
// Component) names it in Reflect with t.base<Parent>() so inherited fields and
// methods are found by name.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Whether T (or a class between it and Component) overrides a hook; true when it cannot be told.
#define ENGINE_OVERRIDES(T, HOOK) \
    (!requires { { &T::HOOK } -> std::same_as<void (Component::*)()>; })

template <class T>
constexpr unsigned FrameHooksOf() {
    return (ENGINE_OVERRIDES(T, Update) ? kUpdateHook : 0u) |
           (ENGINE_OVERRIDES(T, FixedUpdate) ? kFixedUpdateHook : 0u) |
           (ENGINE_OVERRIDES(T, LateUpdate) ? kLateUpdateHook : 0u) | (ENGINE_OVERRIDES(T, OnGUI) ? kOnGUIHook : 0u) |
           (ENGINE_OVERRIDES(T, OnDisable) ? kOnDisableHook : 0u) | (ENGINE_OVERRIDES(T, OnDestroy) ? kOnDestroyHook : 0u) |
           (ENGINE_OVERRIDES(T, Awake) ? kAwakeHook : 0u) | (ENGINE_OVERRIDES(T, OnEnable) ? kOnEnableHook : 0u);
}

// The rest of a component type's description, filled in when the type is first asked for.
template <class T>
void CompleteComponentType(TypeDesc& d) {
    d.isComponent = true;
    d.frameHooks = FrameHooksOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        d.create = [] { return std::unique_ptr<Component>(new T()); };
    d.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    TypeInfo<T> info(d);
    if constexpr (requires { T::Reflect(info); }) T::Reflect(info);
    if (!d.baseType) {
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>)
            d.baseType = std::type_index(typeid(Behaviour));
        else if constexpr (!std::is_same_v<Component, T>)
            d.baseType = std::type_index(typeid(Component));
    }
}

// Lists the type; `name` is the registration line's literal.
template <class T>
void RegisterComponentType(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    // Scene files name engine types plainly: "Transform", not "engine::Transform".
    std::string_view plain = name;
    if (plain.rfind("engine::", 0) == 0) plain.remove_prefix(8);
    TypeRegistry::Get().Add(plain, typeid(T), &CompleteComponentType<T>);
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Each registration line, at the start of a line of a library's .cpp, becomes a function the
// library's RegisterTypes() calls (the build collects them; see cmake/GameLibrary.cmake), so
// nothing depends on the linker keeping static initialisers. Sources outside the build's
// libraries and programs register while the program starts instead.
#ifdef ENGINE_UNIT
#define ENGINE_REGISTRAR_NAME ENGINE_CONCAT(ENGINE_CONCAT(ENGINE_UNIT, _), __LINE__)
#define ENGINE_REGISTRAR(...) \
    extern "C" void ENGINE_REGISTRAR_NAME() { __VA_ARGS__; }
// Runs the block that follows when the library registers: frame hooks, reset hooks.
#define ENGINE_STARTUP extern "C" void ENGINE_REGISTRAR_NAME()
#else
#define ENGINE_REGISTRAR(...) \
    static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = (__VA_ARGS__, true);
#define ENGINE_STARTUP                                                     \
    static void ENGINE_CONCAT(engineStartup_, __LINE__)();                 \
    static const bool ENGINE_CONCAT(engineStarted_, __LINE__) =            \
        (ENGINE_CONCAT(engineStartup_, __LINE__)(), true);                 \
    static void ENGINE_CONCAT(engineStartup_, __LINE__)()
#endif

#define ENGINE_COMPONENT(T) ENGINE_REGISTRAR(::engine::RegisterComponentType<T>(#T))
// For types in namespaces: the name scene files use.
#define ENGINE_COMPONENT_AS(T, NAME) ENGINE_REGISTRAR(::engine::RegisterComponentType<T>(NAME))

namespace engine {
// Registers the types of every library the program links, in layer order (made by the build
// for each program; its main calls it once, first).
void RegisterLinkedTypes();
}  // namespace engine
