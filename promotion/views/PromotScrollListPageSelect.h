/*
 * Declares a pager that sits on a scroll view and a row of dots that mirrors it. The pager's state
 * falls into three groups: the page index with its limits, the snapshot taken when a drag starts,
 * and the motion state that Step carries between frames. Positions are kept both raw, as content
 * coordinates, and as values relative to initOffset, and the two must not be mixed. The dots hold
 * a reference to the pager and read it when refreshed.
 */
#pragma once
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "promotion/views/PromotScrollList.h"

namespace PromotSystem {

// Turns a scroll view into a pager: the content follows the drag, the nearest page is chosen,
// a short quick flick steps one page, and on release the content snaps to the page.
class PromotScrollListPageSelect : public engine::Behaviour, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    // Raised by SetNowPage, and once by Init before the page count is first checked.
    engine::Event<> pageChangeEvent;
    engine::Ref<PromotScrollList> scrollList;
    engine::Ref<engine::ScrollRect> _scrollRect;
    int pageElementCount = 1;
    int _nowPage = 0;
    // Kept at 1 or more by SetMaxPagePropertyValue; valid page indices run from 0 to _maxPage - 1.
    int _maxPage = 5;
    // Signed distance the content travels per page, negative when later pages lie at lower
    // coordinates. At 0 a drag cannot change the page.
    float pageOffset = 100;
    bool dragging = false;
    // True while dragging as well as while sliding to a page.
    bool _inSnapingPosition = false;
    // Above 0 it selects constant-speed movement and gives the seconds per page; otherwise the
    // damped movement with smoothTime is used.
    float forceLinerMoveTime = -1;
    float smoothTime = 0.2f;
    // Carried from one SmoothDamp call to the next, so the slide speeds up and slows down without
    // jumps.
    float velocity = 0;
    float moveOffset = 0;
    // Either 1 or -1 makes sense here: a sign that turns drag distance into page steps, while the
    // next field does the same for the content value.
    int moveOffsetPageDirection = 1;
    int moveOffsetValueDirection = 1;
    // A raw content position, unlike oldValue, which is relative to initOffset.
    float oldPagePosition = 0;
    // A flick must end within this many seconds and cover at least quickPageStepMinOffset.
    float quickPageStepDuration = 0.25f;
    float quickPageStepMinOffset = 30;
    // Summed from the dt of each Step during a drag, so it advances only while Step runs.
    float nowPointDownTime = 0;
    int oldPage = 0;
    bool inited = false;
    float initOffset = 0;
    float oldValue = 0;
    float tempTargetValue = 0;
    float _nowValue = 0;

    engine::ScrollRect* scrollRect() const;
    int nowPage() const { return _nowPage; }
    void SetNowPage(int value);
    int maxPage() const { return _maxPage; }
    void SetMaxPagePropertyValue(int value);
    bool inSnapingPosition() const { return _inSnapingPosition; }

    void Init();
    void SetAndClampNowPageIndex(int pageIndex, bool withoutTween = false);
    void PageStep(int step) { PageStep(step, false); }
    void PageStep(int step, bool withoutTween) { SetAndClampNowPageIndex(_nowPage + step, withoutTween); }
    void FixToPagePosition();
    void SetMaxPage(int totalCount);
    void SetMaxPage(int totalCount, int countPerPage);
    void CheckAndSetMaxPage();
    void TriggerPageChangeEvent() { pageChangeEvent.Invoke(); }
    float nowValue();
    void SetNowValue(float v);
    float NowPageValue() const { return pageOffset * static_cast<float>(_nowPage); }
    float PageValue(int pageIndex) const { return pageOffset * static_cast<float>(pageIndex); }
    // Element 7 with 3 per page is on page 2. A count of zero or less gives page 0 instead of a
    // division by zero.
    int GetElementPageIndex(int elementIndex) const { return pageElementCount > 0 ? elementIndex / pageElementCount : 0; }
    int GetPageOffset(float value) const;
    float GetMoveOffset() const { return ContentPosition() - oldPagePosition; }
    static float GetNearstTargetValue(float /*current*/, float target) { return target; }
    static float GetValue(engine::Vector2 vector, const engine::ScrollRect* scrollView);
    static void SetValue(engine::Vector2& vector, const engine::ScrollRect* scrollView, float value);
    // Critically damped step towards target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void Start() override { Init(); }
    void Update() override;
    // One frame of the pager with that much time.
    void Step(float dt);
    static void Reflect(engine::TypeInfo<PromotScrollListPageSelect>& t);

private:
    float ContentPosition() const;
    void WriteContentPosition(float p);
    int PagesFor(int totalCount) const;
};

// One dot per page, the current page's dot on, laid out in a row or column on an anchor.
class PromotScrollListPagePoint : public engine::Behaviour {
public:
    engine::Ref<PromotScrollListPageSelect> scrollPageSelect;
    // Refreshes the dots on every Update; otherwise a caller must do it, for example through
    // pageChangeEvent.
    bool alwayFreshPointState = false;
    bool spriteChangeState = true;
    bool useNativeSize = true;
    engine::Ref<engine::Sprite> spriteOn;
    engine::Ref<engine::Sprite> spriteOff;
    bool colorChangeState = false;
    engine::Color colorOn = engine::Color::white();
    engine::Color colorOff = engine::Color::white();
    bool setPointPosiiton = true;
    bool alwaySetPointPosition = false;
    // Recomputed by FreshPositions, so a value set by hand is overwritten while setPointPosiiton
    // is on.
    engine::Vector2 pointInitPosition{0, 0};
    // Step from one dot to the next; a non-zero y with a zero x gives a column.
    engine::Vector2 pointOffset{50, 0};
    engine::TextAnchor positionAlignment = engine::TextAnchor::MiddleCenter;
    engine::Ref<engine::Image> pointPrefab;
    engine::Ref<engine::RectTransform> pointParent;
    // The index is the page number. Entries can turn null when a dot is destroyed, and
    // FreshPointIndex then has them replaced.
    std::vector<engine::Ref<engine::Image>> pointList;

    void FreshPointIndex() { FreshPointIndex(false); }
    void FreshPointIndex(bool ignorePreState);
    void CheckPointCount(bool ignorePreState);
    void FreshPositions();
    void SetPointState(engine::Image* dot, bool on, bool ignorePreState);

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<PromotScrollListPagePoint>& t);
};

}  // namespace PromotSystem
