/*
 * Shows the banner when its screen starts and hides or destroys it when the screen is disabled.
 * All instances share hasInitBanner, which separates the first load from later showings, and each
 * one registers with the hub while it is up.
 */
#include "services/ads/SDKBannerAdComponent.h"

#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "services/ads/SDKManager.h"

ENGINE_COMPONENT(SDKBannerAdComponent)

namespace {
// Clears the shared flag on a game loop reset, so the next screen loads again.
const int g_SDKBannerAdComponentResetHook =
    engine::GameLoop::AddResetHook([] { SDKBannerAdComponent::hasInitBanner = false; });
}

bool SDKBannerAdComponent::isBannerAdReadyFlag() const {
    SDKManager* hub = SDKManager::Instance();
    return hub && hub->IsBannerAdReady(ShowOption);
}

void SDKBannerAdComponent::Start() { LoadBannerAd(); }

void SDKBannerAdComponent::OnDisable() { CloseBanner(); }

void SDKBannerAdComponent::LoadBannerAd() {
    SDKManager* hub = SDKManager::Instance();
    if (!hub) return;
    // A banner that was requested before but is not ready now is loaded again.
    if (hasInitBanner && isBannerAdReadyFlag()) {
        hub->ShowBannerAd(&ShowOption);
    } else {
        hasInitBanner = true;
        hub->LoadBannerAd(&ShowOption, false);
    }
    hub->AddSpecialPromotBannerOptionComponent(this);
}

void SDKBannerAdComponent::CloseBanner() {
    // While the game shuts down the hub may already be gone.
    SDKManager* hub = SDKManager::instance.get();
    if (!hub) return;
    if (destroyToClose) {
        hub->DestroyBannerAd();
        // Loads the next banner hidden, in advance of the next screen.
        hub->LoadBannerAd(&ShowOption, true);
    } else {
        hub->HideBannerAd();
    }
    hub->RemoveSpecialPromotBannerOptionComponent(this);
}

void SDKBannerAdComponent::FreashData() {
    SDKManager* hub = SDKManager::Instance();
    if (hub && hub->isBannerAdOpen) LoadBannerAd();
    else CloseBanner();
}
