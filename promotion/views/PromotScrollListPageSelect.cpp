/*
 * Converts drag distance into a page index and moves scroll content to that page, then draws the
 * page state as dots. Page positions are values relative to initOffset, the content position
 * captured by Init, with page k at k * pageOffset. OnDrag and OnEndDrag only open and close a
 * drag, while Step does the moving each frame: it follows the drag or slides towards the current
 * page. Page changes go through SetNowPage, which raises pageChangeEvent. The dots component reads
 * nowPage() and maxPage() from the pager and never changes it.
 */
#include "promotion/views/PromotScrollListPageSelect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

// The list's scroll view wins; _scrollRect is used only when there is no list or the list has no
// view.
engine::ScrollRect* PromotScrollListPageSelect::scrollRect() const {
    if (auto* l = scrollList.get(); l && l->scrollRect) return l->scrollRect.get();
    return _scrollRect.get();
}

// Picks the coordinate along the scroll direction. Exactly one direction should be enabled;
// otherwise an error is logged, and x wins if both are on while 0 is returned if neither is.
float PromotScrollListPageSelect::GetValue(engine::Vector2 vector, const engine::ScrollRect* view) {
    if (!view) return 0;
    if (view->horizontal == view->vertical)
        PromotDebug::LogError(view->gameObject()->name + "->  Error Scroll Direction Config! ->" +
                              std::to_string(engine::Time::realtimeSinceStartup()));
    if (view->horizontal) return vector.x;
    if (view->vertical) return vector.y;
    return 0;
}

void PromotScrollListPageSelect::SetValue(engine::Vector2& vector, const engine::ScrollRect* view, float value) {
    if (!view) return;
    if (view->horizontal == view->vertical)
        PromotDebug::LogError(view->gameObject()->name + "->  Error Scroll Direction Config! ->" +
                              std::to_string(engine::Time::realtimeSinceStartup()));
    if (view->horizontal) vector.x = value;
    else if (view->vertical) vector.y = value;
}

float PromotScrollListPageSelect::ContentPosition() const {
    auto* v = scrollRect();
    if (!v || !v->content) return 0;
    return GetValue(v->content->anchoredPosition(), v);
}

void PromotScrollListPageSelect::WriteContentPosition(float p) {
    auto* v = scrollRect();
    if (!v || !v->content) return;
    // The whole vector is read first so that the coordinate across the scroll direction is written
    // back unchanged.
    engine::Vector2 a = v->content->anchoredPosition();
    SetValue(a, v, p);
    v->content->SetAnchoredPosition(a);
}

// Runs once, from Start or from the first method that needs initOffset, whichever comes first.
void PromotScrollListPageSelect::Init() {
    if (inited) return;
    if (auto* v = scrollRect()) {
        // Inertia would keep moving the content after release and compete with the slide in Step.
        if (v->inertia) {
            v->inertia = false;
            PromotDebug::LogError(v->gameObject()->name + "->  ScrollRect.inertia should be false " +
                                  std::to_string(engine::Time::realtimeSinceStartup()));
        }
        // Elastic movement would likewise pull the content back towards its bounds while the pager
        // positions it.
        if (v->movementType == engine::ScrollRect::MovementType::Elastic) {
            v->movementType = engine::ScrollRect::MovementType::Unrestricted;
            PromotDebug::LogError(v->gameObject()->name + "->  ScrollRect.movementType can't be Elastic " +
                                  std::to_string(engine::Time::realtimeSinceStartup()));
        }
    }
    initOffset = ContentPosition();
    _nowValue = 0;
    // Set before the event is raised, so a listener that calls nowValue() or FixToPagePosition()
    // stops at the guard instead of entering Init again.
    inited = true;
    TriggerPageChangeEvent();
    CheckAndSetMaxPage();
}

// Does not clamp, and raises the event even when the page is unchanged. During a drag that happens
// on every Step, so listeners should be cheap and tolerate repeats.
void PromotScrollListPageSelect::SetNowPage(int value) {
    _nowPage = value;
    TriggerPageChangeEvent();
}

void PromotScrollListPageSelect::SetMaxPagePropertyValue(int value) {
    if (value == _maxPage) return;
    // At least one page must exist, because the clamp on the page index needs an upper bound of 0
    // or more.
    _maxPage = std::max(value, 1);
    // Pulls the current page back into range: on page 4 with the maximum falling to 3, the page
    // becomes 2.
    SetAndClampNowPageIndex(_nowPage, false);
}

// With withoutTween the content jumps at once; otherwise only the index changes and later Steps
// slide the content there.
void PromotScrollListPageSelect::SetAndClampNowPageIndex(int pageIndex, bool withoutTween) {
    SetNowPage(std::clamp(pageIndex, 0, _maxPage - 1));
    if (withoutTween) FixToPagePosition();
}

