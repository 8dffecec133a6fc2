/*
 * Declares a view for one game, with slot types that tie a widget or a listener to a resource
 * loader. FillInfo binds the slots, and Update polls them afterwards, so a resource that arrives
 * late appears without any callback from its loader. A click only travels through onClickEvent;
 * reporting it and opening the market page are separate calls. The static helpers skip null
 * objects, so a template may leave references unassigned.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "promotion/cache/PromotResourceInfoLoader.h"
#include "promotion/protocol/PromotPlatformType.h"
#include "promotion/protocol/PromotResponseBodyGameInfo.h"

namespace PromotSystem {

// Declared ahead because the event alias needs the name before the class is defined.
class PromotDetailFillItem;
using PromotClickEvent = engine::Event<PromotDetailFillItem*>;

// Fills one promoted game into a view: texts, stars, download buttons, platform badges,
// pictures and video, and reports the game's impressions and clicks.
class PromotDetailFillItem : public engine::Behaviour {
public:
    // Objects to show when the running platform equals platformType; SetPlatformType hides those
    // of the other entries.
    struct PromotPlatformTypeFlags {
        PromotPlatformType platformType = PromotPlatformType::Unknown;
        std::vector<engine::Ref<engine::GameObject>> platformFlags;
        static void Reflect(engine::TypeInfo<PromotPlatformTypeFlags>& t);
    };
    // A picture or video slot bound to one resource of the game on show.
    struct DetailResourceInfo {
        PromotResourceType resourceType = PromotResourceType::Icon;
        // An empty loader before the first fill, so the first check clears the placeholder.
        PromotResourceInfoLoader::Ptr infoLoader = EmptyLoader();
        // Not virtual: ImageInfo and VideoInfo hide it with their own versions. Call it on the
        // concrete type, as CheckInfos does, since a call through the base would skip the sprite
        // or the video event.
        bool CheckInfo();
        static PromotResourceInfoLoader::Ptr EmptyLoader();
    };
    struct ImageInfo : DetailResourceInfo {
        engine::Ref<engine::Image> image;
        bool CheckInfo();
        static void Reflect(engine::TypeInfo<ImageInfo>& t);
    };
    struct VideoInfo : DetailResourceInfo {
        using VideoStateChangeEvent = engine::Event<std::string>;
        // The path last announced to listeners, compared with nowVideo to detect a change.
        std::string preVideo;
        // The path found by the latest check, empty while the video is not loaded.
        std::string nowVideo;
        VideoStateChangeEvent stateChangeEvent;
        // False until the first check, which then raises the event even for an empty path.
        bool hasInited = false;
        bool CheckInfo();
        static void Reflect(engine::TypeInfo<VideoInfo>& t);
    };

    PromotClickEvent onClickEvent;
    std::vector<PromotPlatformTypeFlags> platformFlags;
    // Each successful fill picks one of these at random and hides the others.
    std::vector<engine::Ref<engine::GameObject>> randomShowItems;
    std::vector<ImageInfo> imageInfos;
    std::vector<VideoInfo> videoInfos;
    // Shows the rating as a fill amount, while rating_ValueText shows it as text.
    engine::Ref<engine::Image> rating_value;
    engine::Ref<engine::Text> gameName;
    engine::Ref<engine::Text> rating_ValueText;
    engine::Ref<engine::Text> rating_Count;
    engine::Ref<engine::Text> install;
    engine::Ref<engine::Text> price;
    std::vector<engine::Ref<engine::GameObject>> payforDownLoadButtons;
    std::vector<engine::Ref<engine::GameObject>> fresFlags;
    std::vector<engine::Ref<engine::GameObject>> freeDownLoadButtons;
    // Ids of the resources bound by the last successful fill, sent along with click and impression
    // reports.
    std::vector<std::string> resource_ids;
    // The game filled in: an empty record before the first fill, null after a clear.
    PromotGameRecord gameInfo = std::make_shared<PromotResponseBodyGameInfoAndResource>();

    engine::RectTransform* rectTransform() const;

    void FillInfo(const PromotGameRecord& info);
    // Repeats the whole fill for the same record, so the random button and item are drawn afresh
    // and may change.
    void ReFillInfo() { FillInfo(gameInfo); }
    void ClearInfo();
    void CheckInfos();
    void UpdateResourceIds();
    // Passes this view to the listeners, so one handler can serve several views and still tell
    // which was clicked.
    void InvokeClickEvent() { onClickEvent.Invoke(this); }
    void SendClickPromotEvent();
    void SendDisplayedPromotEvent() { SendDisplayedPromotEvent(false); }
    void SendDisplayedPromotEvent(bool checkSendCondition);
    void OpenPromotItem();
    void SetDownLoadButtons(bool isFree);
    void SetRandomShowItems();
    static engine::GameObject* GetRandomButton(const std::vector<engine::Ref<engine::GameObject>>& buttons);
    static void SetPlatformType(const std::vector<PromotPlatformTypeFlags>& flags, PromotPlatformType targetType);
    // This overload and the image one below ignore a missing widget, which lets FillInfo write
    // every field without testing each reference.
    static void FillInfo(engine::Text* text, const std::string& value) {
        if (text) text->SetText(value);
    }
    static void FillInfo(engine::Image* image, float fillAmount) {
        if (image) image->SetFillAmount(fillAmount);
    }

    // Shared show and hide helpers of the promotion views: they change only what differs.
    static void SetActive(engine::GameObject* object, bool flag) {
        if (object && object->activeSelf() != flag) object->SetActive(flag);
    }
    static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& list, bool flag) {
        for (auto& o : list) SetActive(o.get(), flag);
    }
    // Switches the component's whole game object, whereas SetEnable touches only the behaviour
    // itself.
    static void SetActive(engine::Component* component, bool flag) {
        if (component) SetActive(component->gameObject(), flag);
    }
    static void SetEnable(engine::Behaviour* behaviour, bool flag) {
        if (behaviour && behaviour->enabled() != flag) behaviour->SetEnabled(flag);
    }
    // A template because a list of references to a derived type does not convert to a list of
    // Behaviour references; each element's pointer does.
    template <class T>
    static void SetEnable(const std::vector<engine::Ref<T>>& list, bool flag) {
        for (auto& b : list) SetEnable(b.get(), flag);
    }

    // Polling is cheap once loading has settled, as slots touch their image or raise their event
    // only on a change.
    void Update() override { CheckInfos(); }
    static void Reflect(engine::TypeInfo<PromotDetailFillItem>& t);
};

}  // namespace PromotSystem

ENGINE_ENUM_NAMES(PromotSystem::PromotResourceType, {"Icon", PromotSystem::PromotResourceType::Icon},
                  {"InterstitialHouseAd", PromotSystem::PromotResourceType::InterstitialHouseAd},
                  {"RectangleHouseAd", PromotSystem::PromotResourceType::RectangleHouseAd},
                  {"FullScreenHouseAd", PromotSystem::PromotResourceType::FullScreenHouseAd},
                  {"ShortVideo", PromotSystem::PromotResourceType::ShortVideo})
ENGINE_ENUM_NAMES(PromotSystem::PromotPlatformType, {"Unknown", PromotSystem::PromotPlatformType::Unknown},
                  {"Android", PromotSystem::PromotPlatformType::Android},
                  {"IOS", PromotSystem::PromotPlatformType::IOS},
                  {"Android_TapTap", PromotSystem::PromotPlatformType::Android_TapTap})
