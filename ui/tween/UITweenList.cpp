/*
 * Plays groups of widget tweens one after another, with a shared interval and a delay per group. A
 * call with a delay only arms a countdown that Update runs down; the calls without one compute
 * each group's start time in Stagger and hand it to the tween engine. A show first puts all groups
 * in their start pose, while a hide first settles which list it walks. Only one countdown can be
 * pending, and the latest request replaces the earlier one.
 */
#include "ui/tween/UITweenList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::UITweenList, "Tolvane.Widget.UITweenList")

namespace Tolvane::Widget {

namespace {
// A delay or interval that is not a number would poison every later start time.
float Finite(float v, const char* what) {
    // Infinity is rejected as well as NaN.
    if (std::isfinite(v)) return v;
    engine::Log::Warning(std::string("UITweenList: ") + what + " is not a number; using 0");
    return 0;
}
}  // namespace

bool UITweenList::TweenElement::CheckIfActiveItems() const {
    for (const engine::Ref<UITween>& item : items) {
        UITween* t = item.get();
        // An empty group, or one whose items are all destroyed or inactive, counts as inactive.
        if (t && t->gameObject()->activeSelf() && t->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

void UITweenList::TweenElement::Reflect(engine::TypeInfo<TweenElement>& t) {
    t.field("delayTime", &TweenElement::delayTime).field("items", &TweenElement::items);
}

void UITweenList::Start() {
    if (isAutoPlay) ShowTweens();
}

void UITweenList::Update() {
    if (!delayToShow && !delayToHide) return;
    // Always real time, whatever ignoreTimeScale says.
    delayLeft -= engine::Time::unscaledDeltaTime();
    if (delayLeft > 0) return;
    delayLeft = -1;
    if (delayToShow) {
        // Cleared before the call, so a new delay requested by code run from the show is not lost.
        delayToShow = false;
        ShowTweens();
    } else {
        delayToHide = false;
        HideTweens();
    }
}

void UITweenList::ShowTweens(float delay) {
    // A zero or negative delay still waits for the next Update instead of starting inside this
    // call.
    delayLeft = Finite(delay, "show delay");
    delayToShow = true;
    delayToHide = false;
}

void UITweenList::HideTweens(float delay) {
    delayLeft = Finite(delay, "hide delay");
    delayToHide = true;
    delayToShow = false;
}

void UITweenList::SetTweensInitShow() {
    const std::vector<TweenElement> groups = elementList;
    for (const TweenElement& g : groups) UITween::SetTweenShow(g.items);
}

void UITweenList::BuildHideList() {
    // Without the reverse option the stored elementHideList is used as it is. With it, that list
    // is overwritten from elementList each time: A, B, C becomes C, B, A, and each group keeps its
    // own delayTime.
    if (!hideElemntWithReverOrder) return;
    elementHideList = elementList;
    std::reverse(elementHideList.begin(), elementHideList.end());
}

void UITweenList::SetTweenInitHide() {
    BuildHideList();
    const std::vector<TweenElement> groups = elementHideList;
    // Writes the fully shown pose, the one a hide begins from.
    for (const TweenElement& g : groups) UITween::SetTweenTarget(g.items);
}

float UITweenList::ShowTweens() {
    // Later groups would otherwise stand in their old pose until their turn came.
    SetTweensInitShow();
    return Stagger(elementList, showInterval, true);
}

float UITweenList::HideTweens() {
    BuildHideList();
    return Stagger(elementHideList, hideInterval, false);
}

// With an interval of 0.1 and group delays 0, 0.2 and 0, the groups start at 0, 0.3 and 0.4. The
// result is 0.5, since it counts one interval after the last start as well; tween durations are
// not included.
float UITweenList::Stagger(const std::vector<TweenElement>& list, float interval, bool show) {
    // Groups run other components' code; work on a copy of the list.
    const std::vector<TweenElement> groups = list;
    const float step = std::max(0.0f, Finite(interval, "interval"));
    int started = 0;
    float sum = 0;
    for (const TweenElement& g : groups) {
        // A skipped group uses up neither its delay nor an interval. Activity is judged now, not
        // at the group's start time.
        if (ignoreInactiveItemDelay && !g.CheckIfActiveItems()) continue;
        sum += Finite(g.delayTime, "group delay");
        const float at = step * static_cast<float>(started) + sum;
        // Holds its own copy of the items and no pointer to this list, so scheduled groups still
        // play if the list is destroyed.
        auto play = [items = g.items, show] {
            if (show) UITween::ShowTween(items, true);
            else UITween::HideTween(items, true);
        };
        if (at > 0) engine::Tween::DelayedCall(at, play, ignoreTimeScale);
        else play();
        ++started;
    }
    return step * static_cast<float>(started) + sum;
}

void UITweenList::Reflect(engine::TypeInfo<UITweenList>& t) {
    using Self = UITweenList;
    t.field("isAutoPlay", &Self::isAutoPlay)
        .field("ignoreInactiveItemDelay", &Self::ignoreInactiveItemDelay)
        .field("ignoreTimeScale", &Self::ignoreTimeScale)
        .field("showInterval", &Self::showInterval)
        .field("hideInterval", &Self::hideInterval)
        .field("hideElemntWithReverOrder", &Self::hideElemntWithReverOrder)
        .field("elementList", &Self::elementList)
        .field("elementHideList", &Self::elementHideList)
        .method("ShowTweens", &Self::ShowTweensNow)
        .method("HideTweens", &Self::HideTweensNow)
        .method("StartShowTweens", &Self::StartShowTweens)
        .method("StartHideTweens", &Self::StartHideTweens)
        .method("SetTweensInitShow", &Self::SetTweensInitShow)
        .method("SetTweenInitHide", &Self::SetTweenInitHide);
}

}  // namespace Tolvane::Widget