void PromotScrollListPageSelect::FixToPagePosition() {
    Init();
    _nowValue = NowPageValue();
    WriteContentPosition(_nowValue + initOffset);
}

int PromotScrollListPageSelect::PagesFor(int totalCount) const {
    // Pages hold at least one game each.
    int per = std::max(1, pageElementCount);
    // Rounds up for a partly filled last page: 7 games at 3 per page give 6 / 3 + 1 = 3, and 6
    // games give 5 / 3 + 1 = 2.
    return (totalCount - 1) / per + 1;
}

void PromotScrollListPageSelect::SetMaxPage(int totalCount) { SetMaxPagePropertyValue(PagesFor(totalCount)); }

void PromotScrollListPageSelect::SetMaxPage(int totalCount, int countPerPage) {
    // Stored first because PagesFor reads it, and it stays in force for later page counts.
    pageElementCount = countPerPage;
    SetMaxPagePropertyValue(PagesFor(totalCount));
}

// Runs on every Step, so with a list attached the page count follows infos.size() and replaces a
// value given to SetMaxPage.
void PromotScrollListPageSelect::CheckAndSetMaxPage() {
    // With a scroll view but no list there is nothing to count, so the configured or explicitly
    // set maximum stands.
    if (!scrollList && scrollRect()) return;
    int n = scrollList ? static_cast<int>(scrollList->infos.size()) : 0;
    SetMaxPagePropertyValue(PagesFor(n));
}

// Reads the live content position instead of trusting the cached value, since the scroll view also
// moves the content during a drag.
float PromotScrollListPageSelect::nowValue() {
    Init();
    _nowValue = ContentPosition() - initOffset;
    return _nowValue;
}

void PromotScrollListPageSelect::SetNowValue(float v) {
    Init();
    _nowValue = v;
    WriteContentPosition(v + initOffset);
}

int PromotScrollListPageSelect::GetPageOffset(float value) const {
    // A page offset of 0 has no pages to move by.
    if (pageOffset == 0) return 0;
    // Rounds to the nearest page: with pageOffset 100, a move of 60 gives 1 and a move of 40 gives
    // 0. With pageOffset -100, a move of -60 also gives 1.
    return static_cast<int>(std::nearbyint(value / pageOffset));
}

// Only the first event of a drag does work: it records the starting page, value and content
// position that Step and OnEndDrag measure against.
void PromotScrollListPageSelect::OnDrag(engine::PointerEventData& e) {
    if (dragging || !e.dragging) return;
    Init();
    _nowValue = oldValue = NowPageValue();
    nowPointDownTime = 0;
    oldPage = _nowPage;
    oldPagePosition = ContentPosition();
    dragging = true;
}

void PromotScrollListPageSelect::OnEndDrag(engine::PointerEventData&) {
    dragging = false;
    float d = ContentPosition() - oldPagePosition;
    // A flick counts only if the drag did not already change the page, so passing the halfway
    // point never adds a second step. It must also be short in time and long enough in distance.
    if (oldPage == _nowPage && nowPointDownTime < quickPageStepDuration && std::fabs(d) >= quickPageStepMinOffset)
        PageStep(pageOffset * d * static_cast<float>(moveOffsetPageDirection) > 0 ? 1 : -1);
    moveOffset = 0;
    oldValue = pageOffset * static_cast<float>(_nowPage);
}

// Moves current towards target and keeps the speed in vel between calls. From 0 towards 100 with
// no speed, smooth 0.2 and dt 0.02, omega is 10 and e about 0.82, so the result is about 1.7 and
// vel about 164.
float PromotScrollListPageSelect::SmoothDamp(float current, float target, float& vel, float smooth, float dt) {
    // The lower bound keeps the division below finite when the smoothing time is 0.
    float st = std::max(0.0001f, smooth);
    float omega = 2 / st;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), the decay over this frame.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float c = current - target;
    float tmp = (vel + omega * c) * dt;
    vel = (vel - omega * tmp) * e;
    float next = target + (c + tmp) * e;
    // True when the step reached or passed the target from either side; landing exactly on it with
    // no speed prevents oscillation.
    if ((target - current > 0) == (next > target)) {
        next = target;
        vel = 0;
    }
    return next;
}

