/*
 * Shows and hides a panel by driving the tween on its own object, the tweens in uiTweenList and
 * the object's active switch. Show and Hide first fire their event, whose listeners may destroy
 * the panel, so both hold a Ref to it and test that before going on. An animated hide finishes
 * later, in the OverCallBack of the own tween, and m_isActive tells that callback whether the
 * panel has been shown again meanwhile.
 */
#include "ui/widgets/Widget.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Registration.h"
#include "ui/tween/WidgetUITween.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::Widget, "Tolvane.Widget.Widget")

namespace Tolvane::Widget {

namespace {

// A hide still running would fight the show that follows it and, when it ends later, pull the
// panel back to its hidden look: stop it first.
void StopUnfinishedHide(UITween* tween) {
    if (tween && tween->isTweening && tween->isHide) tween->SetTarget();
}

}  // namespace

// Looks again on each call while none is found, so a tween added after Awake is still picked up.
UITween* Widget::UITweens() {
    if (!m_tween)
        if (auto* found = GetComponent<UITween>()) m_tween = found;
    return m_tween.get();
}

// A missing group is logged on every call, not just the first, and callers must test for null.
engine::CanvasGroup* Widget::CanvasGroup() {
    if (!m_canvasGroup)
        if (auto* found = GetComponent<engine::CanvasGroup>()) m_canvasGroup = found;
    if (!m_canvasGroup) {
        engine::Log::Error("<color=red>Add a CanvasGroup to the widget's object:</color> " + gameObject()->name,
                           gameObject());
        return nullptr;
    }
    return m_canvasGroup.get();
}

void Widget::Show(bool IsPlayTween) {
    engine::Ref<Widget> self(this);
    OnShow.Invoke();
    if (!self) return;
    gameObject()->SetActive(true);
    if (UITween* own = UITweens()) {
        // Shown again before an earlier hide ended: that end must not switch the panel off.
        own->OverCallBack = nullptr;
        if (IsPlayTween) {
            StopUnfinishedHide(own);
            own->Show();
        } else {
            own->SetTarget();
        }
    }
    if (IsPlayTween) {
        // Works on a copy, so a change to uiTweenList during the loop cannot break the iteration.
        for (auto& extra : std::vector<engine::Ref<UITween>>(uiTweenList)) StopUnfinishedHide(extra.get());
        UITween::ShowTween(uiTweenList, true);
    } else {
        UITween::SetTweenTarget(uiTweenList);
    }
    if (!self) return;
    m_isActive = true;
    // Every show makes the panel clickable again, also one that a push had made non-interactable
    // while it lay below.
    if (engine::CanvasGroup* group = CanvasGroup()) group->interactable = true;
}

void Widget::Hide(bool IsPlayTween) {
    engine::Ref<Widget> self(this);
    OnHide.Invoke();
    if (!self) return;
    UITween* own = UITweens();
    if (IsPlayTween) {
        if (own) {
            // Switching the object off now would cut the animation short, so it waits for the end
            // of the tween. PopEntry replaces this callback when the panel is to be destroyed
            // instead.
            own->OverCallBack = [self] {
                // A show since this hide began keeps the panel on.
                if (self && !self->m_isActive) self->gameObject()->SetActive(false);
            };
            own->Hide();
        }
        UITween::HideTween(uiTweenList, true);
    } else {
        if (own) own->SetHide();
        UITween::SetTweenHide(uiTweenList);
        // Without a tween there is no end to wait for, so the object goes off within this call.
        if (self) gameObject()->SetActive(false);
    }
    if (self) m_isActive = false;
}

void Widget::DestroyWidget() { engine::Destroy(gameObject()); }

void Widget::Awake() {
    if (auto* found = GetComponent<UITween>()) m_tween = found;
}

void Widget::Reflect(engine::TypeInfo<Widget>& t) {
    t.field("m_id", &Widget::m_id)
        .field("m_isActive", &Widget::m_isActive)
        .field("m_isPool", &Widget::m_isPool)
        .field("m_isDialog", &Widget::m_isDialog)
        .field("m_tween", &Widget::m_tween)
        .field("uiTweenList", &Widget::uiTweenList)
        .field("m_canvasGroup", &Widget::m_canvasGroup)
        .field("OnShow", &Widget::OnShow)
        .field("OnHide", &Widget::OnHide)
        .field("isHiding", &Widget::isHiding)
        .method("Show", &Widget::Show)
        .method("Hide", &Widget::Hide)
        .method("SetShow", &Widget::SetShow)
        .method("SetHide", &Widget::SetHide)
        .method("Init", &Widget::Init)
        .method("UpdateWidget", &Widget::UpdateWidget)
        .method("DestroyWidget", &Widget::DestroyWidget);
}

}  // namespace Tolvane::Widget
