/*
 * Switches the tabs of the more-games window and slides their pages. A click reaches OnTapClick,
 * which finds the tab by its button and passes it to ChangeToTap; that method updates the buttons,
 * ends running slides and moves the old and new pages. Start takes the same path without
 * animation, after parking the other pages to the left. Running tweens are kept in
 * inTweeningTweens and remove themselves on completion, so code that ends them walks a copy of the
 * list.
 */
#include "promotion/views/PromotMoregames.h"

#include "engine/core/Registration.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/tween/Tween.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

// The image and the label are each optional; a missing one is skipped.
void PromotMoregameTapButton::SetButtonStateView(bool flag) {
    if (auto* i = stateImage.get()) i->SetSprite(flag ? onStateSprite.get() : offStateSprite.get());
    if (auto* l = stateLable.get()) l->SetColor(flag ? onStateLableColor : offStateLableColor);
}

void PromotMoregameTapButton::Reflect(engine::TypeInfo<PromotMoregameTapButton>& t) {
    t.field("onClickEvent", &PromotMoregameTapButton::onClickEvent)
        .field("stateImage", &PromotMoregameTapButton::stateImage)
        .field("onStateSprite", &PromotMoregameTapButton::onStateSprite)
        .field("offStateSprite", &PromotMoregameTapButton::offStateSprite)
        .field("stateLable", &PromotMoregameTapButton::stateLable)
        .field("onStateLableColor", &PromotMoregameTapButton::onStateLableColor)
        .field("offStateLableColor", &PromotMoregameTapButton::offStateLableColor)
        .method("InvokeClickEvent", &PromotMoregameTapButton::InvokeClickEvent);
}

// Returns a pointer into the vector, good only until the vector is resized. A null button would
// match a tab that has no button, which is why InitTapWindows tests for null before calling.
PromotMoregamesTap* PromotMoregamesTap::GetTapByButton(std::vector<PromotMoregamesTap>& taps,
                                                       const PromotMoregameTapButton* button) {
    for (auto& t : taps)
        if (t.tapButton.get() == button) return &t;
    return nullptr;
}

void PromotMoregamesTap::Reflect(engine::TypeInfo<PromotMoregamesTap>& t) {
    t.field("tapIndex", &PromotMoregamesTap::tapIndex)
        .field("disactiveInHide", &PromotMoregamesTap::disactiveInHide)
        .field("tapButton", &PromotMoregamesTap::tapButton)
        .field("tapWindow", &PromotMoregamesTap::tapWindow)
        .field("scrollList", &PromotMoregamesTap::scrollList);
}

namespace {
// A missing marker gives a default vector, so the tabs still work without it.
engine::Vector2 PositionOf(const engine::Ref<engine::RectTransform>& r) {
    return r ? r->anchoredPosition() : engine::Vector2{};
}
}  // namespace

engine::Vector2 PromotMoregames::leftSideHidePosition() const { return PositionOf(leftSideHideTransform); }
engine::Vector2 PromotMoregames::centerShowPosition() const { return PositionOf(centerShowTransform); }
engine::Vector2 PromotMoregames::rightSideHidePosition() const { return PositionOf(rightSideHideTransform); }

// The range check covers both the initial -1 and an index beyond a shortened list.
PromotMoregamesTap* PromotMoregames::shownTap() {
    return currentIndex_ >= 0 && currentIndex_ < static_cast<int>(taps.size()) ? &taps[static_cast<size_t>(currentIndex_)]
                                                                               : nullptr;
}

// Opens the tab whose button is set in currentTap, or the first tab when no button is set or none
// matches.
void PromotMoregames::InitTapWindows() {
    if (taps.empty()) {
        PromotDebug::LogError("Error Tap Window Count");
        return;
    }
    PromotMoregamesTap* first = currentTap.tapButton ? PromotMoregamesTap::GetTapByButton(taps, currentTap.tapButton.get())
                                                     : nullptr;
    InitTapWindows(first ? first : &taps.front());
}

void PromotMoregames::InitTapWindows(PromotMoregamesTap* initTap) {
    // Nothing is on show yet at start, so ChangeToTap has no old page to put away; the other pages
    // must be parked here.
    for (auto& t : taps) {
        if (&t == initTap || !t.tapWindow) continue;
        t.tapWindow->SetAnchoredPosition(leftSideHidePosition());
        if (t.disactiveInHide) PromotDetailFillItem::SetActive(t.tapWindow.get(), false);
    }
    ChangeToTap(initTap, true);
}

void PromotMoregames::OnTapClick(PromotMoregameTapButton* button) {
    PromotMoregamesTap* tap = PromotMoregamesTap::GetTapByButton(taps, button);
    if (!tap) {
        PromotDebug::LogError("Cann't Find Target TapWindow");
        return;
    }
    ChangeToTap(tap, false);
}