// Advances the pager by dt seconds. The page count is refreshed first so that the target below
// belongs to a page that still exists.
void PromotScrollListPageSelect::Step(float dt) {
    CheckAndSetMaxPage();
    if (dragging) {
        nowPointDownTime += dt;
        moveOffset = ContentPosition() - oldPagePosition;
        // The page is derived from the whole distance since the drag began, not added up per
        // frame: from page 2, a move of 130 with pageOffset 100 gives page 3, and dragging back
        // returns to 2.
        SetAndClampNowPageIndex(oldPage + moveOffsetPageDirection * GetPageOffset(moveOffset));
        SetNowValue(oldValue + moveOffset * static_cast<float>(moveOffsetValueDirection));
        _inSnapingPosition = true;
        return;
    }
    float target = tempTargetValue = pageOffset * static_cast<float>(_nowPage);
    float current = nowValue();
    if (current == target) {
        _inSnapingPosition = false;
        return;
    }
    float next;
    if (forceLinerMoveTime > 0) {
        // Constant speed of one page per forceLinerMoveTime: with pageOffset 100, a time of 0.5
        // and dt 0.02, a frame moves at most 4 units. A distant page therefore takes
        // proportionally longer.
        float maxStep = std::fabs(pageOffset) / forceLinerMoveTime * dt;
        next = current + std::clamp(target - current, -maxStep, maxStep);
    } else if (std::fabs(current - target) > 0.1f) {
        next = SmoothDamp(current, target, velocity, smoothTime, dt);
    } else {
        // The last 0.1 units are jumped, because damping only creeps closer and the equality test
        // above needs the target itself.
        next = target;
    }
    SetNowValue(next);
    // Stays true on the frame that lands; a later Step that finds the content on target clears it.
    _inSnapingPosition = true;
}

// Unscaled time keeps the pager moving at normal speed when the game's time scale is changed.
void PromotScrollListPageSelect::Update() { Step(engine::Time::unscaledDeltaTime()); }

// PageStep is overloaded, so the cast selects the one-argument form, which slides instead of
// jumping.
void PromotScrollListPageSelect::Reflect(engine::TypeInfo<PromotScrollListPageSelect>& t) {
    t.field("pageChangeEvent", &PromotScrollListPageSelect::pageChangeEvent)
        .field("scrollList", &PromotScrollListPageSelect::scrollList)
        .field("_scrollRect", &PromotScrollListPageSelect::_scrollRect)
        .field("pageElementCount", &PromotScrollListPageSelect::pageElementCount)
        .field("_maxPage", &PromotScrollListPageSelect::_maxPage)
        .field("pageOffset", &PromotScrollListPageSelect::pageOffset)
        .field("forceLinerMoveTime", &PromotScrollListPageSelect::forceLinerMoveTime)
        .field("smoothTime", &PromotScrollListPageSelect::smoothTime)
        .field("quickPageStepDuration", &PromotScrollListPageSelect::quickPageStepDuration)
        .field("quickPageStepMinOffset", &PromotScrollListPageSelect::quickPageStepMinOffset)
        .method("PageStep", static_cast<void (PromotScrollListPageSelect::*)(int)>(&PromotScrollListPageSelect::PageStep));
}

// ---- dots ----

void PromotScrollListPagePoint::Start() {
    // Builds a template dot from spriteOn when none is assigned.
    if (!pointPrefab && spriteChangeState && useNativeSize) {
        auto* go = engine::GameObject::Create("pointPrefab");
        engine::RectTransform::Ensure(go);
        auto* img = go->AddComponent<engine::Image>();
        img->SetSprite(spriteOn.get());
        img->SetNativeSize();
        // The parent matters beyond placement: MakeItems hides a template only if it has one, so
        // this dot does not show beside its copies.
        go->transform()->SetParent(transform(), false);
        pointPrefab = img;
    }
    if (!pointParent) pointParent = gameObject()->GetComponent<engine::RectTransform>();
    // Forces a full write, since new dots still carry the template's look.
    FreshPointIndex(true);
}

// With both flags off nothing is refreshed here, so a page change shows only when something calls
// FreshPointIndex.
void PromotScrollListPagePoint::Update() {
    if (alwayFreshPointState) FreshPointIndex(false);
    if (alwaySetPointPosition) FreshPositions();
}

// Makes sure the dots exist, then switches each one by comparing its index with the current page.
void PromotScrollListPagePoint::FreshPointIndex(bool ignorePreState) {
    auto* pager = scrollPageSelect.get();
    if (!pager) return;
    CheckPointCount(ignorePreState);
    bool lost = false;
    for (size_t i = 0; i < pointList.size(); ++i) {
        if (!pointList[i]) {
            lost = true;
            continue;
        }
        SetPointState(pointList[i].get(), static_cast<int>(i) == pager->nowPage(), ignorePreState);
    }
    // Rebuilding waits until the loop ends because it erases from and appends to pointList.
    if (lost) CheckPointCount(true);
}

