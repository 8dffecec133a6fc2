/*
 * Runs a drop-down: strings become toggle elements, one of them is the value, and the list folds
 * and unfolds by tweened scale and fade. Init fills the elements, has UpdateSizeInfo lay them out,
 * sets the value and ends folded. OnElementToggle turns a clicked element into its text and passes
 * it to SetValue, which fires ValueChangeEvent only on a change. itemList and itemButtons run in
 * parallel, so an index into one serves for the other. While open, the list and its mask sit on
 * the root canvas; SetSortOrder moves them there and back.
 */
#include "ui/dropdown/DropDownItem.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasLift.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/tween/Tween.h"
#include "ui/dropdown/DropDownItemElement.h"

using engine::Log;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Dirction = DropDownItem::DropDownDirction;

namespace {

bool UpOrDown(Dirction d) { return d == Dirction::Up || d == Dirction::Down; }

}  // namespace

// ---- the value ----

void DropDownItem::SetValue(const std::string& value) {
    // A value outside itemList is logged and replaced by emptyValue, then handled like any other.
    // With the list {"A", "B"} and "A" current, SetValue("A") does nothing, while SetValue("C")
    // logs and goes on with emptyValue.
    std::string chosen = value;
    if (std::find(itemList.begin(), itemList.end(), value) == itemList.end()) {
        Log::Error(gameObject()->name + " didn't have a selection of Value(" + value + ")", gameObject());
        chosen = emptyValue;
    }
    if (chosen == _value) return;
    _value = chosen;
    // Listeners run before the texts are refreshed: they read the new _value while the box still
    // shows the old one. A listener that sets yet another value is covered, as the refresh below
    // reads _value afresh.
    ValueChangeEvent.Invoke(this);
    UpdateSelectText();
}

// ---- filling ----

void DropDownItem::Init() { Init(std::vector<std::string>(itemList)); }

void DropDownItem::Init(const std::vector<std::string>& targetList) {
    std::vector<std::string> list = targetList;
    std::string select = _value;
    // A current value missing from the new list gives way to the first entry. With an empty list
    // there is no first entry, so the old value is passed on and SetValue replaces it with
    // emptyValue.
    if (!list.empty() && std::find(list.begin(), list.end(), select) == list.end()) select = list.front();
    Init(list, select);
}

void DropDownItem::Init(const std::string& selectItem) { Init(std::vector<std::string>(itemList), selectItem); }

