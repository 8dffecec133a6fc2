/*
 * Connects a panel of toggles and buttons to the advertising hub and the ad-network manager.
 * Start() copies the current settings into the toggles and registers a listener that writes the
 * manager's log lines to the console; OnDisable() takes it out again. The button handlers pass
 * straight through to the hub or the manager and do nothing when it is absent.
 */
#include "services/testing/AdsTestDemo.h"

#include <algorithm>

#include "engine/canvas/Toggle.h"
#include "engine/core/Registration.h"
#include "engine/services/AdNetworkService.h"
#include "services/ads/AdNetworkManagers.h"
#include "services/ads/SDKManager.h"
#include "ui/scroll/ScrollableText.h"

void AdsTestDemo::Start() {
    // A manager assigned in the scene wins; the shared instance only fills an empty reference.
    if (!manager) manager = AdNetworkManagers::Instance();
    AdNetworkManagers* m = manager.get();
    SDKManager* hub = SDKManager::Instance();
    // Set without notifying, so that showing the current state doesn't run the toggle handlers and
    // write the settings back.
    if (m && adNetworkDebugLog) adNetworkDebugLog->SetIsOnWithoutNotify(m->showDebugLog);
    if (m && autoRefetch) autoRefetch->SetIsOnWithoutNotify(m->autoRefetchWhileFetchFail);
    if (hub && showHouseadWhileNoAds) showHouseadWhileNoAds->SetIsOnWithoutNotify(hub->showHouseAdWhileNoInterstitialAds);
    // Added once per scene start: a panel switched off and on again stays silent.
    if (m) m->additionLogInfo.push_back(ConsoleListener{engine::Ref<AdsTestDemo>(this)});
}

void AdsTestDemo::OnDisable() { RemoveListener(); }

// The list holds plain std::function objects, which can't be compared, so each one is asked for
// its stored type. target() gives null for other callables, which therefore stay; this panel's
// listener goes, and so does one whose panel no longer exists.
void AdsTestDemo::RemoveListener() {
    AdNetworkManagers* m = manager.get();
    if (!m) return;
    auto& list = m->additionLogInfo;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::function<void(const std::string&)>& f) {
                                  auto* l = f.target<ConsoleListener>();
                                  return l && (l->demo.get() == this || !l->demo);
                              }),
               list.end());
}

void AdsTestDemo::ToggleAutoFetch(bool flag) {
    if (manager) manager->autoRefetchWhileFetchFail = flag;
}

// Changes the hub's own setting, so the choice outlasts this panel.
void AdsTestDemo::ToggleShowHouseAdsWhileNoInterstitialAd(bool flag) {
    if (auto* hub = SDKManager::Instance()) hub->showHouseAdWhileNoInterstitialAds = flag;
}

// Returns early when nothing changes, so the adapters are switched only on a real change and stay
// in step with showDebugLog.
void AdsTestDemo::ToggleAdNetworkDebug(bool flag) {
    if (!manager || manager->showDebugLog == flag) return;
    manager->showDebugLog = flag;
    engine::AdNetworkService::SetAdaptersDebug(flag);
}

void AdsTestDemo::ValidateIntegration() {
    if (manager) manager->validateIntegration();
}
void AdsTestDemo::FetchAds() {
    if (manager) manager->FetchAds();
}
void AdsTestDemo::ShowBannerAd() {
    if (auto* hub = SDKManager::Instance()) hub->ShowBannerAd(nullptr);
}
// Takes the same path as ShowBannerAd(), with no LoadBannerAd() call before it.
void AdsTestDemo::DisplayBanenrWithoutLoad() { ShowBannerAd(); }
void AdsTestDemo::LoadBannerAd(bool hide) {
    if (auto* hub = SDKManager::Instance()) hub->LoadBannerAd(nullptr, hide);
}
void AdsTestDemo::HideBannerAd() {
    if (auto* hub = SDKManager::Instance()) hub->HideBannerAd();
}
void AdsTestDemo::DestoryBanner() {
    if (auto* hub = SDKManager::Instance()) hub->DestroyBannerAd();
}
// This and the next method differ only in the type they ask for, which lets either kind be tried
// on its own.
void AdsTestDemo::ShowInterstitialAd() {
    if (auto* hub = SDKManager::Instance()) hub->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialAd);
}
void AdsTestDemo::ShowInterstitialHouseAd() {
    if (auto* hub = SDKManager::Instance())
        hub->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialHouseAd);
}
// The panel passes itself as the component for the reward; its OnRewardAdCompleted() override
// writes the completion to the console.
void AdsTestDemo::ShowRewardVideo() {
    if (auto* hub = SDKManager::Instance()) hub->WatchRewardAd(this);
}

void AdsTestDemo::OnRewardAdCompleted() { Append("OnRewardAdCompleted"); }

// Numbers the line by the messages already held, so an empty console starts with "0--> ". Without
// a console the text is dropped.
void AdsTestDemo::Append(const std::string& str) {
    if (console) console->Append(std::to_string(console->messages.size()) + "--> " + str);
}

// The base type's entries come first, then the handlers that the panel's controls can reach by
// name.
void AdsTestDemo::Reflect(engine::TypeInfo<AdsTestDemo>& t) {
    t.base<SDKComponent>()
        .field("console", &AdsTestDemo::console)
        .field("manager", &AdsTestDemo::manager)
        .field("adNetworkDebugLog", &AdsTestDemo::adNetworkDebugLog)
        .field("autoRefetch", &AdsTestDemo::autoRefetch)
        .field("showHouseadWhileNoAds", &AdsTestDemo::showHouseadWhileNoAds)
        .method("ToggleAutoFetch", &AdsTestDemo::ToggleAutoFetch)
        .method("ToggleShowHouseAdsWhileNoInterstitialAd", &AdsTestDemo::ToggleShowHouseAdsWhileNoInterstitialAd)
        .method("ToggleAdNetworkDebug", &AdsTestDemo::ToggleAdNetworkDebug)
        .method("ValidateIntegration", &AdsTestDemo::ValidateIntegration)
        .method("FetchAds", &AdsTestDemo::FetchAds)
        .method("ShowBannerAd", &AdsTestDemo::ShowBannerAd)
        .method("DisplayBanenrWithoutLoad", &AdsTestDemo::DisplayBanenrWithoutLoad)
        .method("LoadBannerAd", &AdsTestDemo::LoadBannerAd)
        .method("HideBannerAd", &AdsTestDemo::HideBannerAd)
        .method("DestoryBanner", &AdsTestDemo::DestoryBanner)
        .method("ShowInterstitialAd", &AdsTestDemo::ShowInterstitialAd)
        .method("ShowInterstitialHouseAd", &AdsTestDemo::ShowInterstitialHouseAd)
        .method("ShowRewardVideo", &AdsTestDemo::ShowRewardVideo)
        .method("Append", &AdsTestDemo::Append);
}

ENGINE_COMPONENT(AdsTestDemo)
