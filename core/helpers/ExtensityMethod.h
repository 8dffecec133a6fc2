#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace ExtensityMethodLibrary {

// Small shared operations on scene objects, lists, numbers and texts. Bad arguments
// log and give a neutral result.
class ExtensityMethod {
public:
    // Depth first, parent before children; an inactive object (unless includeInactive)
    // contributes nothing, its children included. Type names are the registered ones.
    static std::vector<engine::Component*> GetComponentsInChildren(engine::GameObject* root,
                                                                   std::string_view typeName,
                                                                   bool includeInactive);
    static engine::Component* GetComponentInChildren(engine::GameObject* root, std::string_view typeName,
                                                     bool includeInactive);

    // Inclusive bounds in either order; either bound may be ignored.
    static bool isInRange(float value, float a, float b, bool ignoreMaxLimit = false, bool ignoreMinLimit = false);
    static bool isInRange(float value, const engine::Vector2& range);

    // Layer 31 never counts as inside: the mask bit reads as a negative number.
    static bool IsInLayerMask(const engine::GameObject* obj, int layerMask);

    static void DestroyObject(engine::Object* obj);

    // Names from the top down joined by "/"; the topmost one only with containRoot.
    static std::string GetPath(const engine::Transform* transform, bool containRoot);

    static void SetObjectLayer(engine::GameObject* obj, int layer, bool includeChild);

    // "1234567" -> "1,234,567"; the part from the last "." on and a leading "-" stay as they are.
    static std::string ToSeparatedNumber(const std::string& text, int N, const std::string& separator);

    // Drops entries that are null or destroyed, keeping the order of the rest.
    template <class T>
    static void ClearNullItem(std::vector<engine::Ref<T>>& list) {
        std::erase_if(list, [](const engine::Ref<T>& item) { return !item || !item->IsAlive(); });
    }

    // By object name, culture-style (case folded first, then lower before upper);
    // null entries go last in either direction.
    template <class T>
    static void SortByName(std::vector<engine::Ref<T>>& list, bool decrease) {
        std::stable_sort(list.begin(), list.end(), [decrease](const engine::Ref<T>& a, const engine::Ref<T>& b) {
            if (!a || !b) return static_cast<bool>(a) && !b;
            int order = CompareNames(a->GetName(), b->GetName());
            return decrease ? order > 0 : order < 0;
        });
    }

    // Negative, zero or positive, as text comparison in the player's culture orders names.
    static int CompareNames(std::string_view a, std::string_view b);
};

}  // namespace ExtensityMethodLibrary