// nextTap must point into taps, because its index is worked out from its address. Choosing the tab
// already on show only recalculates its scroll size and refreshes currentTap.
void PromotMoregames::ChangeToTap(PromotMoregamesTap* nextTap, bool withoutTween) {
    if (!nextTap) return;
    nextTap->CaculateScrollContentSize();
    // Must be read before currentIndex_ changes, or the old tab would be lost.
    PromotMoregamesTap* current = shownTap();
    currentIndex_ = static_cast<int>(nextTap - taps.data());
    currentTap = *nextTap;
    if (nextTap == current) return;
    for (auto& t : taps) t.SetButtonStateView(&t == nextTap);
    // Must come before the new page is activated. Going from tab A to B and quickly back, A's
    // hiding slide may still be running; completing it switches A off, and the lines below switch
    // it on again.
    FinishWindowTweening();
    if (auto* w = nextTap->tapWindow.get()) {
        w->SetAsLastSibling();
        PromotDetailFillItem::SetActive(w, true);
    }
    if (withoutTween) {
        if (current && current->tapWindow) {
            current->tapWindow->SetAnchoredPosition(leftSideHidePosition());
            if (current->disactiveInHide) PromotDetailFillItem::SetActive(current->tapWindow.get(), false);
        }
        if (nextTap->tapWindow) nextTap->tapWindow->SetAnchoredPosition(centerShowPosition());
        return;
    }
    // Direction follows tapIndex, not the place in the list. From 0 to 2 the new page enters from
    // the right and the old one leaves to the left; from 2 to 0 both run the other way. The first
    // change and equal indexes count as forward.
    bool forward = !current || nextTap->tapIndex >= current->tapIndex;
    if (current)
        TweenTap(inTweeningTweens, current, centerShowPosition(), forward ? leftSideHidePosition() : rightSideHidePosition(),
                 tweenDuration, hideTweenType, current->disactiveInHide);
    TweenTap(inTweeningTweens, nextTap, forward ? rightSideHidePosition() : leftSideHidePosition(), centerShowPosition(),
             tweenDuration, showTweenType, false);
}

// Puts the page at its start and slides it to the end place, then switches it off if asked. The
// list is held by plain pointer in the callback, so it must outlive the tween.
void PromotMoregames::TweenTap(std::vector<engine::TweenHandle>& list, PromotMoregamesTap* tap, engine::Vector2 from,
                               engine::Vector2 to, float duration, engine::Ease ease, bool disactiveInComplete) {
    auto* w = tap ? tap->tapWindow.get() : nullptr;
    if (!w) return;
    w->SetAnchoredPosition(from);
    engine::Ref<engine::RectTransform> window(w);
    engine::TweenHandle h = engine::CanvasTweens::AnchorPos(w, to, duration);
    h->SetEase(ease)->SetUpdate(true);
    // The callback is stored in the tween itself, so capturing the shared handle would keep the
    // tween alive through its own callback. The weak one avoids that cycle.
    std::weak_ptr<engine::Tweener> weak = h;
    auto* owner = &list;
    h->OnComplete([owner, weak, window, disactiveInComplete] {
        if (disactiveInComplete && window) PromotDetailFillItem::SetActive(window.get(), false);
        if (auto self = weak.lock()) std::erase(*owner, self);
    });
    list.push_back(h);
}

void PromotMoregames::FinishWindowTweening() {
    // Completing a tween runs its callback, which erases it from inTweeningTweens; looping over
    // that list directly would break the iteration.
    auto running = inTweeningTweens;
    for (auto& t : running)
        if (t) t->Complete();
    inTweeningTweens.clear();
}

void PromotMoregames::Close() {
    // When the window is kept, its tabs and current index stay as they are.
    if (destroyToClose) engine::Destroy(gameObject());
    else gameObject()->SetActive(false);
}

void PromotMoregames::CaculateScrollContentSize() {
    for (auto& t : taps) t.CaculateScrollContentSize();
}

// The callbacks point at this object's list, so no tween may run on after it is gone.
void PromotMoregames::OnDestroy() {
    auto running = inTweeningTweens;
    inTweeningTweens.clear();
    for (auto& t : running)
        if (t) t->Kill();
}

// The tween list and currentIndex_ are run-time state and are left out. The methods are registered
// under string names, which do not follow a rename in C++.
void PromotMoregames::Reflect(engine::TypeInfo<PromotMoregames>& t) {
    t.field("destroyToClose", &PromotMoregames::destroyToClose)
        .field("hideTweenType", &PromotMoregames::hideTweenType)
        .field("showTweenType", &PromotMoregames::showTweenType)
        .field("tweenDuration", &PromotMoregames::tweenDuration)
        .field("leftSideHideTransform", &PromotMoregames::leftSideHideTransform)
        .field("centerShowTransform", &PromotMoregames::centerShowTransform)
        .field("rightSideHideTransform", &PromotMoregames::rightSideHideTransform)
        .field("currentTap", &PromotMoregames::currentTap)
        .field("taps", &PromotMoregames::taps)
        .method("OnTapClick", &PromotMoregames::OnTapClick)
        .method("Close", &PromotMoregames::Close)
        .method("CaculateScrollContentSize", &PromotMoregames::CaculateScrollContentSize);
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotMoregameTapButton, "PromotSystem.PromotMoregameTapButton")
ENGINE_COMPONENT_AS(PromotSystem::PromotMoregames, "PromotSystem.PromotMoregames")