void DropDownItem::AlignWithBox(RectTransform* rect) const {
    DropDownItemElement* box = selectValue.get();
    if (!rect || !box) return;
    Vector2 size = box->size();
    // Only the axis across the list is matched: a vertical list takes the box's width, a
    // horizontal one its height. The panel's length along the list is set in UpdateSizeInfo.
    if (UpOrDown(direction)) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    else rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void DropDownItem::Init(const std::vector<std::string>& targetList, const std::string& selectItem) {
    // The arguments may be this drop-down's own list or value.
    std::vector<std::string> list = targetList;
    std::string select = selectItem;
    itemList = list;
    DropDownItemElement* prefab = itemPrefab.get();
    RectTransform* root = itemButtonRoot.get();
    // The template must not show up as a choice itself. UpdateSizeInfo activates the elements in
    // use.
    if (prefab) prefab->gameObject()->SetActive(false);
    if (alignElementWithContent) {
        AlignWithBox(root);
        if (prefab) AlignWithBox(prefab->elementRect());
    }

    // Elements are reused; destroyed ones are forgotten and surplus ones go.
    std::erase_if(itemButtons, [](const engine::Ref<DropDownItemElement>& e) { return !e; });
    // With five elements and three choices, the last two go. Each is deactivated first, because
    // Destroy may leave it on screen until the frame ends.
    while (itemButtons.size() > itemList.size()) {
        DropDownItemElement* surplus = itemButtons.back().get();
        itemButtons.pop_back();
        surplus->gameObject()->SetActive(false);
        engine::Destroy(surplus->gameObject());
    }
    if (itemButtons.size() < itemList.size() && (!prefab || !root))
        Log::Error(gameObject()->name + ": the drop-down needs its element template and list panel to show choices",
                   gameObject());
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (i >= itemButtons.size()) {
            // Without a template or panel no element can be added, but those that already exist
            // have been given their new texts.
            if (!prefab || !root) break;
            DropDownItemElement* copy = engine::Instantiate(prefab, root, false);
            if (!copy) break;
            // A toggle left on in the template must not make the new copy look chosen, nor count
            // as a click.
            copy->SetToggleWithoutEvent(false);
            copy->transform()->SetLocalScale(prefab->transform()->localScale());
            itemButtons.emplace_back(copy);
        }
        DropDownItemElement* element = itemButtons[i].get();
        element->SetText(itemList[i]);
        if (alignElementWithContent) AlignWithBox(element->elementRect());
    }

    // Runs after the elements exist, because the panel's length depends on their number, and
    // before the scale is set below, because it chooses foldScale for the direction.
    UpdateSizeInfo(direction);
    if (root) {
        // A tween still running on the panel would overwrite the scale set on the next line.
        engine::Tween::Kill(root);
        root->SetLocalScale(foldFlag ? foldScale : unfoldScale);
    }
    // Stored first, so that SetValue sees no change for a listed value and fires no event. Only a
    // value outside the list can fire one here, when it falls back to emptyValue.
    _value = select;
    SetValue(select);
    // SetValue returns early on an unchanged value, which would leave new or reused elements with
    // stale toggles, so the refresh is repeated here.
    UpdateSelectText();
    ToggleFold(true);
}

void DropDownItem::Init(const std::vector<std::string>& targetList, const std::string& selectItem,
                        const std::vector<engine::Ref<DropDownItem>>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        // A null entry is logged with its index, and the remaining drop-downs are still filled.
        if (DropDownItem* item = items[i].get()) {
            item->Init(targetList, selectItem);
            continue;
        }
        Log::Error("Init items Null Element Item At Index " + std::to_string(i) + " -> " +
                   engine::NumberText(engine::Time::unscaledTime()));
    }
}

void DropDownItem::AddListener(const std::function<void(DropDownItem*)>& call,
                               const std::vector<engine::Ref<DropDownItem>>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (DropDownItem* item = items[i].get()) {
            item->ValueChangeEvent.AddListener(call);
            continue;
        }
        Log::Error("AddListener items Null Element Item At Index " + std::to_string(i) + " -> " +
                   engine::NumberText(engine::Time::unscaledTime()));
    }
}

void DropDownItem::UpdateSelectText() {
    if (DropDownItemElement* box = selectValue.get()) box->SetText(_value);
    // Set without events, so refreshing the marks is not taken for a click.
    for (auto& element : itemButtons)
        if (element) element->SetToggleWithoutEvent(element->Equals(_value));
}

// ---- layout of the list ----

void DropDownItem::SetAnchorAndPivot(RectTransform* rect, Vector2 v) {
    if (!rect) return;
    rect->SetAnchorMin(v);
    rect->SetAnchorMax(v);
    rect->SetPivot(v);
}

void DropDownItem::PlaceAt(RectTransform* rect, Vector2 point) {
    if (!rect) return;
    // The size is read before the anchors move, since moving them changes the rect's size. With
    // both anchors on one point the size delta is the size itself, so writing it back restores
    // what was read.
    Vector2 size = rect->rect().size();
    SetAnchorAndPivot(rect, point);
    rect->SetSizeDelta(size);
}

void DropDownItem::UpdateSizeInfo() { UpdateSizeInfo(direction); }

