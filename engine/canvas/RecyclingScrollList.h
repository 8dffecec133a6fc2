#pragma once
#include <functional>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class RectTransform;
class ScrollRect;
class RecyclingScrollList;

// One cell of a recycling list. The list sets its data index and owner before every refresh.
class RecyclingCellView : public Behaviour {
public:
    int dataIndex = -1;
    Ref<RecyclingScrollList> owner;
    virtual void RefreshCellView() {}
    static void Reflect(TypeInfo<RecyclingCellView>& t);
};

// Feeds a recycling list: how many cells, how wide each is, and the cell for a data index
// (taken from the list's pool by GetRecycledCell or made new).
class IRecyclingScrollListDataSource {
public:
    virtual ~IRecyclingScrollListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingScrollList* list) = 0;
    virtual float GetCellViewSize(RecyclingScrollList* list, int dataIndex) = 0;
    virtual RecyclingCellView* GetCellView(RecyclingScrollList* list, int dataIndex) = 0;
};

// A horizontal list over a ScrollRect on the same object in which only the visible cells exist;
// cells leaving the view go back to a pool and are handed out again for new indices. With
// snapping, a released drag glides until it is slow enough, then settles with a linear tween on
// the nearest cell and reports the centred item. With loop, a list whose data repeats at least
// three times jumps a whole copy back or forth near its ends, so it never runs out.
class RecyclingScrollList : public Behaviour {
public:
    Ref<ScrollRect> scrollRect;  // this object's when unset
    bool loop = false;
    bool snapping = true;
    float snapVelocityThreshold = 100;  // px/s below which a released list snaps
    float snapTweenTime = 0.2f;
    int centerNumber = 2;     // cells from the snapped start cell to the centre of the view
    int dataNumberMuti = 1;   // copies of the data the source hands in
    Event<int> DragEndEvent;  // the item at the centre after a snap

    IRecyclingScrollListDataSource* Delegate = nullptr;

    // The visible cells in list order.
    std::vector<Ref<RecyclingCellView>> activeCellViews;

    // A pooled cell made from the template, or a new copy of it under the content.
    RecyclingCellView* GetRecycledCell(RecyclingCellView* cellTemplate);

    void ReloadData();               // scroll back to the start and rebuild the cells
    void RefreshActiveCellViews();   // refresh the visible cells in place
    // Puts data index `dataIndex` at the start of the view, at once or over `time` seconds.
    void JumpToDataIndex(int dataIndex, float time = 0, std::function<void()> onComplete = {});

    float scrollPosition() const { return scrollPosition_; }
    void SetScrollPosition(float position);
    int NumberOfCells() const { return count_; }
    int createdCells() const { return created_; }  // cells ever made, for the pool's sake
    bool IsTweening() const { return tweening_; }

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(TypeInfo<RecyclingScrollList>& t);

private:
    RectTransform* Content() const;
    float ViewSize() const;
    float CellOffset(int index) const;
    int IndexAt(float position) const;
    void Layout(bool force);
    void Recycle(RecyclingCellView* cell);
    void StartTween(float target, float time, std::function<void()> done);

    std::vector<float> offsets_;  // start of each cell, plus the end
    std::vector<Ref<RecyclingCellView>> pool_;
    int count_ = 0;
    int created_ = 0;
    int first_ = -1, last_ = -1;
    float scrollPosition_ = 0;
    bool wasDragging_ = false;
    bool snapPending_ = false;
    bool tweening_ = false;
    float tweenFrom_ = 0, tweenTo_ = 0, tweenTime_ = 0, tweenElapsed_ = 0;
    std::function<void()> tweenDone_;
};

}  // namespace engine
