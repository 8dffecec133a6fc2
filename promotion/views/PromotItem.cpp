/*
 * Shows promoted games as banners, interstitials, videos and custom items, and lets the manager
 * create, show, hide and destroy such views. PromotItem holds the shared cycle: Update decides
 * when to look, CheckInfoState asks whether a game is ready and which one, and DisplayInfo passes
 * it to the detail items. The derived kinds mainly supply those two answers from the manager, and
 * the banner adds its own layout. PromotSceneViews keeps one current view for each kind, and the
 * installer at the end attaches it to the manager when the template wakes.
 */
#include "promotion/views/PromotItem.h"

#include "engine/core/Registration.h"
#include "engine/device/Folders.h"
#include "promotion/protocol/ServerConnector.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/views/PromotCanvasOrientation.h"
#include "promotion/views/PromotMoregames.h"

namespace PromotSystem {

namespace {
// Used for log text only; anything other than SmartBanner reads as Banner.
const char* TypeName(PromotBannerType t) { return t == PromotBannerType::SmartBanner ? "SmartBanner" : "Banner"; }
const char* PositionName(PromotBannerPosition p) { return p == PromotBannerPosition::Top ? "Top" : "Botton"; }
}  // namespace

// Returns null if the template is missing or cannot be instantiated, so callers must test the
// result. The new object is kept across scene loads and therefore stays until something destroys
// it.
engine::GameObject* PromotItem::CreateFromTemplate(const std::string& templateName) {
    auto* tmpl = engine::Resources::Load<engine::Template>(templateName);
    if (!tmpl) {
        PromotDebug::LogError("No template " + templateName);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl);
    if (!go) return nullptr;
    go->name = templateName;
    engine::DontDestroyOnLoad(go);
    return go;
}

// Combines two clocks. While no game was ready, every 30th frame tries again, about twice a second
// at 60 frames per second. Otherwise the refresh countdown applies: an interval of 10 asks for a
// new game roughly every 10 seconds, and an interval of 0 or less turns refreshing off.
void PromotItem::Update() {
    if (waitToShow && engine::Time::frameCount() % 30 == 0) {
        CheckInfoState();
        return;
    }
    // The countdown uses unscaled time, so it keeps running while the game's time scale is slowed
    // or zero.
    if (updateBanenrTimeLeft <= 0 && updateBanenrTimeInterval > 0) CheckInfoState();
    else if (updateBanenrTimeInterval > 0) updateBanenrTimeLeft -= engine::Time::unscaledDeltaTime();
}

void PromotItem::CheckInfoState() {
    bool ready = IsPromotInfoReady();
    if (ready) {
        auto* d = detailItem.get();
        // Passes the game now on show as cullItem, which has to be read before DisplayInfo
        // replaces it.
        DisplayInfo(GetPromotInfo(d ? d->gameInfo : nullptr));
        waitToShow = false;
    } else {
        waitToShow = true;
        DisplayInfo(nullptr);
    }
    // Restarts the interval whether or not a game was found. After a miss, the 30-frame poll
    // usually tries again sooner.
    updateBanenrTimeLeft = updateBanenrTimeInterval;
    // Comes last, so the root appears only after its content has been filled, and is hidden when
    // nothing is ready.
    PromotDetailFillItem::SetActive(itemRoot.get(), ready);
}

// Gives the same game to the main and the additional items, or clears them all when game is null.
// Each item filled also sends its displayed event, with the send condition switched on.
void PromotItem::DisplayInfo(const PromotGameRecord& game) {
    auto show = [&](PromotDetailFillItem* d) {
        if (!d) return;
        if (!game) return d->ClearInfo();
        d->FillInfo(game);
        d->SendDisplayedPromotEvent(true);
    };
    show(detailItem.get());
    for (auto& d : additionDetailItems) show(d.get());
}

// updateBanenrTimeLeft is not registered, as CheckInfoState resets it from the interval.
void PromotItem::Reflect(engine::TypeInfo<PromotItem>& t) {
    t.field("waitToShow", &PromotItem::waitToShow)
        .field("itemRoot", &PromotItem::itemRoot)
        .field("updateBanenrTimeInterval", &PromotItem::updateBanenrTimeInterval)
        .field("detailItem", &PromotItem::detailItem)
        .field("additionDetailItems", &PromotItem::additionDetailItems)
        .method("CheckInfoState", &PromotItem::CheckInfoState);
}

// ---- banner ----

const PromotBanner::PromotBannerSizePreset* PromotBanner::PromotBannerSizePreset::GetSizePreset(
    const std::vector<PromotBannerSizePreset>& list, PromotBannerType type) {
    // The first match wins if a type is listed twice. The result points into the list, so it must
    // not be kept once the list changes.
    for (auto& p : list)
        if (p.type == type) return &p;
    return nullptr;
}

void PromotBanner::PromotBannerSizePreset::Reflect(engine::TypeInfo<PromotBannerSizePreset>& t) {
    t.field("type", &PromotBannerSizePreset::type)
        .field("lengthRation", &PromotBannerSizePreset::lengthRation)
        .field("heightPreset", &PromotBannerSizePreset::heightPreset);
}

engine::CanvasScaler* PromotBanner::canvasScaler() {
    // A scaler that was found is kept; while there is none, each call searches the parents again.
    if (!_canvasScaler) _canvasScaler = gameObject()->GetComponentInParent<engine::CanvasScaler>(true);
    return _canvasScaler.get();
}

// The orientation is read at the time of the call, so after a rotation the banner takes the other
// preset list only when FreshLayout runs again.
const std::vector<PromotBanner::PromotBannerSizePreset>& PromotBanner::bannerSizePreset() const {
    return PromotCanvasOrientation::screenOrientation() == engine::ScreenOrientation::LandscapeLeft
               ? bannerSizeLandscapePreset
               : bannerSizePortraitPreset;
}

// Creates or shows the banner first, because the layout needs a live object; returns null if there
// is none.
PromotBanner* PromotBanner::Load(engine::Ref<PromotBanner>& item, PromotBannerType type,
                                 PromotBannerPosition position) {
    PromotBanner* b = Display(item, "PromotBanner");
    if (b) b->SetToTargetLayout(type, position);
    return b;
}

// Stores both choices so that FreshLayout can be run again without arguments, for example by its
// registered name.
void PromotBanner::SetToTargetLayout(PromotBannerType type, PromotBannerPosition position) {
    nowType = type;
    nowPosition = position;
    FreshLayout();
}

// Sizes the detail item from the preset and places it against the top or bottom edge. The width is
// a share of the scaler's reference width, the height is taken as given: a ratio of 0.5 on a
// reference of 1080 gives 540. With no preset for the type, or no detail item, the previous layout
// stays.
void PromotBanner::FreshLayout() {
    const PromotBannerSizePreset* preset = PromotBannerSizePreset::GetSizePreset(bannerSizePreset(), nowType);
    PromotDebug::Log(std::string("Type ") + TypeName(nowType) + ", Position " + PositionName(nowPosition));
    if (!preset) {
        PromotDebug::Log(std::string("Not Such Type Banner:") + TypeName(nowType));
        return;
    }
    auto* scaler = canvasScaler();
    // The reference width is cut to a whole number, so 1080.7 counts as 1080. Without a scaler it
    // is 0, and so is the banner's width.
    float reference = scaler ? static_cast<float>(static_cast<int>(scaler->referenceResolution.x)) : 0;
    float width = preset->lengthRation * reference;
    float height = preset->heightPreset;
    auto* d = detailItem.get();
    engine::RectTransform* rt = d ? d->rectTransform() : nullptr;
    if (!rt) return;
    // With a central pivot, the position set below is that of the banner's centre.
    rt->SetPivot({0.5f, 0.5f});
    PromotDebug::Log(gameObject()->name + " -> banner size :(" + std::to_string(width) + ", " +
                     std::to_string(height) + ")");
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    bool top = nowPosition == PromotBannerPosition::Top;
    // Both anchors share this one point, the middle of the chosen edge, so the banner does not
    // stretch with its parent.
    engine::Vector2 anchor{0.5f, top ? 1.0f : 0.0f};
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    // Moves the centre inwards by half the height so the banner's outer edge meets the parent's. A
    // height of 100 gives -50 at the top and 50 at the bottom.
    rt->SetAnchoredPosition({0, top ? -height / 2 : height / 2});
}

// Without a manager the answer is false, so CheckInfoState hides the root and keeps waiting. The
// other kinds below follow the same pattern with their own manager calls.
bool PromotBanner::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotBannerReady();
}
PromotGameRecord PromotBanner::GetPromotInfo(const PromotGameRecord& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotBannerInfo(true, cullItem) : nullptr;
}

