/*
 * Grows a scrolling list of game entries and keeps its content rect as long as the entries need.
 * Init draws what infos already holds, then the derived lists ask the manager for games; the
 * answer returns through SetInfos or AddInfos, and FillInfos pairs infos[i] with items[i]. These
 * paths end in UpdateScrollSizeState, which switches the state flags and recomputes the content
 * size from infos.size(). The shared request gates fetching, since a list that is busy() starts no
 * second fetch, and hasLoadAllContent ends paging.
 */
#include "promotion/views/PromotScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

using Axis = engine::RectTransform::Axis;

bool PromotScrollList::busy() const { return request && request->InRequesting(); }

void PromotScrollList::Init() {
    FillInfos(0, -1);
    UpdateScrollSizeState();
}

// Emptying infos first makes a non-empty list start at index 0, so existing views are refilled in
// place. The argument must not be infos itself, because clear() would empty it before the copy.
void PromotScrollList::SetInfos(const PromotGameList& list) {
    infos.clear();
    AddInfos(&list);
}

// Appends one page. A null or empty page means there is nothing more to load, so it only marks the
// list complete and leaves the views alone.
void PromotScrollList::AddInfos(const PromotGameList* list) {
    if (!list || list->empty()) {
        hasLoadAllContent = true;
    } else {
        int start = static_cast<int>(infos.size());
        size_t take = list->size();
        if (maxCountLimit > 0 && static_cast<int>(infos.size() + list->size()) > maxCountLimit) {
            // With a limit of 10, 8 infos held and 5 arriving, 13 exceeds 10, so take becomes 2
            // and the list counts as complete. The max with 0 keeps take from going negative when
            // the list already holds more than the limit.
            take = static_cast<size_t>(std::max(0, maxCountLimit - start));
            hasLoadAllContent = true;
        }
        infos.insert(infos.end(), list->begin(), list->begin() + static_cast<long>(take));
        // Filling from start leaves the earlier entries alone, so they are neither refilled nor
        // reported a second time.
        FillInfos(start, -1);
    }
    UpdateScrollSizeState();
}

// Binds infos to views for the inclusive range startIndex to endIndex; a negative endIndex means
// up to the last info. The range is also cut at items.size(), because MakeItems can end with fewer
// views than infos, for instance when there is no template.
void PromotScrollList::FillInfos(int startIndex, int endIndex) {
    int n = static_cast<int>(infos.size());
    MakeItems(items, itemPrefab.get(), n);
    auto inRange = [&](int i) { return i < n && i < static_cast<int>(items.size()) && !(endIndex >= 0 && i > endIndex); };
    for (int i = std::max(0, startIndex); inRange(i); ++i) {
        auto* item = items[static_cast<size_t>(i)].get();
        if (!item) continue;
        // MakeItems puts copies under the template's own parent, so they are moved here to where
        // the layout group arranges them.
        if (auto* parent = itemParent.get(); parent && item->transform()->parent() != parent)
            item->transform()->SetParent(parent, false);
        if (itemPrefab) item->transform()->SetLocalScale(itemPrefab->transform()->localScale());
        item->FillInfo(infos[static_cast<size_t>(i)]);
    }
    // Reporting is a second pass so that every view in the range is filled before the first one
    // reports. Only the last index passes true: with 5 infos and endIndex 2, views 0 and 1 pass
    // false and view 2 passes true.
    for (int i = std::max(0, startIndex); inRange(i); ++i) {
        auto* item = items[static_cast<size_t>(i)].get();
        if (!item) continue;
        bool send = i == n - 1 || (endIndex >= 0 && i == endIndex);
        item->SendDisplayedPromotEvent(send);
    }
}

void PromotScrollList::UpdateScrollSizeState() {
    // Views destroyed elsewhere leave null references, which would otherwise count as items and
    // hide the empty state.
    std::erase_if(items, [](const engine::Ref<PromotDetailFillItem>& r) { return !r; });
    int n = static_cast<int>(items.size());
    bool b = busy();
    PromotDetailFillItem::SetActive(emptyItemFlags, n == 0);
    PromotDetailFillItem::SetActive(hasItemsFlags, n > 0);
    // The loading and drag-for-more flags exclude each other through busy(), and both go off once
    // everything is loaded or there are no items.
    PromotDetailFillItem::SetActive(loadingMoreContentFlags, n > 0 && b && !hasLoadAllContent);
    PromotDetailFillItem::SetActive(dragToLoadMoreContentFlags, n > 0 && !b && !hasLoadAllContent);
    PromotDetailFillItem::SetActive(hasLoadAllContentFlags, hasLoadAllContent);
    CaculateScrollContentSize();
    // Once more after the layout has settled.
    engine::Tween::DelayedCall(0.5f, [self = engine::Ref<PromotScrollList>(this)] {
        // The tween targets this list, so OnDestroy can cancel it; the reference is still tested
        // when the call fires.
        if (self) self->CaculateScrollContentSize();
    }, true)->SetTarget(this);
}

