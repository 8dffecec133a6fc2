/*
 * Declares the house-ad views and the shared routines that make, show, hide and discard them. A
 * concrete ad view derives from PromotItem and overrides two hooks: one tells whether game info is
 * ready, the other hands over a record and is told which one to cull. The static templates work on
 * a caller's reference: CheckAndCreate fills it, Display also refreshes the view, Hide leaves it
 * filled for reuse, and Destroy empties it. PromotSceneViews holds such references and answers by
 * kind through the PromotViews interface.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/canvas/CanvasScaler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/manager/PromotViews.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/views/PromotDetailFillItem.h"

namespace PromotSystem {

// Base of the house-ad views: shows a ready game, hides its root while none is, and swaps to
// another ready game every updateBanenrTimeInterval seconds of unscaled time.
class PromotItem : public engine::Behaviour {
public:
    bool waitToShow = true;
    engine::Ref<engine::GameObject> itemRoot;
    float updateBanenrTimeInterval = 60;
    float updateBanenrTimeLeft = 0;
    engine::Ref<PromotDetailFillItem> detailItem;
    std::vector<engine::Ref<PromotDetailFillItem>> additionDetailItems;

    // The two hooks default to not ready and no record, so a class that overrides neither has
    // nothing to offer.
    virtual bool IsPromotInfoReady() { return false; }
    virtual PromotGameRecord GetPromotInfo(const PromotGameRecord& /*cullItem*/) { return nullptr; }

    void CheckInfoState();
    void DisplayInfo(const PromotGameRecord& game);

    // The view in the reference when it is live; otherwise one made from the template named
    // after the kind, kept across scene loads. Null (logged) when the template is missing.
    template <class T>
    static T* CheckAndCreate(engine::Ref<T>& item, const std::string& templateName);
    // Runs CheckInfoState on a reused view as well as on a new one, so the info is checked at each
    // display. T must therefore have CheckInfoState; PromotMoregames has none, so it fits
    // CheckAndCreate but not this.
    template <class T>
    static T* Display(engine::Ref<T>& item, const std::string& templateName) {
        T* v = CheckAndCreate(item, templateName);
        if (v) v->CheckInfoState();
        return v;
    }
    // Does nothing for null. The caller's reference stays set, so a later CheckAndCreate finds the
    // same object and switches it back on.
    template <class T>
    static void Hide(T* item) {
        if (item) PromotDetailFillItem::SetActive(item->gameObject(), false);
    }
    // Clears the reference along with the object, so the next CheckAndCreate builds a new view
    // from the template.
    template <class T>
    static void Destroy(engine::Ref<T>& item) {
        if (item) engine::Destroy(item->gameObject());
        item = nullptr;
    }

    void Update() override;
    static void Reflect(engine::TypeInfo<PromotItem>& t);

protected:
    static engine::GameObject* CreateFromTemplate(const std::string& templateName);
};

