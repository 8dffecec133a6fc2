/*
 * Maps a scroll position to a range of data indices and keeps cells for that range alone.
 * ReloadData asks the Delegate for count and widths and sums them into offsets_, which IndexAt
 * searches and CellOffset reads; both answers are kept, so changed data needs another ReloadData.
 * LateUpdate takes the position from the content the ScrollRect moved, then handles the loop jump,
 * the snap and the tween, in that order, before Layout swaps cells. Layout returns cells to the
 * pool first, so that the Delegate can get them back through GetRecycledCell.
 */
#include "engine/canvas/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"

namespace engine {

void RecyclingCellView::Reflect(TypeInfo<RecyclingCellView>& t) {
    t.field("dataIndex", &RecyclingCellView::dataIndex).method("RefreshCellView", &RecyclingCellView::RefreshCellView);
}

ENGINE_COMPONENT_AS(engine::RecyclingCellView, "RecyclingCellView")

void RecyclingScrollList::Awake() {
    if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
}

RectTransform* RecyclingScrollList::Content() const { return scrollRect ? scrollRect->content.get() : nullptr; }

float RecyclingScrollList::ViewSize() const {
    RectTransform* view = scrollRect ? scrollRect->viewRect() : nullptr;
    return view ? view->rect().width : 0.0f;
}

// offsets_ has one entry more than there are cells, so index count_ gives the total length. Before
// the first ReloadData the answer is 0.
float RecyclingScrollList::CellOffset(int index) const {
    if (offsets_.empty()) return 0;
    return offsets_[static_cast<size_t>(std::clamp(index, 0, count_))];
}

int RecyclingScrollList::IndexAt(float position) const {
    if (count_ == 0) return -1;
    // The first offset beyond the position belongs to the next cell. With offsets 0, 100, 250 and
    // 300, position 100 gives cell 1; position 300 would give 3 and is clamped to the last cell,
    // 2.
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    int i = static_cast<int>(it - offsets_.begin()) - 1;
    return std::clamp(i, 0, count_ - 1);
}

RecyclingCellView* RecyclingScrollList::GetRecycledCell(RecyclingCellView* cellTemplate) {
    if (!cellTemplate) return nullptr;
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        RecyclingCellView* cell = it->get();
        if (!cell || !cell->IsAlive()) continue;
        // Copies keep their template's name until the source renames them; match on the type.
        if (typeid(*cell) != typeid(*cellTemplate)) continue;
        pool_.erase(it);
        return cell;
    }
    RectTransform* content = Content();
    RecyclingCellView* made = Instantiate(cellTemplate, content ? static_cast<Transform*>(content) : nullptr, false);
    // Counts the copies made here; cells a source makes by itself are not included.
    if (made) ++created_;
    return made;
}

void RecyclingScrollList::Recycle(RecyclingCellView* cell) {
    if (!cell || !cell->IsAlive()) return;
    cell->gameObject()->SetActive(false);
    cell->dataIndex = -1;
    pool_.push_back(cell);
}

void RecyclingScrollList::ReloadData() {
    for (auto& cell : activeCellViews) Recycle(cell.get());
    activeCellViews.clear();
    first_ = last_ = -1;
    tweening_ = false;
    snapPending_ = false;
    count_ = Delegate ? std::max(0, Delegate->GetNumberOfCells(this)) : 0;
    offsets_.assign(1, 0.0f);
    // A width of at least 1 keeps the offsets strictly rising, so no two cells share a start:
    // widths 100, 0 and 50 give 0, 100, 101 and 151.
    for (int i = 0; i < count_; ++i) offsets_.push_back(offsets_.back() + std::max(1.0f, Delegate->GetCellViewSize(this, i)));
    if (RectTransform* content = Content()) {
        // Pinned to the left edge with the pivot on it and stretched to the view's height, the
        // content has an anchoredPosition.x of exactly minus the scroll position.
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({offsets_.back(), 0});
    }
    if (scrollRect) scrollRect->StopMovement();
    SetScrollPosition(0);
    Layout(true);
}

void RecyclingScrollList::RefreshActiveCellViews() {
    for (auto& cell : activeCellViews)
        if (cell && cell->IsAlive()) cell->RefreshCellView();
}

void RecyclingScrollList::SetScrollPosition(float position) {
    // Content shorter than the view can only rest at 0. With 1000 of cells in a view of 300, a
    // request for 900 ends at 700 and puts the content at -700.
    float maxPos = std::max(0.0f, CellOffset(count_) - ViewSize());
    scrollPosition_ = std::clamp(position, 0.0f, maxPos);
    if (RectTransform* content = Content()) {
        Vector2 p = content->anchoredPosition();
        content->SetAnchoredPosition({-scrollPosition_, p.y});
    }
}

void RecyclingScrollList::JumpToDataIndex(int dataIndex, float time, std::function<void()> onComplete) {
    if (count_ == 0) return;
    float target = CellOffset(std::clamp(dataIndex, 0, count_ - 1));
    if (scrollRect) scrollRect->StopMovement();
    snapPending_ = false;
    if (time <= 0) {
        tweening_ = false;
        SetScrollPosition(target);
        // The cells are in place before the callback runs, so it can work with the new range.
        Layout(false);
        if (onComplete) onComplete();
        return;
    }
    StartTween(target, time, std::move(onComplete));
}

void RecyclingScrollList::StartTween(float target, float time, std::function<void()> done) {
    tweening_ = true;
    tweenFrom_ = scrollPosition_;
    tweenTo_ = target;
    tweenTime_ = time;
    tweenElapsed_ = 0;
    tweenDone_ = std::move(done);
}