void DropDownItem::UpdateSizeInfo(DropDownDirction targetDirection) {
    // The direction passed in is kept, so later fills lay the list out the same way.
    direction = targetDirection;
    Vector2 box = selectValue ? selectValue->size() : Vector2::zero();
    Vector2 cell = itemPrefab ? itemPrefab->size() : Vector2::zero();
    offset = Vector3(box.x, box.y, 0);
    interval = Vector3(cell.x, cell.y, 0);
    Vector2 point;
    // Each direction keeps one axis of offset and interval, flattens that axis in foldScale, and
    // anchors the list at the edge it grows from. Down uses the point (0.5, 1), the top edge, so
    // scaling y to zero folds the list upwards.
    switch (direction) {
        case Dirction::Up:
            offset = Vector3(0, box.y, 0);
            interval = Vector3(0, cell.y, 0);
            foldScale = Vector3(1, 0, 1);
            point = Vector2(0.5f, 0);
            break;
        case Dirction::Down:
            offset = Vector3(0, -box.y, 0);
            interval = Vector3(0, -cell.y, 0);
            foldScale = Vector3(1, 0, 1);
            point = Vector2(0.5f, 1);
            break;
        case Dirction::Left:
            offset = Vector3(-box.x, 0, 0);
            interval = Vector3(-cell.x, 0, 0);
            foldScale = Vector3(0, 1, 1);
            point = Vector2(1, 0.5f);
            break;
        case Dirction::Right:
            offset = Vector3(box.x, 0, 0);
            interval = Vector3(cell.x, 0, 0);
            foldScale = Vector3(0, 1, 1);
            point = Vector2(0, 0.5f);
            break;
    }
    // Worked example for Down, with a box 40 high, cells 30 high and three elements: offset.y is
    // -40 and interval.y is -30, so the panel's height is |-40 - 90| = 130 and the elements sit at
    // y -40, -70 and -100. The first 40 units are the box's own height.
    float count = static_cast<float>(itemButtons.size());
    if (RectTransform* root = itemButtonRoot.get()) {
        PlaceAt(root, point);
        if (UpOrDown(direction))
            root->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::fabs(offset.y + interval.y * count));
        else
            root->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::fabs(offset.x + interval.x * count));
        root->SetAnchoredPosition3D(Vector3::zero());
    }
    if (DropDownItemElement* prefab = itemPrefab.get()) {
        RectTransform* rect = prefab->elementRect();
        if (rect) {
            rect->SetAnchoredPosition3D(Vector3::zero());
            PlaceAt(rect, point);
        }
    }
    for (size_t i = 0; i < itemButtons.size(); ++i) {
        DropDownItemElement* element = itemButtons[i].get();
        if (!element) continue;
        if (RectTransform* rect = element->elementRect()) {
            PlaceAt(rect, point);
            rect->SetAnchoredPosition3D(offset + interval * static_cast<float>(i));
        }
        element->gameObject()->SetActive(true);
    }
}

// ---- opening and folding ----

void DropDownItem::ToggleFold() { ToggleFold(!foldFlag); }

void DropDownItem::ToggleFold(bool flag) {
    // Opening lifts the list to the root canvas before it grows. Folding takes it home at once, so
    // the closing tween plays there.
    SetSortOrder(!flag);
    foldFlag = flag;
    if (RectTransform* root = itemButtonRoot.get()) {
        engine::Tween::Kill(root);
        Vector3 target = flag ? foldScale : unfoldScale;
        // The time shrinks with the distance left. With foldScale (1, 0, 1) and unfoldScale (1, 1,
        // 1), a list caught at y 0.5 needs only half of foldTweenTime, so reversing midway keeps
        // the speed.
        engine::Tween::Scale(root, target, foldTweenTime * Vector3::Distance(root->localScale(), target));
        if (auto* group = root->gameObject()->GetComponent<engine::CanvasGroup>()) {
            engine::Tween::Kill(group);
            float alpha = flag ? 0.0f : 1.0f;
            engine::CanvasTweens::Fade(group, alpha, foldTweenTime * std::fabs(group->alpha() - alpha));
        }
    }
    if (RectTransform* arrow = foldArrowFlag.get()) {
        engine::Tween::Kill(arrow);
        Vector3 target = flag ? foldArrowRotation : unfoldArrowRotation;
        // The distance here is in degrees, so it is divided by the full turn to get a fraction.
        // Between 0 and 180 about one axis, an arrow at 90 takes half of foldTweenTime.
        float span = Vector3::Distance(foldArrowRotation, unfoldArrowRotation);
        // Two equal rotations leave nothing to turn through.
        float time = span > 0 ? foldTweenTime * Vector3::Distance(arrow->localEulerAngles(), target) / span : 0.0f;
        engine::Tween::Rotate(arrow, target, time, engine::RotateMode::Fast);
    }
}

