#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tweener.h"

namespace PromotSystem {
class PromotScrollListPageSelect;
}
namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

// Idle auto-pager: while nobody touches the screen it steps a paged view or scrolls a plain
// scroll view by one element at a fixed rhythm, turning back or restarting at the ends.
class EmptyTouchAutoActionDeal : public engine::Behaviour {
public:
    enum class LoopType { Restart = 0, Yoyo = 1 };

    engine::Ref<engine::Text> testInfo;
    bool ignoreTimeScale = true;
    float detectTouchDelay = 0;
    float detectTouchDelayLeft = 0;
    float actionIntervalAfterPointUp = 2;
    float actionIntervalAfterPreAction = 1;
    float nextActionTimeLeft = -1;
    engine::Event<> addtionActionAfterAutoAction;
    int moveDirection = 1;
    LoopType moveLoopType = LoopType::Restart;
    engine::Ref<PromotSystem::PromotScrollListPageSelect> pageSelect;
    engine::Ref<engine::ScrollRect> scrollRect;
    int elementOffset = 100;
    float scrollContentTweenDuration = 0.5f;
    bool alwayCaculatePositionRange = false;
    engine::RectTransform::Axis scrollAxis = engine::RectTransform::Axis::Horizontal;
    engine::Vector2 contentPositionRange;
    engine::TweenHandle preTweener;

    void Start() override;
    void Update() override;
    // Finds the paged view, or else the scroll view and its element size, among the children.
    void CheckPageSelectOrScrollItemInfo();
    // The number of fingers down (mouse buttons, left and right, on the desktop).
    static int TouchCount();

    static void Reflect(engine::TypeInfo<EmptyTouchAutoActionDeal>& t);

private:
    float IdleWait() const { return actionIntervalAfterPointUp > 0 ? actionIntervalAfterPointUp : actionIntervalAfterPreAction; }
    void AutoAction();
    void StepPage();
    void StepScroll();
    void RefreshInfo(int touches);
};

ENGINE_ENUM_NAMES(EmptyTouchAutoActionDeal::LoopType, {"Restart", EmptyTouchAutoActionDeal::LoopType::Restart},
                  {"Yoyo", EmptyTouchAutoActionDeal::LoopType::Yoyo})