void PromotBanner::Reflect(engine::TypeInfo<PromotBanner>& t) {
    t.base<PromotItem>()
        .field("nowType", &PromotBanner::nowType)
        .field("nowPosition", &PromotBanner::nowPosition)
        .field("bannerSizeLandscapePreset", &PromotBanner::bannerSizeLandscapePreset)
        .field("bannerSizePortraitPreset", &PromotBanner::bannerSizePortraitPreset)
        .method("FreshLayout", &PromotBanner::FreshLayout);
}

// ---- the other kinds ----

bool PromotInterstital::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotInterstitialReady();
}
PromotGameRecord PromotInterstital::GetPromotInfo(const PromotGameRecord& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotInterstitialInfo(true, cullItem) : nullptr;
}
bool PromotFullScreenInterstital::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotFullScreenInterstitialReady();
}
PromotGameRecord PromotFullScreenInterstital::GetPromotInfo(const PromotGameRecord& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotFullScreenInterstitialInfo(true, cullItem) : nullptr;
}
bool PromotVideo::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotVideoReady();
}
PromotGameRecord PromotVideo::GetPromotInfo(const PromotGameRecord& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotVideoInfo(true, cullItem) : nullptr;
}
// Has no fixed kind and asks by group and resource types instead. GetPromotInfo must use the same
// two criteria, or a ready answer could refer to a different choice of games.
bool PromotItem_UnSpecialItem::IsPromotInfoReady() {
    auto* m = PromotSystemManagers::Instance();
    return m && m->IsPromotResourceReady(targetGroup, resourceTypes);
}
PromotGameRecord PromotItem_UnSpecialItem::GetPromotInfo(const PromotGameRecord& cullItem) {
    auto* m = PromotSystemManagers::Instance();
    return m ? m->GetPromotResourceInfo(targetGroup, true, resourceTypes, cullItem) : nullptr;
}
void PromotItem_UnSpecialItem::Reflect(engine::TypeInfo<PromotItem_UnSpecialItem>& t) {
    // Adds only resourceTypes to the base registration; targetGroup is not registered here.
    t.base<PromotItem>().field("resourceTypes", &PromotItem_UnSpecialItem::resourceTypes);
}

