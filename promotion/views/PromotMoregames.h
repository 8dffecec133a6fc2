/*
 * Declares the tabbed window, its tab buttons and the record that ties a button to its page and
 * scroll list. A button's event carries the button itself, and PromotMoregames uses it to find the
 * matching record in taps. The window then slides the old page out and the new one in, using three
 * marker transforms as the left, centre and right places.
 */
#pragma once
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "promotion/views/PromotScrollList.h"

namespace PromotSystem {

// Declared ahead because the event type below names the button class, which in turn holds such an
// event.
class PromotMoregameTapButton;
using PromotMoregameTapButtonEvent = engine::Event<PromotMoregameTapButton*>;

// A tab button with an on and an off look.
class PromotMoregameTapButton : public engine::Behaviour {
public:
    PromotMoregameTapButtonEvent onClickEvent;
    engine::Ref<engine::Image> stateImage;
    engine::Ref<engine::Sprite> onStateSprite;
    engine::Ref<engine::Sprite> offStateSprite;
    engine::Ref<engine::Text> stateLable;
    engine::Color onStateLableColor = engine::Color::white();
    engine::Color offStateLableColor = engine::Color::white();
    void InvokeClickEvent() { onClickEvent.Invoke(this); }
    void SetButtonStateView(bool flag);
    static void Reflect(engine::TypeInfo<PromotMoregameTapButton>& t);
};

// One tab. The references may be empty: the helpers below skip a missing button or list, and a tab
// without a window just has nothing to slide.
struct PromotMoregamesTap {
    // Compared between the old and new tab to choose the slide direction; it need not equal the
    // position in taps.
    int tapIndex = -1;
    // When true, the page is switched off once hidden; otherwise it is only moved aside.
    bool disactiveInHide = true;
    engine::Ref<PromotMoregameTapButton> tapButton;
    engine::Ref<engine::RectTransform> tapWindow;
    engine::Ref<PromotScrollList> scrollList;
    void CaculateScrollContentSize() {
        if (scrollList) scrollList->CaculateScrollContentSize();
    }
    void SetButtonStateView(bool flag) {
        if (tapButton) tapButton->SetButtonStateView(flag);
    }
    static PromotMoregamesTap* GetTapByButton(std::vector<PromotMoregamesTap>& taps, const PromotMoregameTapButton* button);
    static void Reflect(engine::TypeInfo<PromotMoregamesTap>& t);
};

// The tabbed more-games window: tab pages of game lists that slide sideways.
class PromotMoregames : public engine::Behaviour {
public:
    bool destroyToClose = true;
    engine::Ease hideTweenType = engine::Ease::OutQuad;
    engine::Ease showTweenType = engine::Ease::OutQuad;
    float tweenDuration = 0.3f;
    engine::Ref<engine::RectTransform> leftSideHideTransform;
    engine::Ref<engine::RectTransform> centerShowTransform;
    engine::Ref<engine::RectTransform> rightSideHideTransform;
    // Slides still running; each removes itself when it completes.
    std::vector<engine::TweenHandle> inTweeningTweens;
    // At run time ChangeToTap overwrites this with a copy of the chosen entry, so changes made to
    // it do not reach taps.
    PromotMoregamesTap currentTap;  // in the template only its tapButton matters: the tab opened first
    std::vector<PromotMoregamesTap> taps;

    engine::Vector2 leftSideHidePosition() const;
    engine::Vector2 centerShowPosition() const;
    engine::Vector2 rightSideHidePosition() const;

    void InitTapWindows();
    void InitTapWindows(PromotMoregamesTap* initTap);
    void OnTapClick(PromotMoregameTapButton* button);
    void ChangeToTap(PromotMoregamesTap* nextTap, bool withoutTween);
    void Close();
    void CaculateScrollContentSize();
    void FinishWindowTweening();
    static void TweenTap(std::vector<engine::TweenHandle>& list, PromotMoregamesTap* tap, engine::Vector2 from,
                         engine::Vector2 to, float duration, engine::Ease ease, bool disactiveInComplete);
    // The tab on show; null before the first change.
    PromotMoregamesTap* shownTap();

    void Start() override { InitTapWindows(); }
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<PromotMoregames>& t);

private:
    // Kept apart from currentTap, which is already filled in by the template before any tab has
    // been shown.
    int currentIndex_ = -1;  // index into taps of the tab on show
};

}  // namespace PromotSystem
