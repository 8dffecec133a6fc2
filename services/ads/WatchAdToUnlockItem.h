#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class LevelDataRecord;
class RewardWatchAdButton;

// The scene's buy-or-watch dialog: its buy button sends buyFunction to the caller's object, its
// watch button plays a rewarded video and then sends watchadFunction.
class WatchAdToUnlockItem : public SDKComponent {
public:
    static inline engine::Ref<WatchAdToUnlockItem> sington;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::Text> itembuyText;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::GameObject> messTarget;
    std::string buyFunction;
    std::string watchadFunction;
    engine::Ref<engine::Image> buttonimage;
    engine::Ref<engine::Sprite> noad;
    engine::Ref<engine::Sprite> havead;

    static void AddInfo(engine::GameObject* target, const std::string& info, const std::string& itemtext,
                        const std::string& buyFunction, const std::string& watchadFunction);
    static void CloseInfo();
    void OnBuy();
    void OnWatchAd();
    void Close();
    void OnRewardAdCompleted() override;

    void Update() override;

    static void Reflect(engine::TypeInfo<WatchAdToUnlockItem>& t);

private:
    static WatchAdToUnlockItem* Find();
};

// Offers the next level for a rewarded video; hidden (scaled to zero) when there is no next
// level or it is open already.
class WatchADsToSkipLevel : public engine::Behaviour {
public:
    engine::Ref<RewardWatchAdButton> watchADToSkipLevel;
    std::shared_ptr<LevelDataRecord> nextLevelData;

    void FreshState();
    void OnClickWatchVideo(RewardWatchAdButton* target);
    void SuccessSkipLevel();

    void Start() override;

    static void Reflect(engine::TypeInfo<WatchADsToSkipLevel>& t);
};