// ---- the manager's views ----

engine::GameObject* PromotSceneViews::Object(PromotViewKind kind) const {
    engine::Component* c = nullptr;
    switch (kind) {
        case PromotViewKind::Banner: c = currentPromotBannerItem.get(); break;
        case PromotViewKind::Interstitial: c = currentPromotInterstital.get(); break;
        case PromotViewKind::FullScreenInterstitial: c = currentPromotFullScreenInterstital.get(); break;
        case PromotViewKind::MoreGames: c = currentPromotMoregames.get(); break;
    }
    return c ? c->gameObject() : nullptr;
}

// A hidden view still counts as live; IsActiveSelf tells whether it is switched on.
bool PromotSceneViews::IsLive(PromotViewKind kind) const { return Object(kind) != nullptr; }
bool PromotSceneViews::IsActiveSelf(PromotViewKind kind) const {
    auto* go = Object(kind);
    return go && go->activeSelf();
}

void PromotSceneViews::Display(PromotViewKind kind) {
    switch (kind) {
        case PromotViewKind::Banner: PromotItem::Display(currentPromotBannerItem, "PromotBanner"); break;
        case PromotViewKind::Interstitial: PromotItem::Display(currentPromotInterstital, "PromotInterstital"); break;
        case PromotViewKind::FullScreenInterstitial:
            PromotItem::Display(currentPromotFullScreenInterstital, "PromotFullScreenInterstital");
            break;
        // For this kind, displaying does no more than CheckAndCreate does.
        case PromotViewKind::MoreGames: CheckAndCreate(kind); break;
    }
}