void PromotScrollListPagePoint::CheckPointCount(bool ignorePreState) {
    auto* pager = scrollPageSelect.get();
    if (!pager) return;
    int m = pager->maxPage();
    int needed = m <= 1 ? 0 : m;
    if (ignorePreState || static_cast<int>(pointList.size()) < needed) {
        // Dead references go before the size is taken. If MakeItems dropped them instead, before
        // would be too high and the first new dots would miss their parent and scale.
        std::erase_if(pointList, [](const engine::Ref<engine::Image>& r) { return !r; });
        size_t before = pointList.size();
        PromotScrollList::MakeItems(pointList, pointPrefab.get(), m);
        for (size_t i = before; i < pointList.size(); ++i)
            if (auto* dot = pointList[i].get()) {
                if (pointParent) dot->transform()->SetParent(pointParent.get(), false);
                if (pointPrefab) dot->transform()->SetLocalScale(pointPrefab->transform()->localScale());
            }
        FreshPositions();
    }
}

// Places dot i at the start position plus i * pointOffset, with the start chosen so that the whole
// run lines up with the alignment.
void PromotScrollListPagePoint::FreshPositions() {
    auto* pager = scrollPageSelect.get();
    if (!pager || !setPointPosiiton) return;
    float tx = pointOffset.x * static_cast<float>(pager->maxPage() - 1);
    float ty = pointOffset.y * static_cast<float>(pager->maxPage() - 1);
    int a = static_cast<int>(positionAlignment);
    // The alignment value counts row by row in threes, so 4 gives row 1 and column 1, the centre.
    int row = a / 3, col = a % 3;  // upper, middle, lower x left, centre, right
    pointInitPosition.y = row == 0 ? -ty : row == 1 ? -ty / 2 : 0;
    // With 3 pages and a spacing of 50, tx is 100: centred dots start at -50 and land at -50, 0
    // and 50, while right-aligned ones start at -100 and end at 0.
    pointInitPosition.x = col == 0 ? 0 : col == 1 ? -tx / 2 : -tx;
    for (size_t i = 0; i < pointList.size(); ++i)
        if (auto* dot = pointList[i].get())
            if (auto* rt = dot->rectTransform())
                rt->SetAnchoredPosition({pointInitPosition.x + pointOffset.x * static_cast<float>(i),
                                         pointInitPosition.y + pointOffset.y * static_cast<float>(i)});
}

// Sprite and colour are independent switches and can both apply. Each is written only when it
// differs, unless ignorePreState forces it.
void PromotScrollListPagePoint::SetPointState(engine::Image* dot, bool on, bool ignorePreState) {
    if (!dot) return;
    if (spriteChangeState) {
        engine::Sprite* s = on ? spriteOn.get() : spriteOff.get();
        if (ignorePreState || dot->sprite() != s) dot->SetSprite(s);
        if (useNativeSize) dot->SetNativeSize();
    }
    if (colorChangeState) {
        engine::Color c = on ? colorOn : colorOff;
        if (ignorePreState || !(dot->color() == c)) dot->SetColor(c);
    }
}

// The cast selects the FreshPointIndex overload without arguments, which an event can call by
// name. The dot list and the computed start position are runtime state and are not registered.
void PromotScrollListPagePoint::Reflect(engine::TypeInfo<PromotScrollListPagePoint>& t) {
    t.field("scrollPageSelect", &PromotScrollListPagePoint::scrollPageSelect)
        .field("alwayFreshPointState", &PromotScrollListPagePoint::alwayFreshPointState)
        .field("spriteChangeState", &PromotScrollListPagePoint::spriteChangeState)
        .field("useNativeSize", &PromotScrollListPagePoint::useNativeSize)
        .field("spriteOn", &PromotScrollListPagePoint::spriteOn)
        .field("spriteOff", &PromotScrollListPagePoint::spriteOff)
        .field("colorChangeState", &PromotScrollListPagePoint::colorChangeState)
        .field("colorOn", &PromotScrollListPagePoint::colorOn)
        .field("colorOff", &PromotScrollListPagePoint::colorOff)
        .field("setPointPosiiton", &PromotScrollListPagePoint::setPointPosiiton)
        .field("alwaySetPointPosition", &PromotScrollListPagePoint::alwaySetPointPosition)
        .field("pointOffset", &PromotScrollListPagePoint::pointOffset)
        .field("positionAlignment", &PromotScrollListPagePoint::positionAlignment)
        .field("pointPrefab", &PromotScrollListPagePoint::pointPrefab)
        .field("pointParent", &PromotScrollListPagePoint::pointParent)
        .method("FreshPointIndex", static_cast<void (PromotScrollListPagePoint::*)()>(&PromotScrollListPagePoint::FreshPointIndex));
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotScrollListPageSelect, "PromotSystem.PromotScrollListPageSelect")
ENGINE_COMPONENT_AS(PromotSystem::PromotScrollListPagePoint, "PromotSystem.PromotScrollListPagePoint")