// Inverts GetMinLayoutSize: n elements need n * size + (n - 1) * space + padding, so one extra
// space is added before dividing. A layout of 320 with elements of 100, spacing 10 and no padding
// gives 330 / 110 = 3. A step of zero or less returns 0 instead of dividing by it.
int PromotScrollList::GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding) {
    float step = elementSize + elementSpace;
    if (step <= 0) return 0;
    return static_cast<int>(std::floor((layoutSize - layoutPadding + elementSpace) / step));
}

// Sums the extent along the axis of extra elements that share the content with the items. A null
// entry is logged with its index and skipped.
float PromotScrollList::CaculateAdditionLayoutSize(Axis axis) {
    float sum = 0;
    for (size_t i = 0; i < additionElements.size(); ++i) {
        auto* e = additionElements[i].get();
        if (!e) {
            PromotDebug::LogError(gameObject()->name + " additionElements[" + std::to_string(i) + "] is null!");
            continue;
        }
        // Hidden extras take no room, so showing or hiding one needs another size pass.
        if (!e->gameObject()->activeInHierarchy()) continue;
        auto* rt = e->gameObject()->GetComponent<engine::RectTransform>();
        if (rt) sum += axis == Axis::Horizontal ? rt->rect().width : rt->rect().height;
    }
    return sum;
}

// Computes the content length from element count and minimum sizes rather than from the laid-out
// views. It does nothing without a scroll view, a layout group and an element size, which comes
// from layoutElementPreset or else from the template's LayoutElement.
void PromotScrollList::CaculateScrollContentSize() {
    auto* view = scrollRect.get();
    auto* group = layoutGroup.get();
    engine::LayoutElement* e = layoutElementPreset.get();
    if (!e && itemPrefab) e = itemPrefab->gameObject()->GetComponent<engine::LayoutElement>();
    if (!view || !group || !e) return;
    int n = static_cast<int>(infos.size());
    auto* viewRt = view->gameObject()->GetComponent<engine::RectTransform>();
    float wv = viewRt ? viewRt->rect().width : 0, hv = viewRt ? viewRt->rect().height : 0;
    // With limitMinShowAreaSize on, content shorter than the view is raised to the view's size:
    // 200 in a view of 500 becomes 500.
    auto limit = [&](float size, float viewSize) { return limitMinShowAreaSize && size < viewSize ? viewSize : size; };
    const auto& pad = group->padding;
    auto log = [&](const char* kind, float target, float element) {
        if (showDebugLog)
            PromotDebug::Log(std::string(kind) + " count " + std::to_string(n) + ", view (" + std::to_string(wv) + ", " +
                             std::to_string(hv) + "), target " + std::to_string(target) + ", element " +
                             std::to_string(element));
    };
    if (auto* h = dynamic_cast<engine::HorizontalLayoutGroup*>(group)) {
        float w = limit(CaculateAdditionLayoutSize(Axis::Horizontal) +
                            GetMinLayoutSize(n, e->minWidth, h->spacing, static_cast<float>(pad.horizontal())),
                        wv);
        log("Horizontal", w, e->minWidth);
        SetSizeWithCurrentAnchors(Axis::Horizontal, w);
    } else if (auto* v = dynamic_cast<engine::VerticalLayoutGroup*>(group)) {
        float hgt = limit(CaculateAdditionLayoutSize(Axis::Vertical) +
                              GetMinLayoutSize(n, e->minHeight, v->spacing, static_cast<float>(pad.vertical())),
                          hv);
        log("Vertical", hgt, e->minHeight);
        SetSizeWithCurrentAnchors(Axis::Vertical, hgt);
    } else if (auto* g = dynamic_cast<engine::GridLayoutGroup*>(group)) {
        // A grid needs exactly one scroll direction, since that decides which axis is fixed and
        // which one grows.
        if (view->horizontal == view->vertical) return;
        // The grid must use the same cell size as the arithmetic below, or its real rows would not
        // match the computed length.
        g->cellSize = {e->minWidth, e->minHeight};
        auto* parent = itemParent.get();
        float wp = parent ? parent->rect().width : 0, hp = parent ? parent->rect().height : 0;
        if (view->vertical) {
            // A parent narrower than one cell still holds one column.
            int c = std::max(1, GetMaxElementCount(wp, g->cellSize.x, g->spacing.x, static_cast<float>(pad.horizontal())));
            // Rounds up so a partly filled row gets full height: 7 games in 3 columns give (7 + 2)
            // / 3 = 3 rows.
            int r = (n + c - 1) / c;
            float hgt = limit(CaculateAdditionLayoutSize(Axis::Vertical) +
                                  GetMinLayoutSize(r, g->cellSize.y, g->spacing.y, static_cast<float>(pad.vertical())),
                              hv);
            log("Grid vertical", hgt, g->cellSize.y);
            SetSizeWithCurrentAnchors(Axis::Vertical, hgt);
        } else {
            // The mirror case: c is now how many cells fit in the parent's height, and r counts
            // the columns that extend the width.
            int c = std::max(1, GetMaxElementCount(hp, g->cellSize.y, g->spacing.y, static_cast<float>(pad.vertical())));
            int r = (n + c - 1) / c;
            float w = limit(CaculateAdditionLayoutSize(Axis::Horizontal) +
                                GetMinLayoutSize(r, g->cellSize.x, g->spacing.x, static_cast<float>(pad.horizontal())),
                            wv);
            log("Grid horizontal", w, g->cellSize.x);
            SetSizeWithCurrentAnchors(Axis::Horizontal, w);
        }
    }
}

