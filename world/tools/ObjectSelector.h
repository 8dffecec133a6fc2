/*
 * Holds the state that a search and its filters share, and the compile-time side of the asset
 * filters. SearchType reads the type name, the roots and the inactive flag and refills `results`;
 * the filters then shrink that same list in place. The template overloads turn a C++ type into a
 * dotted name through FullTypeName and hand it to the string versions, so both routes give the
 * same answer. The name table at the end is what links AssetType values to text.
 */
#pragma once
// The scene editor's object selector: gathers components of one type name from below a list
// of roots into `results`, which the filters (SelectorCondition) then narrow down and the
// material replacer works on. The static operations serve the editor's asset search and
// hierarchy edits.
#include <cxxabi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"

class ObjectSelector : public engine::Behaviour {
public:
    // Values follow from the order, All being 0 and Scene 1, so inserting in the middle shifts the
    // numbers after it. A new kind also needs an entry in the name table below.
    enum class AssetType : int32_t {
        All, Scene, Model, Template, Script, AudioMixer, AudioClip, Mesh, Material, Shader, Texture, Sprite, Font,
        GUISkin, AnimationClip, RuntimeAnimatorController, PhysicMaterial
    };

    // Chooses what SearchType looks for; the Reset of several filters overwrites it with the type
    // they work on.
    std::string targetTypeName = "Transform";
    // Entries can turn null after the search, which is why the filters clear null items before
    // they cull.
    std::vector<engine::Ref<engine::Component>> results;
    bool includeInactive = true;
    // A null entry is logged with its index and skipped; the remaining roots are still searched.
    std::vector<engine::Ref<engine::Transform>> roots;

    void SearchType();

    static std::string GetFilterStr(AssetType type);
    // A type's full name, namespaces joined by "." ("engine.Mesh").
    static std::string GetFilterStr(std::string_view fullTypeName);
    template <class T>
    static std::string GetFilterStr() { return GetFilterStr(FullTypeName<T>()); }
    static bool IsSubAssetType(AssetType type);
    template <class T>
    static bool IsSubAssetType() { return IsSubAssetTypeName(FullTypeName<T>()); }
    static bool IsSubAssetTypeName(std::string_view fullTypeName);
    // Exact, case-sensitive match against the name table: "Mesh" is found, "mesh" gives nullopt.
    static std::optional<AssetType> AssetTypeByName(std::string_view name);
    static std::string AssetTypeName(AssetType type);

    static engine::Vector3 CheckMinPosiiton(const engine::Vector3& current, const engine::Vector3& min);
    static engine::Vector3 CheckMaxPosiiton(const engine::Vector3& current, const engine::Vector3& max);
    static engine::Transform* GetRootParent(engine::Transform* currentRoot, engine::Transform* targetChild);
    static bool IsParentContain(const std::vector<engine::Transform*>& list, engine::Transform* targetTransform);
    static void RenameWithChildCount(engine::GameObject* object);
    static int32_t indexOfCountId(const std::string& name);
    static engine::GameObject* FirstOrLastChildren(engine::Transform* root, int index);
    static void SetParent(engine::Transform* current, engine::Transform* targetParent);

    // The selection behind a selector, a filter or a material replacer; null for anything else.
    static ObjectSelector* SelectorOf(engine::Component* component);

    static void Reflect(engine::TypeInfo<ObjectSelector>& t);

    // The full name of T with "." between namespaces.
    template <class T>
    static std::string FullTypeName() {
        int status = 0;
        // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence the std::free
        // deleter.
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        // If demangling fails, the raw typeid name is used, so the result is never empty for that
        // reason.
        std::string name = status == 0 && d ? d.get() : typeid(T).name();
        // Each pass replaces one "::", until none is left: "engine::Mesh" becomes "engine.Mesh".
        for (size_t p; (p = name.find("::")) != std::string::npos;) name.replace(p, 2, ".");
        return name;
    }
};

// AssetTypeByName searches this table, so a kind left out here cannot be found by name. The
// spelling also ends up in the filter strings.
ENGINE_ENUM_NAMES(ObjectSelector::AssetType, {"All", ObjectSelector::AssetType::All}, {"Scene", ObjectSelector::AssetType::Scene},
                  {"Model", ObjectSelector::AssetType::Model}, {"Template", ObjectSelector::AssetType::Template},
                  {"Script", ObjectSelector::AssetType::Script}, {"AudioMixer", ObjectSelector::AssetType::AudioMixer},
                  {"AudioClip", ObjectSelector::AssetType::AudioClip}, {"Mesh", ObjectSelector::AssetType::Mesh},
                  {"Material", ObjectSelector::AssetType::Material}, {"Shader", ObjectSelector::AssetType::Shader},
                  {"Texture", ObjectSelector::AssetType::Texture}, {"Sprite", ObjectSelector::AssetType::Sprite},
                  {"Font", ObjectSelector::AssetType::Font}, {"GUISkin", ObjectSelector::AssetType::GUISkin},
                  {"AnimationClip", ObjectSelector::AssetType::AnimationClip},
                  {"RuntimeAnimatorController", ObjectSelector::AssetType::RuntimeAnimatorController},
                  {"PhysicMaterial", ObjectSelector::AssetType::PhysicMaterial})
