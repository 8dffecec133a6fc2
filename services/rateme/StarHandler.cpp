/*
 * Runs the star rating panel and the plain rate buttons. StarHandler numbers the children of
 * StarRoot and gives each a StarButton, which passes hovers and clicks back with its position.
 * Each of the three answers logs itself, acts, reports to RatemeLevelHandler so that its waiting
 * continuation runs, and then closes the box.
 */
#include "services/rateme/StarHandler.h"

#include "core/sound/SoundSetting.h"
#include "engine/canvas/Image.h"
#include "engine/core/Registration.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/rateme/RatemeLevelHandler.h"
#include "ui/dialogs/MessageBox.h"

using namespace engine;

ENGINE_COMPONENT(StarHandler)
ENGINE_COMPONENT(StarButton)
ENGINE_COMPONENT(RatemeButton)
ENGINE_COMPONENT(RateShowScrpit)

void StarHandler::Reflect(TypeInfo<StarHandler>& t) {
    t.field("menuAnalyticsName", &StarHandler::menuAnalyticsName)
        .field("StarRoot", &StarHandler::StarRoot)
        .field("SelectedSprite", &StarHandler::SelectedSprite)
        .field("UnselectedSprite", &StarHandler::UnselectedSprite)
        .method("StarClicked", &StarHandler::StarClicked)
        .method("NeverClicked", &StarHandler::NeverClicked)
        .method("MaybeClicked", &StarHandler::MaybeClicked)
        .method("HoverStar", &StarHandler::HoverStar)
        .method("HoverExitStar", &StarHandler::HoverExitStar);
}

// Logged at each enable, so a panel that is reused counts every display.
void StarHandler::OnEnable() { AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}"); }

void StarHandler::Start() {
    if (!StarRoot) return;
    int index = 0;
    for (Transform* child : StarRoot->transform()->children()) {
        GameObject* star = child->gameObject();
        // A StarButton already on the child is reused, so a star doesn't get a second one that
        // would answer the same click.
        StarButton* button = star->GetComponent<StarButton>();
        if (!button) button = star->AddComponent<StarButton>();
        // Numbers follow child order from 0, the same order Fill walks, so ID and position agree.
        button->ID = index++;
        button->Handler = this;
    }
}

void StarHandler::LogButtonClickEvent(const std::string& buttonType) {
    AnalyticsEvent::LogEventCount(menuAnalyticsName + " " + buttonType + " tap times {0}");
}

void StarHandler::CloseBox() {
    MessageBox* box = GetComponentInParent<MessageBox>(true);
    // Falls back to the shared box when this panel has no message box among its parents.
    if (!box) box = MessageBox::_instance.get();
    if (box) box->CloseMessageBox();
}

namespace {
void CloseDialog() {
    // Uses the accessor that doesn't create, since without a handler no continuation is waiting.
    if (RatemeLevelHandler* h = RatemeLevelHandler::UnSafeInstance()) h->OnRatemeDialogClose();
}
}  // namespace

// Every star leads here without its number, so the store page opens whichever star was clicked.
void StarHandler::StarClicked() {
    LogButtonClickEvent("ok");
    if (SDKManager* hub = SDKManager::Instance()) hub->ShowGameRatePage();
    CloseDialog();
    CloseBox();
}

void StarHandler::NeverClicked() {
    LogButtonClickEvent("never");
    // Sets the lasting refusal in the hub's appInfos, and is skipped when either is missing.
    if (SDKManager* hub = SDKManager::Instance(); hub && hub->appInfos) hub->appInfos->SetRatemeDisabled(true);
    CloseDialog();
    CloseBox();
}

// Changes no rating setting, so a later prompt remains possible.
void StarHandler::MaybeClicked() {
    LogButtonClickEvent("maybelater");
    CloseDialog();
    CloseBox();
}

void StarHandler::Fill(int id, Sprite* sprite) {
    if (!StarRoot) return;
    int index = 0;
    for (Transform* child : StarRoot->transform()->children()) {
        // Includes the star at id itself: id 2 fills positions 0, 1 and 2, then stops. A child
        // without an Image is passed over but still counts as a position.
        if (index++ > id) break;
        if (auto* image = child->gameObject()->GetComponent<Image>()) image->SetSprite(sprite);
    }
}

void StarHandler::HoverStar(int id) { Fill(id, SelectedSprite.get()); }
// Resets the same range that HoverStar filled, so leaving star 2 clears stars 0 to 2.
void StarHandler::HoverExitStar(int id) { Fill(id, UnselectedSprite.get()); }

void StarButton::OnPointerClick(PointerEventData&) {
    // The click is ignored until StarHandler's Start has linked this button.
    if (Handler) Handler->StarClicked();
}
void StarButton::OnPointerEnter(PointerEventData&) {
    if (Handler) Handler->HoverStar(ID);
}
void StarButton::OnPointerExit(PointerEventData&) {
    if (Handler) Handler->HoverExitStar(ID);
}

void RatemeButton::ShowGameRatePage() {
    if (SDKManager* hub = SDKManager::Instance()) hub->ShowGameRatePage();
}
void RatemeButton::OnPointerUp(PointerEventData&) { ShowGameRatePage(); }

// Opens the rating page as RatemeButton does and adds the click sound.
void RateShowScrpit::OnPointerUp(PointerEventData&) {
    RatemeButton::ShowGameRatePage();
    SoundSetting::PlaySound("Menu_Click01");
}
