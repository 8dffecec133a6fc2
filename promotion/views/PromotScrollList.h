/*
 * Declares the scrolling game list, its two fetching variants and the template-copying helper
 * MakeItems. The base class owns the data, the views and the sizing, while the variants override
 * only how data is requested. Start calls the virtual Init, so the variant's fetch begins there,
 * and answers flow back into the base through SetInfos or AddInfos. MakeItems is a static template
 * because other components can use it for their own view type, as the page dots do.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "promotion/protocol/GetGameInfoRequest.h"
#include "promotion/views/PromotDetailFillItem.h"

namespace PromotSystem {

// Tells which bar value is the start of the list: 0 for ZeroToOne, 1 for OneToZero.
enum class ScrollbarValueType { ZeroToOne = 0, OneToZero = 1 };

// A scroll view that makes one fill view per game from an item template, sizes its content
// from the layout group's arithmetic, shows its state flags and reports the games it shows.
class PromotScrollList : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    ScrollbarValueType scrollbarValueType = ScrollbarValueType::OneToZero;
    engine::Ref<engine::RectTransform> itemParent;
    engine::Ref<engine::LayoutGroup> layoutGroup;
    engine::Ref<PromotDetailFillItem> itemPrefab;
    // Zero or a negative value means no limit.
    int maxCountLimit = -1;
    bool showDebugLog = false;
    bool limitMinShowAreaSize = false;
    // Takes precedence over the LayoutElement on itemPrefab when element sizes are read.
    engine::Ref<engine::LayoutElement> layoutElementPreset;
    PromotGameList infos;
    // Parallel to infos by index. It can be longer, because MakeItems deactivates surplus views
    // instead of destroying them.
    std::vector<engine::Ref<PromotDetailFillItem>> items;
    std::vector<engine::Ref<engine::GameObject>> emptyItemFlags;
    std::vector<engine::Ref<engine::GameObject>> hasItemsFlags;
    std::vector<engine::Ref<engine::GameObject>> loadingMoreContentFlags;
    // Set by AddInfos on an empty page or when the limit cuts a page; once set, LoadNextPage sends
    // no more requests.
    bool hasLoadAllContent = false;
    std::vector<engine::Ref<engine::GameObject>> dragToLoadMoreContentFlags;
    std::vector<engine::Ref<engine::GameObject>> hasLoadAllContentFlags;
    std::vector<engine::Ref<engine::LayoutElement>> additionElements;
    std::shared_ptr<GetGameInfoRequest> request = std::make_shared<GetGameInfoRequest>();

    virtual void Init();
    // The base list has no source to page from, so it only refreshes flags and size.
    virtual void LoadNextPage() { UpdateScrollSizeState(); }

    void SetInfos(const PromotGameList& list);
    void AddInfos(const PromotGameList* list);
    void FillInfos(int startIndex, int endIndex);
    void UpdateScrollSizeState();
    void CaculateScrollContentSize();
    void GetItems();
    engine::Scrollbar* scrollbar() const;
    void ScrollToStart() { ScrollToPosition(scrollbarValueType == ScrollbarValueType::OneToZero ? 1.0f : 0.0f); }
    void ScrollToEnd() { ScrollToPosition(scrollbarValueType == ScrollbarValueType::OneToZero ? 0.0f : 1.0f); }
    void ScrollToPosition(float value);
    void ScrollPageOffset(float pageStep);
    // Spacing lies between elements only: 3 elements of 100 with spacing 10 and padding 20 need
    // 300 + 20 + 20 = 340.
    static float GetMinLayoutSize(int count, float size, float space, float padding) {
        return count * size + (count - 1) * space + padding;
    }
    static int GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding);
    float CaculateAdditionLayoutSize(engine::RectTransform::Axis axis);
    void SetSizeWithCurrentAnchors(engine::RectTransform::Axis axis, float size);
    bool busy() const;

    template <class T>
    static void MakeItems(std::vector<engine::Ref<T>>& items, T* templ, int count);

    void Start() override { Init(); }
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<PromotScrollList>& t);
};

// Brings items to at least count live copies of templ, with the first count active. Null
// references are dropped first, which shifts later entries down, so indices taken before the call
// may no longer fit. Without a template the remaining items are left untouched.
template <class T>
void PromotScrollList::MakeItems(std::vector<engine::Ref<T>>& items, T* templ, int count) {
    std::erase_if(items, [](const engine::Ref<T>& r) { return !r; });
    if (!templ) return;
    if (static_cast<int>(items.size()) < count) {
        // A copy takes over the active state of its source, so the template is switched on before
        // copying.
        PromotDetailFillItem::SetActive(templ->gameObject(), true);
        while (static_cast<int>(items.size()) < count) {
            engine::GameObject* copy = engine::Instantiate(templ->gameObject(), templ->transform()->parent());
            // A failed copy leaves a null entry and stops the loop; the next call's purge removes
            // that entry.
            items.push_back(copy ? copy->template GetComponent<T>() : nullptr);
            if (!copy) break;
        }
    }
    // A template that sits in the hierarchy would show up as an extra entry, so it is hidden after
    // copying. One without a parent is left as it is.
    if (templ->transform()->parent() && templ->gameObject()->activeSelf())
        PromotDetailFillItem::SetActive(templ->gameObject(), false);
    // Surplus views are kept for reuse: with 5 items and a count of 3, items 3 and 4 go inactive
    // and return when the count grows.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<size_t>(i)]) PromotDetailFillItem::SetActive(items[static_cast<size_t>(i)].get(), i < count);
}

// Each answer replaces the whole list, so the inherited LoadNextPage, which fetches nothing, is
// enough.
class PromotScrollList_PromotGames : public PromotScrollList {
public:
    void Init() override;
    static void Reflect(engine::TypeInfo<PromotScrollList_PromotGames>& t) { t.base<PromotScrollList>(); }
};

// Each answer is appended, and the number of infos held serves as the offset of the next request.
class PromotScrollList_UnPromotGames : public PromotScrollList {
public:
    void Init() override;
    void LoadNextPage() override;
    static void Reflect(engine::TypeInfo<PromotScrollList_UnPromotGames>& t) {
        t.base<PromotScrollList>().method("LoadNextPage", &PromotScrollList_UnPromotGames::LoadNextPage);
    }
};

}  // namespace PromotSystem

ENGINE_ENUM_NAMES(PromotSystem::ScrollbarValueType, {"ZeroToOne", PromotSystem::ScrollbarValueType::ZeroToOne},
                  {"OneToZero", PromotSystem::ScrollbarValueType::OneToZero})