template <class T>
T* PromotItem::CheckAndCreate(engine::Ref<T>& item, const std::string& templateName) {
    if (T* live = item.get()) {
        PromotDetailFillItem::SetActive(live->gameObject(), true);
        return live;
    }
    engine::GameObject* go = CreateFromTemplate(templateName);
    if (!go) return nullptr;
    // The new object is switched on only after its view has been found. A template without one is
    // destroyed here, so no stray object is left behind, and the reference stays null so that the
    // next call tries again.
    item = go->template GetComponentInChildren<T>(true);
    if (!item) {
        PromotDebug::LogError("Template " + templateName + " has no view of its kind");
        engine::Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    return item.get();
}

class PromotBanner : public PromotItem {
public:
    struct PromotBannerSizePreset {
        PromotBannerType type = PromotBannerType::Banner;
        float lengthRation = 0.6f;
        float heightPreset = 100;
        static const PromotBannerSizePreset* GetSizePreset(const std::vector<PromotBannerSizePreset>& list,
                                                           PromotBannerType type);
        // Width follows the canvas and is cut to whole units, while height is fixed: with the
        // defaults, a canvas 1001 wide gives 0.6 * 1001 = 600.6, so the banner is 600 by 100.
        engine::Vector2 GetBannerSize(float canvasWidth) const {
            return {static_cast<float>(static_cast<int>(lengthRation * canvasWidth)), heightPreset};
        }
        static void Reflect(engine::TypeInfo<PromotBannerSizePreset>& t);
    };

    engine::Ref<engine::CanvasScaler> _canvasScaler;
    PromotBannerType nowType = PromotBannerType::SmartBanner;
    PromotBannerPosition nowPosition = PromotBannerPosition::Top;
    std::vector<PromotBannerSizePreset> bannerSizeLandscapePreset;
    std::vector<PromotBannerSizePreset> bannerSizePortraitPreset;

    engine::CanvasScaler* canvasScaler();
    const std::vector<PromotBannerSizePreset>& bannerSizePreset() const;

    static PromotBanner* Load(engine::Ref<PromotBanner>& item, PromotBannerType type, PromotBannerPosition position);
    void SetToTargetLayout(PromotBannerType type, PromotBannerPosition position);
    void FreshLayout();

    bool IsPromotInfoReady() override;
    PromotGameRecord GetPromotInfo(const PromotGameRecord& cullItem) override;
    static void Reflect(engine::TypeInfo<PromotBanner>& t);
};

class PromotInterstital : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    PromotGameRecord GetPromotInfo(const PromotGameRecord& cullItem) override;
    // The class adds no fields, so only the base is named here.
    static void Reflect(engine::TypeInfo<PromotInterstital>& t) { t.template base<PromotItem>(); }
};

class PromotFullScreenInterstital : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    PromotGameRecord GetPromotInfo(const PromotGameRecord& cullItem) override;
    static void Reflect(engine::TypeInfo<PromotFullScreenInterstital>& t) { t.template base<PromotItem>(); }
};

class PromotVideo : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    PromotGameRecord GetPromotInfo(const PromotGameRecord& cullItem) override;
    static void Reflect(engine::TypeInfo<PromotVideo>& t) { t.template base<PromotItem>(); }
};

class PromotItem_UnSpecialItem : public PromotItem {
public:
    std::vector<PromotResourceType> resourceTypes;
    PromotResourceReadyInfoPtr targetGroup;
    bool IsPromotInfoReady() override;
    PromotGameRecord GetPromotInfo(const PromotGameRecord& cullItem) override;
    static void Reflect(engine::TypeInfo<PromotItem_UnSpecialItem>& t);
};

// A declaration is enough for the reference held below and keeps the tabbed window's header out of
// this one; code that uses the view's members must include that header itself.
class PromotMoregames;

// The manager's live views, made from their templates on demand.
class PromotSceneViews : public PromotViews {
public:
    // One typed reference per view, because the PromotItem templates take the component type from
    // the reference passed to them.
    engine::Ref<PromotBanner> currentPromotBannerItem;
    engine::Ref<PromotInterstital> currentPromotInterstital;
    engine::Ref<PromotFullScreenInterstital> currentPromotFullScreenInterstital;
    engine::Ref<PromotMoregames> currentPromotMoregames;

    bool IsLive(PromotViewKind kind) const override;
    bool IsActiveSelf(PromotViewKind kind) const override;
    void Display(PromotViewKind kind) override;
    void CheckAndCreate(PromotViewKind kind) override;
    void Hide(PromotViewKind kind) override;
    void Destroy(PromotViewKind kind) override;
    void LoadBanner(const PromotBannerShowOptions& options) override;
    void RelayoutBanner(const PromotBannerShowOptions& options) override;

    engine::GameObject* Object(PromotViewKind kind) const;
    // Gives the manager these views.
    static std::shared_ptr<PromotSceneViews> Install(PromotSystemManagers& manager);
};

}  // namespace PromotSystem

// The texts are spelled out apart from the enumerators, so renaming an enumerator leaves its text
// as it is.
ENGINE_ENUM_NAMES(PromotSystem::PromotBannerType, {"SmartBanner", PromotSystem::PromotBannerType::SmartBanner},
                  {"Banner", PromotSystem::PromotBannerType::Banner})
ENGINE_ENUM_NAMES(PromotSystem::PromotBannerPosition, {"Top", PromotSystem::PromotBannerPosition::Top},
                  {"Botton", PromotSystem::PromotBannerPosition::Botton})