void DropDownItem::OnElementToggle(DropDownItemElement* clickItem) {
    // The element count stands for "no match yet".
    size_t index = itemButtons.size();
    for (size_t i = 0; i < itemButtons.size(); ++i) {
        DropDownItemElement* element = itemButtons[i].get();
        if (!element) continue;
        bool clicked = element == clickItem;
        // The other elements are switched off in the same pass, so just the clicked one stays on.
        element->SetToggleWithoutEvent(clicked);
        if (clicked && index == itemButtons.size()) index = i;
    }
    // Going through SetValue means that clicking the current choice again fires no event.
    SetValue(index < itemList.size() ? itemList[index] : emptyValue);
}

engine::Transform* DropDownItem::menuRoot() {
    // When no separate menu part is assigned, the whole drop-down is what gets lifted.
    if (!_menuRoot) _menuRoot = transform();
    return _menuRoot.get();
}

engine::Canvas* DropDownItem::rootCanvas() {
    // Looked up on first use and kept; the lookup is repeated if that canvas has been destroyed.
    if (!_rootCanvas) _rootCanvas = engine::CanvasLift::RootCanvasOf(gameObject());
    return _rootCanvas.get();
}

// Finds the parent to which folding returns the lifted part. With no _menuRoot assigned and a
// parent other than the mask, the lifted part and oldParent are both this transform, which cannot
// be its own parent. The place noted in liftedFrom_ then serves, or the present parent if nothing
// was lifted yet.
engine::Transform* DropDownItem::Home() {
    engine::Transform* lifted = menuRoot();
    engine::Transform* home = oldParent.get();
    // A part that is its own home goes back where it was lifted from.
    if (!home || home->IsChildOf(lifted)) home = liftedFrom_ ? liftedFrom_.get() : lifted->parent();
    return home;
}

void DropDownItem::SetSortOrder(bool topFlag) {
    engine::Transform* self = transform();
    // An index of -1 means the home place is not recorded yet. It is taken once, before the first
    // move, because a lifted part would report its place on the root canvas instead.
    if (oldSiblingIndex == -1) {
        oldSiblingIndex = self->GetSiblingIndex();
        engine::Transform* parent = self->parent();
        oldParent = (parent && menuBgMask && parent == menuBgMask.get()) ? parent : self;
    }
    RectTransform* mask = menuBgMask.get();
    if (mask) mask->gameObject()->SetActive(topFlag);
    engine::Transform* lifted = menuRoot();
    if (topFlag) {
        engine::Canvas* canvas = rootCanvas();
        if (!canvas) {
            Log::Error(gameObject()->name + ": no canvas to open the list on", gameObject());
            return;
        }
        engine::Transform* top = canvas->transform();
        if (mask) engine::CanvasLift::MoveKeepingPlace(mask, top);
        // Noted only when the part is not on the root canvas yet; opening twice would otherwise
        // record the canvas as its home.
        if (lifted->parent() != top) liftedFrom_ = lifted->parent();
        engine::CanvasLift::MoveKeepingPlace(lifted, top);
    } else {
        if (mask) engine::CanvasLift::MoveKeepingPlace(mask, self, 0);
        if (engine::Transform* home = Home()) engine::CanvasLift::MoveKeepingPlace(lifted, home, oldSiblingIndex);
    }
    // Either branch may have given the mask a new parent, so it is stretched again to cover the
    // present one.
    if (mask) engine::CanvasLift::StretchOverParent(mask);
}

