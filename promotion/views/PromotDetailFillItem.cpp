/*
 * Puts a game record into a view's widgets and keeps the picture and video slots in step with
 * loaders that may finish later. FillInfo does the work of a new game: it binds a loader to each
 * slot, writes the texts and picks the buttons to show. CheckInfos then runs again from Update, so
 * a slot changes once its loader does. The click and impression reports read gameInfo and
 * resource_ids, which FillInfo sets, so a fill has to come before a report.
 */
#include "promotion/views/PromotDetailFillItem.h"

#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/platform/PromotPlatForm.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

// Wraps a blank record instead of returning null, so that ImageInfo::CheckInfo gets past its null
// test and on to the sprite comparison.
PromotResourceInfoLoader::Ptr PromotDetailFillItem::DetailResourceInfo::EmptyLoader() {
    return std::make_shared<PromotResourceInfoLoader>(std::make_shared<PromotResponseBodyResourceInfo>());
}

// True only in the Success state. A missing loader, a load still under way and a failed one all
// count as not ready.
bool PromotDetailFillItem::DetailResourceInfo::CheckInfo() {
    if (!infoLoader) return false;
    if (infoLoader->state == PromotResourceInfoLoaderState::Failed) {
        // Asks for another attempt on every check that finds the loader Failed. Since Update
        // drives the checks, the manager can receive this call each frame until the state changes.
        if (auto* m = PromotSystemManagers::Recorded()) m->StartReLoadFailResourceDatas(infoLoader);
        return false;
    }
    return infoLoader->state == PromotResourceInfoLoaderState::Success;
}

// Reports whether a sprite is on show, not whether the load succeeded. With no image or no loader
// it returns early and leaves the widget untouched; a failed load goes to the base check, which
// requests the retry.
bool PromotDetailFillItem::ImageInfo::CheckInfo() {
    auto* img = image.get();
    if (!img || !infoLoader) return false;
    if (infoLoader->state == PromotResourceInfoLoaderState::Failed) return DetailResourceInfo::CheckInfo();
    engine::Sprite* s = infoLoader->GetSprite();
    // Runs every frame, so the sprite is assigned only when it differs.
    if (img->sprite() != s) img->SetSprite(s);
    return img->sprite() != nullptr;
}

// Turns the load state into a path, empty while not ready, and tells listeners only when that path
// changes. When a load finishes, nowVideo goes from "" to the file path and the event fires once;
// on later frames both paths match and nothing is raised. hasInited forces the very first event,
// when both may be empty.
bool PromotDetailFillItem::VideoInfo::CheckInfo() {
    bool ok = DetailResourceInfo::CheckInfo();
    nowVideo = ok ? infoLoader->GetFilePath() : "";
    if (nowVideo != preVideo || !hasInited) {
        // Recorded before the event is raised, so a listener that throws is not called again with
        // the same path on the next frame.
        preVideo = nowVideo;
        hasInited = true;
        try {
            stateChangeEvent.Invoke(nowVideo);
        } catch (const std::exception& e) {
            PromotDebug::LogError("Invoke VideoStateChageEvent :" + preVideo + " -> exception :" + e.what());
        }
    }
    return ok;
}

engine::RectTransform* PromotDetailFillItem::rectTransform() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

void PromotDetailFillItem::FillInfo(const PromotGameRecord& info) {
    // ReFillInfo passes gameInfo itself, so info may refer to this very member; assigning it to
    // itself changes nothing.
    gameInfo = info;
    // A record is refused only if both id and name are empty; either one is enough to show the
    // game.
    if (!info || (info->game_id.empty() && info->name.empty())) {
        PromotDebug::LogError("Null Game Info");
        return;
    }
    auto* m = PromotSystemManagers::Instance();
    auto bind = [&](DetailResourceInfo& slot) {
        auto res = info->GetResource(slot.resourceType, false);
        // Without a manager or a matching resource the slot gets null, so it never keeps the
        // previous game's loader.
        slot.infoLoader = m && res ? m->GetResourceLoader(true, res) : nullptr;
    };
    for (auto& s : imageInfos) bind(s);
    for (auto& s : videoInfos) bind(s);
    // Has to follow the binding, because the ids are read from the loaders just assigned.
    UpdateResourceIds();
    CheckInfos();
    // Scales a rating out of 5 to a fill fraction: 4.5 gives 0.9.
    FillInfo(rating_value.get(), static_cast<float>(info->rating_value) / 5.0f);
    FillInfo(rating_ValueText.get(), info->GetRatingValueShowString());
    FillInfo(gameName.get(), info->name);
    FillInfo(rating_Count.get(), info->GetRatingCountShowString());
    FillInfo(install.get(), info->GetInstallCountShowString());
    FillInfo(price.get(), info->price);
    // An empty price text is what marks a game as free.
    SetDownLoadButtons(info->price.empty());
    SetPlatformType(platformFlags, m ? m->platform() : PromotPlatformType::Unknown);
    SetRandomShowItems();
}

// With gameInfo null, the click, impression and market page methods do nothing, so the ids left in
// resource_ids are not reported. The closing check lets video slots fall back to an empty path and
// tell their listeners. Texts keep their last content.
void PromotDetailFillItem::ClearInfo() {
    gameInfo = nullptr;
    for (auto& s : imageInfos) s.infoLoader = nullptr;
    for (auto& s : videoInfos) s.infoLoader = nullptr;
    CheckInfos();
}

void PromotDetailFillItem::CheckInfos() {
    for (auto& s : imageInfos) s.CheckInfo();
    for (auto& s : videoInfos) s.CheckInfo();
}