// Resizes the scroll content along one axis, then stretches a separate item parent over it so that
// the parent follows later size changes.
void PromotScrollList::SetSizeWithCurrentAnchors(Axis axis, float size) {
    auto* view = scrollRect.get();
    engine::RectTransform* content = view ? view->content.get() : nullptr;
    if (!content) return;
    content->SetSizeWithCurrentAnchors(axis, size);
    // When the item parent is the content itself, resetting anchors and offsets would overwrite
    // the size just set.
    if (auto* parent = itemParent.get(); parent && parent != content) {
        parent->SetAnchorMin({0, 0});
        parent->SetAnchorMax({1, 1});
        parent->SetPivot({0.5f, 0.5f});
        parent->SetOffsetMin({0, 0});
        parent->SetOffsetMax({1, 1});
    }
}

// Fills in references from the hierarchy. An assigned scrollRect is kept, but itemParent is
// replaced by the content's first child whenever there is one, and layoutGroup is then read from
// that parent.
void PromotScrollList::GetItems() {
    if (!scrollRect) scrollRect = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    if (auto* v = scrollRect.get(); v && v->content && v->content->childCount() > 0)
        itemParent = v->content->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    if (itemParent) layoutGroup = itemParent->gameObject()->GetComponent<engine::LayoutGroup>();
}

engine::Scrollbar* PromotScrollList::scrollbar() const {
    auto* v = scrollRect.get();
    if (!v) return nullptr;
    return v->vertical ? v->verticalScrollbar.get() : v->horizontalScrollbar.get();
}

// Animates the bar, not the content. The tween targets the bar, so the Kill in OnDestroy does not
// reach it; the callbacks therefore hold a reference and test it on each use.
void PromotScrollList::ScrollToPosition(float value) {
    auto* bar = scrollbar();
    if (!bar) return;
    engine::Ref<engine::Scrollbar> ref(bar);
    engine::Tween::To([ref] { return ref ? ref->value() : 0.0f; },
                      [ref](float v) {
                          if (ref) ref->SetValue(v);
                      },
                      value, 0.5f)
        ->SetUpdate(true)
        ->SetTarget(bar);
}

// Moves by pageStep screens, positive towards the end of the list for either value direction.
void PromotScrollList::ScrollPageOffset(float pageStep) {
    auto* bar = scrollbar();
    if (!bar) return;
    float s = scrollbarValueType == ScrollbarValueType::OneToZero ? -1.0f : 1.0f;
    float size = bar->size();
    // The bar's 0 to 1 range covers the content minus one view, so with size as the visible
    // fraction one screen is size / (1 - size). At size 0.2 that is 0.2 / 0.8 = 0.25, and a
    // OneToZero bar at 1 goes to 0.75. A full-size handle has nowhere to scroll, and the test also
    // avoids dividing by zero.
    float step = size < 1 ? pageStep * size / (1 - size) * s : 0;
    ScrollToPosition(std::clamp(bar->value() + step, 0.0f, 1.0f));
}