void DropDownItem::Start() {
    if (!AutoInit) return;
    // The drop-down may be destroyed before the delay is over; the Ref then tests false and Init
    // is skipped.
    engine::Ref<DropDownItem> self(this);
    engine::Tween::DelayedCall(
        autoInitDelayTime,
        [self] {
            if (self) self->Init();
        },
        true)
        ->SetTarget(this);
}

// ---- enumerations ----

std::string DropDownItem::EnumTypeName(const std::type_info& type) {
    // Turns a type into a short name for the log: DropDownItem::DropDownDirction becomes
    // DropDownDirction. The demangler allocates its result with malloc, hence free as the deleter.
    // If demangling fails, the raw type name is used.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t at = name.rfind("::");
    return at == std::string::npos ? name : name.substr(at + 2);
}

void DropDownItem::ReportNoMember(const DropDownItem* self, const std::string& type) {
    Log::Error(self->gameObject()->name + ": Value(" + self->_value + ") names no member of " + type,
               self->gameObject());
}

void DropDownItem::ReportParseFailure(const DropDownItem* self, const std::string& value, const std::string& type) {
    // An empty value gets its own wording, because quoting it would show nothing between the
    // quotes.
    std::string why = value.empty() ? "the value is empty" : "no member is named '" + value + "'";
    Log::Error("Parse Value(" + value + ") to  EnumType(" + type + ") Exception :" + why, self->gameObject());
}

void DropDownItem::Reflect(engine::TypeInfo<DropDownItem>& t) {
    using Self = DropDownItem;
    // oldSiblingIndex and oldParent are exposed as well. If reflection sets the index to something
    // other than -1, SetSortOrder takes the home place as recorded and does not look for it. The
    // casts pick the overloads without arguments.
    t.field("alignElementWithContent", &Self::alignElementWithContent)
        .field("AutoInit", &Self::AutoInit)
        .field("autoInitDelayTime", &Self::autoInitDelayTime)
        .field("foldFlag", &Self::foldFlag)
        .field("foldScale", &Self::foldScale)
        .field("unfoldScale", &Self::unfoldScale)
        .field("direction", &Self::direction)
        .field("foldArrowRotation", &Self::foldArrowRotation)
        .field("unfoldArrowRotation", &Self::unfoldArrowRotation)
        .field("foldArrowFlag", &Self::foldArrowFlag)
        .field("selectValue", &Self::selectValue)
        .field("itemPrefab", &Self::itemPrefab)
        .field("itemButtonRoot", &Self::itemButtonRoot)
        .field("menuBgMask", &Self::menuBgMask)
        .field("_menuRoot", &Self::_menuRoot)
        .field("offset", &Self::offset)
        .field("interval", &Self::interval)
        .field("itemList", &Self::itemList)
        .field("itemButtons", &Self::itemButtons)
        .field("ValueChangeEvent", &Self::ValueChangeEvent)
        .field("_rootCanvas", &Self::_rootCanvas)
        .field("oldSiblingIndex", &Self::oldSiblingIndex)
        .field("oldParent", &Self::oldParent)
        .field("_value", &Self::_value)
        .method("Init", static_cast<void (Self::*)()>(&Self::Init))
        .method("SetValue", &Self::SetValue)
        .method("UpdateSelectText", &Self::UpdateSelectText)
        .method("UpdateSizeInfo", static_cast<void (Self::*)()>(&Self::UpdateSizeInfo))
        .method("ToggleFold", static_cast<void (Self::*)()>(&Self::ToggleFold))
        .method("OnElementToggle", &Self::OnElementToggle)
        .method("SetSortOrder", &Self::SetSortOrder);
}

ENGINE_COMPONENT(DropDownItem)
