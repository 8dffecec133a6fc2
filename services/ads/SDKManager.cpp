#include "services/ads/SDKManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"
#include "services/ads/SDKComponent.h"

using namespace engine;

SDKManager* SDKManager::Instance() {
    if (instance) return instance.get();
    if (auto* found = FindObjectOfType<SDKManager>()) {
        instance = found;
        return found;
    }
    GameObject* go = GameObject::Create("SDKManager");
    auto* made = go->AddComponent<SDKManager>();
    instance = made;
    return made;
}

void SDKManager::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void SDKManager::WatchRewardAd(SDKComponent* target) {
    if (!IsRewardAdReady()) {
        Log::Info("SDKManager: no rewarded video ready");
        return;
    }
    ++rewardedShown;
    Ref<SDKComponent> who(target);
    Tween::DelayedCall(0, [who] {
        if (who) who->OnRewardAdCompleted();
    }, true);
}

void SDKManager::ShowInterstitialAdByCheckAllAdTypes(bool, const std::string&, bool) { ++interstitialRequests; }

void SDKManager::Reflect(TypeInfo<SDKManager>& t) {
    t.field("interstitialRequests", &SDKManager::interstitialRequests)
        .field("rewardedShown", &SDKManager::rewardedShown);
}

ENGINE_COMPONENT(SDKManager)
