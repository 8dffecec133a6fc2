/*
 * Shows, hides or snaps one scene object between its stored poses, and passes the same requests on
 * to other tweens by name. A show or hide sets the state flags, schedules a message to the object
 * and starts the tween through PlayPose; when that tween ends, TweenOver clears isTweening and may
 * chain to another name. The by-name statics all go through a list, either the caller's or a fresh
 * scene search, and end up in the same per-component methods. The isShow and isHide flags must be
 * set before the tween ends, because the chain step reads them.
 */
#include "ui/tween/UITween.h"

#include <functional>

#include "engine/core/Registration.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_COMPONENT(UITween)
ENGINE_COMPONENT(TweenSaver)

using engine::Ref;

namespace {
using List = std::vector<Ref<UITween>>;

// Each selected entry runs to the end before the next; entries destroyed meanwhile are skipped.
void ForEachSelected(const std::string& tweenId, const List& list, bool ignoreName,
                     const std::function<void(UITween&)>& fn) {
    // A copy: a caller's array may change while the entries play.
    const List snapshot = list;
    for (const Ref<UITween>& entry : snapshot) {
        UITween* t = entry.get();
        if (!t) continue;
        // The name is compared when the entry's turn comes, so a rename by an earlier entry
        // counts. An entry listed twice is run twice.
        if (ignoreName || t->tweenName == tweenId) fn(*t);
    }
}

// Searched anew on every call: components on active objects of the loaded scenes.
List InScene() {
    List out;
    for (UITween* t : engine::FindObjectsOfType<UITween>()) out.emplace_back(t);
    return out;
}
}  // namespace

void UITween::Awake() {
    // isTweening is a registered field, so a loaded value could be true with no tween running.
    isTweening = false;
    GetRectTrandform();
}

void UITween::Start() {
    // Show may run code that destroys this component, so the reference is tested before tweenName
    // is read.
    Ref<UITween> self(this);
    if (autoPlay) Show();
    if (self && autoPlayThisID) ShowTween(tweenName);
}

bool UITween::CurrentProperty(Property& out) const {
    const int v = static_cast<int>(tweenType);
    // The cast relies on both enums sharing their first numbers: uiRectTransfrom is 3 and so is
    // RectSize. A stored value such as 5 is refused here, though Property has a member with that
    // number.
    if (v < 0 || v > static_cast<int>(UITweenType::uiColor)) return false;
    out = static_cast<Property>(v);
    return true;
}

void UITween::PlayName(const std::string& name, bool show) {
    if (show) ShowTween(name);
    else HideTween(name);
}

engine::SpriteRenderer* UITween::GetSpriteRender() { return GetComponent<engine::SpriteRenderer>(); }

void UITween::Show() {
    isShow = true;
    isHide = false;
    SendMessageLater("ZERUUIShow", showDelayTime);
    // A relative tween starts from wherever the property stands, so the start pose is written only
    // when isRelated is off.
    PlayPose(true, !isRelated);
}

void UITween::Hide() {
    isShow = false;
    isHide = true;
    SendMessageLater("ZERUUIHide", hideDelayTime);
    PlayPose(false, !isRelated);
}

// Unlike SetTarget and SetHide, this leaves isShow and isHide as they were.
void UITween::SetShow() { SnapToPose(Pose::ShowStart); }

void UITween::SetTarget() {
    isShow = true;
    isHide = false;
    SnapToPose(Pose::ShowTarget);
}

void UITween::SetHide() {
    isShow = false;
    isHide = true;
    SnapToPose(Pose::Hide);
}

void UITween::TweenOver() {
    // Cleared before the chain runs: the chain may start this component again, and clearing
    // afterwards would wipe the new tween's flag.
    isTweening = false;
    RunChain();
}

void UITween::ShowUIByName() { ShowTween(tweenName); }
void UITween::HideUIByName() { HideTween(tweenName); }

void UITween::ShowAllThisName() {
    // Only this component's own flag is tested, yet the call reaches every active component of the
    // name.
    if (!isShow) ShowTween(tweenName);
}

void UITween::HideAllThisName() {
    if (!isHide) HideTween(tweenName);
}

// ---- by name ----

void UITween::ShowTween(const std::string& id) { ShowTween(id, InScene(), false); }
void UITween::HideTween(const std::string& id) { HideTween(id, InScene(), false); }
void UITween::SetTweenShow(const std::string& id) { SetTweenShow(id, InScene(), false); }
void UITween::SetTweenTarget(const std::string& id) { SetTweenTarget(id, InScene(), false); }
void UITween::SetTweenHide(const std::string& id) { SetTweenHide(id, InScene(), false); }
bool UITween::GetIsTweening(const std::string& id) { return GetIsTweening(id, InScene(), false); }

void UITween::ShowTween(const std::string& id, const List& list, bool ignoreName) {
    ForEachSelected(id, list, ignoreName, [](UITween& t) { t.Show(); });
}

void UITween::HideTween(const std::string& id, const List& list, bool ignoreName) {
    ForEachSelected(id, list, ignoreName, [](UITween& t) { t.Hide(); });
}

void UITween::SetTweenShow(const std::string& id, const List& list, bool ignoreName) {
    ForEachSelected(id, list, ignoreName, [](UITween& t) { t.SetShow(); });
}

void UITween::SetTweenTarget(const std::string& id, const List& list, bool ignoreName) {
    ForEachSelected(id, list, ignoreName, [](UITween& t) { t.SetTarget(); });
}

void UITween::SetTweenHide(const std::string& id, const List& list, bool ignoreName) {
    ForEachSelected(id, list, ignoreName, [](UITween& t) { t.SetHide(); });
}

bool UITween::GetIsTweening(const std::string& id, const List& list, bool ignoreName) {
    // No copy is needed here, since reading the flags runs no entry's code. An empty list gives
    // false.
    for (const Ref<UITween>& entry : list) {
        UITween* t = entry.get();
        if (t && (ignoreName || t->tweenName == id) && t->isTweening) return true;
    }
    return false;
}

void UITween::Reflect(engine::TypeInfo<UITween>& t) {
    t.field("tweenType", &UITween::tweenType);
    ReflectShared(t);
    t.field("saveInPlay", &UITween::saveInPlay)
        .method("Show", &UITween::Show)
        .method("Hide", &UITween::Hide)
        .method("SetShow", &UITween::SetShow)
        .method("SetTarget", &UITween::SetTarget)
        .method("SetHide", &UITween::SetHide)
        .method("ShowUIByName", &UITween::ShowUIByName)
        .method("HideUIByName", &UITween::HideUIByName)
        .method("ShowAllThisName", &UITween::ShowAllThisName)
        .method("HideAllThisName", &UITween::HideAllThisName);
}