// Lists pictures first, then videos. Slots without a loader or record are skipped, so positions
// here need not match slot positions.
void PromotDetailFillItem::UpdateResourceIds() {
    resource_ids.clear();
    for (auto& s : imageInfos)
        if (s.infoLoader && s.infoLoader->resourceInfo) resource_ids.push_back(s.infoLoader->resourceInfo->resource_id);
    for (auto& s : videoInfos)
        if (s.infoLoader && s.infoLoader->resourceInfo) resource_ids.push_back(s.infoLoader->resourceInfo->resource_id);
}

void PromotDetailFillItem::SendClickPromotEvent() {
    // Hands over a copy of the ids, so a later fill that clears resource_ids cannot alter an event
    // already passed on.
    if (auto* m = PromotSystemManagers::Instance(); m && gameInfo)
        m->AddClickEvent(*gameInfo, std::make_shared<std::vector<std::string>>(resource_ids));
}

void PromotDetailFillItem::SendDisplayedPromotEvent(bool checkSendCondition) {
    if (auto* m = PromotSystemManagers::Instance(); m && gameInfo)
        m->AddDisplayedEvent(*gameInfo, std::make_shared<std::vector<std::string>>(resource_ids), checkSendCondition);
}

void PromotDetailFillItem::OpenPromotItem() {
    if (gameInfo) PromotPlatForm::OpenMarketPage(gameInfo->url);
}

engine::GameObject* PromotDetailFillItem::GetRandomButton(const std::vector<engine::Ref<engine::GameObject>>& buttons) {
    if (buttons.empty()) return nullptr;
    int n = static_cast<int>(buttons.size());
    // The modulo keeps the index between 0 and n - 1. With three buttons the draw spans 0 to 300,
    // and a draw of 200 picks index 2.
    return buttons[static_cast<size_t>(engine::Random::Range(0, 100 * n) % n)].get();
}

// Hides both lists before showing one button, so the choice made by an earlier fill does not stay
// visible. An empty list yields null, which SetActive ignores.
void PromotDetailFillItem::SetDownLoadButtons(bool isFree) {
    SetActive(payforDownLoadButtons, false);
    SetActive(freeDownLoadButtons, false);
    SetActive(GetRandomButton(isFree ? freeDownLoadButtons : payforDownLoadButtons), true);
}

void PromotDetailFillItem::SetRandomShowItems() {
    if (randomShowItems.empty()) return;
    engine::GameObject* chosen = GetRandomButton(randomShowItems);
    // Settles each object in one pass, so the chosen one is not switched off and on again if it
    // was already showing.
    for (auto& o : randomShowItems) SetActive(o.get(), o.get() == chosen);
}

void PromotDetailFillItem::SetPlatformType(const std::vector<PromotPlatformTypeFlags>& flags,
                                           PromotPlatformType targetType) {
    // Entries are applied in order, so an object listed under two platforms ends up as the later
    // entry leaves it.
    for (auto& f : flags) SetActive(f.platformFlags, f.platformType == targetType);
}

void PromotDetailFillItem::PromotPlatformTypeFlags::Reflect(engine::TypeInfo<PromotPlatformTypeFlags>& t) {
    t.field("platformType", &PromotPlatformTypeFlags::platformType)
        .field("platformFlags", &PromotPlatformTypeFlags::platformFlags);
}
void PromotDetailFillItem::ImageInfo::Reflect(engine::TypeInfo<ImageInfo>& t) {
    // resourceType is inherited, so its address has the base struct's member pointer type; the
    // cast turns it into a member of ImageInfo. VideoInfo needs the same.
    t.field("resourceType", static_cast<PromotResourceType ImageInfo::*>(&ImageInfo::resourceType)).field("image", &ImageInfo::image);
}
void PromotDetailFillItem::VideoInfo::Reflect(engine::TypeInfo<VideoInfo>& t) {
    t.field("resourceType", static_cast<PromotResourceType VideoInfo::*>(&VideoInfo::resourceType)).field("stateChangeEvent", &VideoInfo::stateChangeEvent);
}

// Registers what can be set or called by name. gameInfo and resource_ids are absent because
// FillInfo supplies them at run time.
void PromotDetailFillItem::Reflect(engine::TypeInfo<PromotDetailFillItem>& t) {
    t.field("onClickEvent", &PromotDetailFillItem::onClickEvent)
        .field("platformFlags", &PromotDetailFillItem::platformFlags)
        .field("randomShowItems", &PromotDetailFillItem::randomShowItems)
        .field("imageInfos", &PromotDetailFillItem::imageInfos)
        .field("videoInfos", &PromotDetailFillItem::videoInfos)
        .field("rating_value", &PromotDetailFillItem::rating_value)
        .field("gameName", &PromotDetailFillItem::gameName)
        .field("rating_ValueText", &PromotDetailFillItem::rating_ValueText)
        .field("rating_Count", &PromotDetailFillItem::rating_Count)
        .field("install", &PromotDetailFillItem::install)
        .field("price", &PromotDetailFillItem::price)
        .field("payforDownLoadButtons", &PromotDetailFillItem::payforDownLoadButtons)
        .field("fresFlags", &PromotDetailFillItem::fresFlags)
        .field("freeDownLoadButtons", &PromotDetailFillItem::freeDownLoadButtons)
        .method("InvokeClickEvent", &PromotDetailFillItem::InvokeClickEvent)
        .method("SendClickPromotEvent", &PromotDetailFillItem::SendClickPromotEvent)
        .method("OpenPromotItem", &PromotDetailFillItem::OpenPromotItem)
        .method("ReFillInfo", &PromotDetailFillItem::ReFillInfo);
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotDetailFillItem, "PromotSystem.PromotDetailFillItem")