// Cancels the delayed size pass that UpdateScrollSizeState left pending on this target.
void PromotScrollList::OnDestroy() { engine::Tween::Kill(this); }

// Registers configuration only: infos, items, hasLoadAllContent and request are runtime state and
// stay out.
void PromotScrollList::Reflect(engine::TypeInfo<PromotScrollList>& t) {
    t.field("scrollRect", &PromotScrollList::scrollRect)
        .field("scrollbarValueType", &PromotScrollList::scrollbarValueType)
        .field("itemParent", &PromotScrollList::itemParent)
        .field("layoutGroup", &PromotScrollList::layoutGroup)
        .field("itemPrefab", &PromotScrollList::itemPrefab)
        .field("maxCountLimit", &PromotScrollList::maxCountLimit)
        .field("showDebugLog", &PromotScrollList::showDebugLog)
        .field("limitMinShowAreaSize", &PromotScrollList::limitMinShowAreaSize)
        .field("layoutElementPreset", &PromotScrollList::layoutElementPreset)
        .field("emptyItemFlags", &PromotScrollList::emptyItemFlags)
        .field("hasItemsFlags", &PromotScrollList::hasItemsFlags)
        .field("loadingMoreContentFlags", &PromotScrollList::loadingMoreContentFlags)
        .field("dragToLoadMoreContentFlags", &PromotScrollList::dragToLoadMoreContentFlags)
        .field("hasLoadAllContentFlags", &PromotScrollList::hasLoadAllContentFlags)
        .field("additionElements", &PromotScrollList::additionElements)
        .method("ScrollToStart", &PromotScrollList::ScrollToStart)
        .method("ScrollToEnd", &PromotScrollList::ScrollToEnd)
        .method("ScrollPageOffset", &PromotScrollList::ScrollPageOffset);
}

// Fetches one complete list. The base call draws the current state first, so the view is
// consistent while the answer is pending.
void PromotScrollList_PromotGames::Init() {
    PromotScrollList::Init();
    if (busy()) {
        PromotDebug::Log("In Requesting");
        return;
    }
    auto* m = PromotSystemManagers::Instance();
    if (!m) return;
    engine::Ref<PromotScrollList> self(this);
    // A null answer is ignored here and leaves the shown games as they were.
    request = m->GetPromotGameInfos(gameObject(), [self](const PromotGameList* games) {
        if (self && games) self->SetInfos(*games);
    });
}

void PromotScrollList_UnPromotGames::Init() {
    PromotScrollList::Init();
    if (busy()) {
        PromotDebug::Log("In Requesting");
        return;
    }
    auto* m = PromotSystemManagers::Instance();
    if (!m) return;
    // The request below starts at 0 and its answer is appended, so older infos would otherwise
    // stay in front of the first page.
    infos.clear();
    engine::Ref<PromotScrollList> self(this);
    request = m->GetUnPromotGameInfos(gameObject(), [self](const PromotGameList* games) {
        // Null is passed on deliberately: AddInfos takes it as the end of the content.
        if (self) self->AddInfos(games);
    }, 0);
}

// Asks for the page after the infos already held, so with 20 loaded it passes 20. A finished or
// busy list sends nothing.
void PromotScrollList_UnPromotGames::LoadNextPage() {
    if (!hasLoadAllContent) {
        if (busy()) {
            PromotDebug::Log("In Requesting");
        } else if (auto* m = PromotSystemManagers::Instance()) {
            engine::Ref<PromotScrollList> self(this);
            request = m->GetUnPromotGameInfos(gameObject(), [self](const PromotGameList* games) {
                if (self) self->AddInfos(games);
            }, static_cast<int>(infos.size()));
        }
    }
    // Runs in every case, so the loading flags reflect a request that has just started.
    UpdateScrollSizeState();
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotScrollList, "PromotSystem.PromotScrollList")
ENGINE_COMPONENT_AS(PromotSystem::PromotScrollList_PromotGames, "PromotSystem.PromotScrollList_PromotGames")
ENGINE_COMPONENT_AS(PromotSystem::PromotScrollList_UnPromotGames, "PromotSystem.PromotScrollList_UnPromotGames")
