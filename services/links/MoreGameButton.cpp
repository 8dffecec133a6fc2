/*
 * Shows whether promoted games are loaded and turns pointer releases into calls on the SDKManager
 * hub, for the more-games page and the two social pages. OpenApp is driven by a canvas button
 * instead and opens its own address through PromotPlatForm. Without a hub the hub calls are
 * skipped.
 */
#include "services/links/MoreGameButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "promotion/platform/PromotPlatForm.h"
#include "services/ads/WatchAdButtonWithTwoStates.h"

using namespace engine;

ENGINE_COMPONENT(MoreGameButton)
ENGINE_COMPONENT(TwitterButton)
ENGINE_COMPONENT(FaceBookButton)
ENGINE_COMPONENT(OpenApp)

void MoreGameButton::Start() {
    FreshPromotState();
    SetStateObject();
}

// Polled each frame, so the two state objects follow promotions that finish loading after Start.
void MoreGameButton::Update() {
    FreshPromotState();
    SetStateObject();
}

void MoreGameButton::FreshPromotState() { currentPromotFlag = SDKManager::CheckMoreGameHadLoadPromot(dialogType); }

void MoreGameButton::SetStateObject() {
    ToggleActive(promotStateObject.get(), currentPromotFlag);
    ToggleActive(unPromotStateObject.get(), !currentPromotFlag);
}

void MoreGameButton::ToggleActive(GameObject* item, bool flag) { WatchAdButtonWithTwoStates::ToggleActive(item, flag); }

void MoreGameButton::OpenMoreGames(bool publisherPageFlag, MoreGameDialogType type, const std::string& keyWrod) {
    if (SDKManager* hub = SDKManager::Instance()) hub->OpenMoreGames(publisherPageFlag, type, keyWrod);
}

void MoreGameButton::OnPointerUp(PointerEventData&) { OpenMoreGames(showPublisherPage, dialogType, analyticsKeyWord); }

void TwitterButton::OpenTwitter() {
    if (SDKManager* hub = SDKManager::Instance()) hub->OpenTwitter();
}
void TwitterButton::OnPointerUp(PointerEventData&) { OpenTwitter(); }

void FaceBookButton::OpenFacebook() {
    if (SDKManager* hub = SDKManager::Instance()) hub->OpenFacebook();
}
void FaceBookButton::OnPointerUp(PointerEventData&) { OpenFacebook(); }

std::string OpenApp::MarketForm(const std::string& url) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (url.rfind("market", 0) == 0) return url;
    std::string webPrefix = "https://" + PromotSystem::PromotPlatForm::AndroidStoreHost() + "/store/apps/";
    if (url.rfind(webPrefix, 0) == 0) return "market://" + url.substr(webPrefix.size());
    return url;
}

void OpenApp::Start() {
    if (auto* button = GetComponent<Button>()) {
        Ref<OpenApp> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OpenApplication();
        });
    }
}

// The store page goes through the store-link rules, so the desktop opens its web form.
void OpenApp::OpenApplication() { PromotSystem::PromotPlatForm::OpenMarketPage(MarketForm(url)); }
