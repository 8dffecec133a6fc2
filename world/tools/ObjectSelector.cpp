/*
 * Collects components from below the listed roots and supplies the static helpers around that
 * search: asset filter strings, hierarchy queries, child-count names and the lookup of the
 * selector behind a component. The filter helpers share ShortName and AssetTypeByName, so a type
 * is classified the same way for its filter text and for the sub-asset test. RenameWithChildCount
 * depends on indexOfCountId to find an old count before it appends the new one.
 */
#include "world/tools/ObjectSelector.h"

#include <cctype>
#include <charconv>

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "world/setup/SceneEditing.h"
#include "world/tools/SceneNames.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;
using ExtensityMethodLibrary::ExtensityMethod;

// Starts from an empty list, so a new search replaces the earlier selection. Nothing here removes
// duplicates: a component reached from two overlapping roots is entered twice.
void ObjectSelector::SearchType() {
    results.clear();
    for (size_t i = 0; i < roots.size(); ++i) {
        Transform* root = roots[i].get();
        if (!root) {
            Log::Error("Null Root Item Elemnt At Index" + std::to_string(i), gameObject());
            continue;
        }
        for (Component* c : ExtensityMethod::GetComponentsInChildren(root->gameObject(), targetTypeName, includeInactive))
            results.emplace_back(c);
    }
}

std::string ObjectSelector::AssetTypeName(AssetType type) { return engine::EnumName(type); }

std::optional<ObjectSelector::AssetType> ObjectSelector::AssetTypeByName(std::string_view name) {
    for (auto& [n, v] : engine::EnumTraits<AssetType>::names())
        if (n == name) return v;
    return std::nullopt;
}

// Unlike the overload for type names, this one adds no trailing space: Mesh gives "t:Mesh". All is
// spelled "t:object" instead of by its enum name.
std::string ObjectSelector::GetFilterStr(AssetType type) {
    if (type == AssetType::All) return "t:object";
    return "t:" + AssetTypeName(type);
}

namespace {
// Cuts at the first dot, so "engine.Mesh" becomes "Mesh"; a name without a dot comes back whole.
std::string_view ShortName(std::string_view full) {
    auto dot = full.find('.');
    return dot == std::string_view::npos ? full : full.substr(dot + 1);
}
}  // namespace

// "engine.Mesh" matches an asset kind and gives "t:Mesh ". A name that is neither a kind nor a
// special case passes through, so "game.Door" gives "t:Door ".
std::string ObjectSelector::GetFilterStr(std::string_view fullTypeName) {
    std::string_view name = ShortName(fullTypeName);
    if (auto kind = AssetTypeByName(name)) return "t:" + AssetTypeName(*kind) + " ";
    // Script components and script files are searched as scripts, scene objects as templates.
    if (name == "Behaviour" || name == "MonoBehaviour" || name == "MonoScript") return "t:" + AssetTypeName(AssetType::Script) + " ";
    if (name == "GameObject") return "t:" + AssetTypeName(AssetType::Template) + " ";
    return "t:" + std::string(name) + " ";
}

bool ObjectSelector::IsSubAssetType(AssetType type) {
    return type == AssetType::Mesh || type == AssetType::Sprite || type == AssetType::AnimationClip;
}

bool ObjectSelector::IsSubAssetTypeName(std::string_view fullTypeName) {
    auto kind = AssetTypeByName(ShortName(fullTypeName));
    return kind && IsSubAssetType(*kind);
}

Vector3 ObjectSelector::CheckMinPosiiton(const Vector3& current, const Vector3& min) { return Vector3::Min(current, min); }
Vector3 ObjectSelector::CheckMaxPosiiton(const Vector3& current, const Vector3& max) { return Vector3::Max(current, max); }

// Climbs from currentRoot and returns the nearest transform that has targetChild below it, or null
// when the climb runs out. Without a targetChild there is nothing to enclose and currentRoot is
// returned unchanged.
Transform* ObjectSelector::GetRootParent(Transform* currentRoot, Transform* targetChild) {
    if (!targetChild) return currentRoot;
    for (Transform* t = currentRoot; t; t = t->parent())
        if (targetChild->IsChildOf(t)) return t;
    return nullptr;
}

// The climb starts at targetTransform itself, so a listed transform counts as contained.
bool ObjectSelector::IsParentContain(const std::vector<Transform*>& list, Transform* targetTransform) {
    for (Transform* t = targetTransform; t; t = t->parent())
        if (std::find(list.begin(), list.end(), t) != list.end()) return true;
    return false;
}

// Returns the position of the last colon when a whole number follows it, else -1. "Wall:12" gives
// 4; "Wall" and "Wall:" give -1.
int32_t ObjectSelector::indexOfCountId(const std::string& name) {
    auto colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 >= name.size()) return -1;
    std::string_view tail(name);
    tail.remove_prefix(colon + 1);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!tail.empty() && blank(tail.front())) tail.remove_prefix(1);
    while (!tail.empty() && blank(tail.back())) tail.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one plus is stripped by hand; "+-5" must then be
    // refused or it would parse as -5.
    if (!tail.empty() && tail.front() == '+') {
        tail.remove_prefix(1);
        if (!tail.empty() && tail.front() == '-') return -1;
    }
    if (tail.empty()) return -1;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    // The whole tail has to be the number: "12a" stops early and "99999999999" overflows int32_t,
    // so neither counts as a count suffix.
    if (ec != std::errc() || end != tail.data() + tail.size()) return -1;
    return static_cast<int32_t>(colon);
}

// Replaces an existing count instead of stacking a second: with 3 children both "Wall" and
// "Wall:12" become "Wall:3", while "Wall:old" becomes "Wall:old:3".
void ObjectSelector::RenameWithChildCount(GameObject* object) {
    if (!object) return;
    int32_t at = indexOfCountId(object->name);
    if (at >= 0) object->name.resize(static_cast<size_t>(at));
    object->name += ":" + std::to_string(object->transform()->childCount());
    WarnIfSiblingNameClash(object->transform(), nullptr, "RenameWithChildCount");
}

// Only the parity of index matters: even picks the first child, odd the last. Testing against != 0
// makes -1 count as odd too.
GameObject* ObjectSelector::FirstOrLastChildren(Transform* root, int index) {
    if (!root || root->childCount() == 0) return nullptr;
    return (index % 2 != 0 ? root->GetChild(root->childCount() - 1) : root->GetChild(0))->gameObject();
}

void ObjectSelector::SetParent(Transform* current, Transform* targetParent) {
    if (current) current->SetParent(targetParent, true);
}

ObjectSelector* ObjectSelector::SelectorOf(Component* component) {
    if (auto* s = dynamic_cast<ObjectSelector*>(component)) return s;
    if (auto* c = dynamic_cast<SelectorCondition*>(component)) return c->targetSelector.get();
    if (auto* m = dynamic_cast<MaterialReplace*>(component))
        return m->selector ? m->selector->targetSelector.get() : nullptr;
    return nullptr;
}

void ObjectSelector::Reflect(TypeInfo<ObjectSelector>& t) {
    t.base<Behaviour>()
        .field("targetTypeName", &ObjectSelector::targetTypeName)
        .field("results", &ObjectSelector::results)
        .field("includeInactive", &ObjectSelector::includeInactive)
        .field("roots", &ObjectSelector::roots)
        .method("SearchType", &ObjectSelector::SearchType);
}

ENGINE_COMPONENT(ObjectSelector)