void RecyclingScrollList::Layout(bool force) {
    if (count_ == 0) return;
    int first = IndexAt(scrollPosition_);
    // The small margin leaves out a cell that starts just where the view ends: with cells of 100
    // and a view of 300 at position 0, the last index is 2, not 3.
    int last = IndexAt(scrollPosition_ + std::max(0.0f, ViewSize() - 0.01f));
    if (!force && first == first_ && last == last_) return;
    // Cells out of the new range go back to the pool before new ones are asked for.
    std::vector<Ref<RecyclingCellView>> keep;
    for (auto& cell : activeCellViews) {
        if (cell && cell->IsAlive() && cell->dataIndex >= first && cell->dataIndex <= last && !force)
            keep.push_back(cell);
        else
            Recycle(cell.get());
    }
    activeCellViews.clear();
    for (int i = first; i <= last; ++i) {
        auto found = std::find_if(keep.begin(), keep.end(), [i](const Ref<RecyclingCellView>& c) { return c->dataIndex == i; });
        RecyclingCellView* cell = nullptr;
        if (found != keep.end()) {
            cell = found->get();
        } else {
            cell = Delegate ? Delegate->GetCellView(this, i) : nullptr;
            if (!cell) {
                Log::Error("RecyclingScrollList " + gameObject()->name + ": no cell for index " + std::to_string(i));
                // The index is left out of activeCellViews, and since the range is still recorded
                // below, it is not asked for again until the range changes or a reload.
                continue;
            }
            cell->dataIndex = i;
            cell->owner = this;
            if (auto* rt = ComponentCast<RectTransform>(cell->transform())) {
                if (rt->parent() != Content()) rt->SetParent(Content(), false);
                float size = CellOffset(i + 1) - CellOffset(i);
                rt->SetAnchorMin({0, 0.5f});
                rt->SetAnchorMax({0, 0.5f});
                rt->SetPivot({0.5f, 0.5f});
                rt->SetAnchoredPosition({CellOffset(i) + size * 0.5f, 0});
            }
            cell->gameObject()->SetActive(true);
            cell->RefreshCellView();
        }
        activeCellViews.push_back(cell);
    }
    first_ = first;
    last_ = last;
}

void RecyclingScrollList::LateUpdate() {
    if (!scrollRect || count_ == 0) return;
    // The ScrollRect moves the content by itself during drags and glides, so its position is the
    // one to trust here.
    if (RectTransform* content = Content()) scrollPosition_ = -content->anchoredPosition().x;
    bool dragging = scrollRect->isDragging();
    if (dragging) {
        tweening_ = false;
        snapPending_ = false;
    }
    if (wasDragging_ && !dragging && snapping) snapPending_ = true;
    wasDragging_ = dragging;

    if (loop && dataNumberMuti >= 3 && !tweening_) {
        // One copy of the data; staying inside the middle copies keeps the carousel endless.
        float copy = CellOffset(count_ / dataNumberMuti);
        // With three copies of 5 cells, each 100 wide, one copy is 500. In a view of 300, a
        // position below 250 gains 500 and one above 950 loses 500, landing on the same item of
        // another copy. A tween is left alone because its end points would no longer fit.
        if (scrollPosition_ < copy * 0.5f) SetScrollPosition(scrollPosition_ + copy);
        else if (scrollPosition_ > CellOffset(count_) - ViewSize() - copy * 0.5f) SetScrollPosition(scrollPosition_ - copy);
    }

    if (snapPending_ && std::abs(scrollRect->velocity().x) <= snapVelocityThreshold) {
        snapPending_ = false;
        scrollRect->StopMovement();
        int near = IndexAt(scrollPosition_);
        // Picks the closer of the two cell starts: with cells of 100, position 260 is 60 into cell
        // 2 and goes on to 3, while exactly 250 stays at 2.
        if (near + 1 < count_ && scrollPosition_ - CellOffset(near) > (CellOffset(near + 1) - CellOffset(near)) * 0.5f) ++near;
        StartTween(CellOffset(near), snapTweenTime, [this, near] {
            // Folds the repeated copies back to one: with 5 items, start cell 7 and centerNumber
            // 2, the event carries 9 % 5 = 4.
            int items = count_ / std::max(1, dataNumberMuti);
            if (items > 0) DragEndEvent.Invoke((near + centerNumber) % items);
        });
    }

    if (tweening_) {
        // Repeated on each tween frame so that leftover velocity does not pull against the tween.
        scrollRect->StopMovement();
        tweenElapsed_ += Time::unscaledDeltaTime();
        float t = tweenTime_ > 0 ? std::min(1.0f, tweenElapsed_ / tweenTime_) : 1.0f;
        SetScrollPosition(tweenFrom_ + (tweenTo_ - tweenFrom_) * t);
        if (t >= 1) {
            tweening_ = false;
            // Moved out, with tweening_ already cleared, before it is called: a callback may start
            // the next tween, and clearing the state afterwards would wipe that out.
            auto done = std::move(tweenDone_);
            tweenDone_ = nullptr;
            Layout(false);
            if (done) done();
        }
    }
    Layout(false);
}

void RecyclingScrollList::Reflect(TypeInfo<RecyclingScrollList>& t) {
    t.field("scrollRect", &RecyclingScrollList::scrollRect)
        .field("loop", &RecyclingScrollList::loop)
        .field("snapping", &RecyclingScrollList::snapping)
        .field("snapVelocityThreshold", &RecyclingScrollList::snapVelocityThreshold)
        .field("snapTweenTime", &RecyclingScrollList::snapTweenTime)
        .field("centerNumber", &RecyclingScrollList::centerNumber)
        .field("dataNumberMuti", &RecyclingScrollList::dataNumberMuti)
        .field("DragEndEvent", &RecyclingScrollList::DragEndEvent);
}

ENGINE_COMPONENT_AS(engine::RecyclingScrollList, "RecyclingScrollList")

}  // namespace engine
