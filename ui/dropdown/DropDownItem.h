#pragma once
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine
class DropDownItemElement;

// A drop-down list of strings: the selection box shows the value; opening it unfolds a list of
// elements (copies of one template) in one of four directions, lifted onto the top of the root
// canvas above a background that covers the screen. Choosing an element sets the value and
// raises ValueChangeEvent with the drop-down.
class DropDownItem : public engine::Behaviour {
public:
    enum class DropDownDirction { Up = 0, Down = 1, Left = 2, Right = 3 };
    class ItemValueChangeEvent : public engine::Event<DropDownItem*> {};

    static inline const std::string emptyValue = "";
    static constexpr float foldTweenTime = 0.5f;

    bool alignElementWithContent = true;
    bool AutoInit = false;
    float autoInitDelayTime = 0;
    bool foldFlag = true;
    engine::Vector3 foldScale{1, 0, 1};
    engine::Vector3 unfoldScale{1, 1, 1};
    DropDownDirction direction = DropDownDirction::Down;
    engine::Vector3 foldArrowRotation{0, 0, 90};
    engine::Vector3 unfoldArrowRotation{0, 0, 0};
    engine::Ref<engine::RectTransform> foldArrowFlag;
    engine::Ref<DropDownItemElement> selectValue;
    engine::Ref<DropDownItemElement> itemPrefab;
    engine::Ref<engine::RectTransform> itemButtonRoot;
    engine::Ref<engine::RectTransform> menuBgMask;
    engine::Ref<engine::Transform> _menuRoot;
    engine::Vector3 offset;
    engine::Vector3 interval;
    std::vector<std::string> itemList;
    std::vector<engine::Ref<DropDownItemElement>> itemButtons;
    ItemValueChangeEvent ValueChangeEvent;
    engine::Ref<engine::Canvas> _rootCanvas;
    int oldSiblingIndex = -1;
    engine::Ref<engine::Transform> oldParent;
    std::string _value;

    // ---- the value ----
    const std::string& Value() const { return _value; }
    // A value that is not a choice is logged and becomes "".
    void SetValue(const std::string& value);

    // ---- filling ----
    void Init();
    void Init(const std::vector<std::string>& targetList);
    void Init(const std::string& selectItem);
    void Init(const std::vector<std::string>& targetList, const std::string& selectItem);
    // Each drop-down in turn; an empty slot is logged and skipped.
    static void Init(const std::vector<std::string>& targetList, const std::string& selectItem,
                     const std::vector<engine::Ref<DropDownItem>>& items);
    static void AddListener(const std::function<void(DropDownItem*)>& call,
                            const std::vector<engine::Ref<DropDownItem>>& items);

    void UpdateSelectText();
    void UpdateSizeInfo();
    void UpdateSizeInfo(DropDownDirction targetDirection);

    // ---- opening and folding ----
    void ToggleFold();
    // true folds, false opens.
    void ToggleFold(bool flag);
    void OnElementToggle(DropDownItemElement* clickItem);
    void SetSortOrder(bool topFlag);
    static void SetAnchorAndPivot(engine::RectTransform* rect, engine::Vector2 v);

    engine::Transform* menuRoot();
    engine::Canvas* rootCanvas();

    // ---- enumerations (types with ENGINE_ENUM_NAMES) ----
    // Member names by value, negative values after all others.
    template <class T>
        requires std::is_enum_v<T>
    static std::vector<std::string> GetEnumStringList();
    template <class T>
        requires std::is_enum_v<T>
    void Init(T selectItem) {
        Init(GetEnumStringList<T>(), engine::EnumName(selectItem));
    }
    template <class T>
        requires std::is_enum_v<T>
    static void Init(T selectItem, const std::vector<engine::Ref<DropDownItem>>& items) {
        Init(GetEnumStringList<T>(), engine::EnumName(selectItem), items);
    }
    template <class T>
        requires std::is_enum_v<T>
    static void Init(const std::vector<T>& targetList, T selectItem, const std::vector<engine::Ref<DropDownItem>>& items) {
        std::vector<std::string> names;
        for (T member : targetList) names.push_back(engine::EnumName(member));
        Init(names, engine::EnumName(selectItem), items);
    }
    // The member named by the value (exact case); none, logged, when the value names no member.
    template <class T>
        requires std::is_enum_v<T>
    std::optional<T> GetEnumValue() const;
    // false, logged, leaving target alone when the value names no member.
    template <class T>
        requires std::is_enum_v<T>
    bool TryGetEnumValue(T& target) const;

    void Start() override;

    static void Reflect(engine::TypeInfo<DropDownItem>& t);

private:
    // Width (up and down lists) or height (left and right lists) of the selection box.
    void AlignWithBox(engine::RectTransform* rect) const;
    // Anchors and pivot at one point of the parent, keeping the rect's size.
    static void PlaceAt(engine::RectTransform* rect, engine::Vector2 point);
    // Where the lifted part goes home to when it folds.
    engine::Transform* Home();
    static std::string EnumTypeName(const std::type_info& type);
    static void ReportNoMember(const DropDownItem* self, const std::string& type);
    static void ReportParseFailure(const DropDownItem* self, const std::string& value, const std::string& type);

    engine::Ref<engine::Transform> liftedFrom_;
};

ENGINE_ENUM_NAMES(DropDownItem::DropDownDirction, {"Up", DropDownItem::DropDownDirction::Up},
                  {"Down", DropDownItem::DropDownDirction::Down}, {"Left", DropDownItem::DropDownDirction::Left},
                  {"Right", DropDownItem::DropDownDirction::Right})

template <>
struct engine::FieldTraits<DropDownItem::ItemValueChangeEvent> : engine::FieldTraits<engine::Event<DropDownItem*>> {};

template <class T>
    requires std::is_enum_v<T>
std::vector<std::string> DropDownItem::GetEnumStringList() {
    static_assert(engine::EnumTraits<T>::hasNames, "give the enumeration a name table with ENGINE_ENUM_NAMES");
    using U = std::underlying_type_t<T>;
    auto members = engine::EnumTraits<T>::names();
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        U x = static_cast<U>(a.second), y = static_cast<U>(b.second);
        if constexpr (std::is_signed_v<U>) {
            bool xn = x < 0, yn = y < 0;
            if (xn != yn) return yn;  // negatives last
        }
        return x < y;
    });
    std::vector<std::string> names;
    for (auto& [name, value] : members) names.push_back(name);
    return names;
}

template <class T>
    requires std::is_enum_v<T>
std::optional<T> DropDownItem::GetEnumValue() const {
    static_assert(engine::EnumTraits<T>::hasNames, "give the enumeration a name table with ENGINE_ENUM_NAMES");
    if (auto member = engine::EnumParse<T>(_value)) return member;
    ReportNoMember(this, EnumTypeName(typeid(T)));
    return std::nullopt;
}

template <class T>
    requires std::is_enum_v<T>
bool DropDownItem::TryGetEnumValue(T& target) const {
    static_assert(engine::EnumTraits<T>::hasNames, "give the enumeration a name table with ENGINE_ENUM_NAMES");
    if (auto member = engine::EnumParse<T>(_value)) {
        target = *member;
        return true;
    }
    ReportParseFailure(this, _value, EnumTypeName(typeid(T)));
    return false;
}