// Template names must agree with those in Display and in PromotBanner::Load, since whichever runs
// first decides which template the view is made from.
void PromotSceneViews::CheckAndCreate(PromotViewKind kind) {
    switch (kind) {
        case PromotViewKind::Banner: PromotItem::CheckAndCreate(currentPromotBannerItem, "PromotBanner"); break;
        case PromotViewKind::Interstitial:
            PromotItem::CheckAndCreate(currentPromotInterstital, "PromotInterstital");
            break;
        case PromotViewKind::FullScreenInterstitial:
            PromotItem::CheckAndCreate(currentPromotFullScreenInterstital, "PromotFullScreenInterstital");
            break;
        case PromotViewKind::MoreGames: PromotItem::CheckAndCreate(currentPromotMoregames, "PromotMoregames"); break;
    }
}

// Keeps the object and its reference, so the view stays live; does nothing if there is none.
void PromotSceneViews::Hide(PromotViewKind kind) { PromotDetailFillItem::SetActive(Object(kind), false); }

void PromotSceneViews::Destroy(PromotViewKind kind) {
    // The object is looked up before the switch clears the reference that Object reads. Clearing
    // it makes IsLive answer false straight away.
    if (auto* go = Object(kind)) engine::Destroy(go);
    switch (kind) {
        case PromotViewKind::Banner: currentPromotBannerItem = nullptr; break;
        case PromotViewKind::Interstitial: currentPromotInterstital = nullptr; break;
        case PromotViewKind::FullScreenInterstitial: currentPromotFullScreenInterstital = nullptr; break;
        case PromotViewKind::MoreGames: currentPromotMoregames = nullptr; break;
    }
}

// Goes through Display, so it can create the banner, unlike RelayoutBanner, which only adjusts one
// that already exists.
void PromotSceneViews::LoadBanner(const PromotBannerShowOptions& options) {
    PromotBanner::Load(currentPromotBannerItem, options.Size, options.Position);
}

void PromotSceneViews::RelayoutBanner(const PromotBannerShowOptions& options) {
    if (auto* b = currentPromotBannerItem.get()) b->SetToTargetLayout(options.Size, options.Position);
}

// Replaces whatever views the manager held and returns the same object, so the caller and the
// manager work on one set of references.
std::shared_ptr<PromotSceneViews> PromotSceneViews::Install(PromotSystemManagers& manager) {
    auto v = std::make_shared<PromotSceneViews>();
    manager.views = v;
    return v;
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotItem, "PromotSystem.PromotItem")
ENGINE_COMPONENT_AS(PromotSystem::PromotBanner, "PromotSystem.PromotBanner")
ENGINE_COMPONENT_AS(PromotSystem::PromotInterstital, "PromotSystem.PromotInterstital")
ENGINE_COMPONENT_AS(PromotSystem::PromotFullScreenInterstital, "PromotSystem.PromotFullScreenInterstital")
ENGINE_COMPONENT_AS(PromotSystem::PromotVideo, "PromotSystem.PromotVideo")
ENGINE_COMPONENT_AS(PromotSystem::PromotItem_UnSpecialItem, "PromotSystem.PromotItem_UnSpecialItem")

namespace PromotSystem {

// Placed beside the manager in its template: gives it the views made from the templates.
class PromotSceneViewsInstaller : public engine::Behaviour {
public:
    // The manager has to be on the same game object; without it no views are installed, but the
    // server set-up below still runs.
    void Awake() override {
        if (auto* m = gameObject()->GetComponent<PromotSystemManagers>()) PromotSceneViews::Install(*m);
        // The server comes from the game's settings unless someone set it up already.
        if (ServerConnector::address().empty())
            ServerConnector::ConfigureFromFiles(engine::Folders::Data() / "settings.json", engine::Folders::Save());
    }
};

}  // namespace PromotSystem

// The class is defined in this source file and not in a header, so its registration has to follow
// it here.
ENGINE_COMPONENT_AS(PromotSystem::PromotSceneViewsInstaller, "PromotSystem.PromotSceneViewsInstaller")
