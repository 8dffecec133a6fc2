/*
 * Drives the two rewarded-video buttons, which share their behaviour through the templates below
 * because they are separate classes with like-named members. Each frame Update asks the hub
 * whether a video is ready and redraws only when the answer changes. A tap goes through Click to
 * the owner's actions or to the unavailable path, and the hub later calls OnRewardAdCompleted,
 * which runs the finish actions inside one record batch.
 */
#include "services/ads/RewardWatchAdButton.h"

#include "core/records/DataRecord.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "services/ads/SDKManager.h"
#include "services/ads/WatchAdButtonWithTwoStates.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

using namespace engine;

ENGINE_COMPONENT(RewardWatchAdButton)
ENGINE_COMPONENT(RewardWatchAdButtonItem)

bool RewardAdReady() {
    // Without a hub the answer is simply not ready.
    SDKManager* hub = SDKManager::Instance();
    return hub && hub->IsRewardAdReady();
}

void ShowNoAdNotice(GameObject* owner) {
    InfoWindowsCtrl::AddInfo(owner, InfoWindowsCtrl::notAdCheckinternet, "", true, "");
}

// Fills in an unset button from the component's own object, and does nothing when there is none.
void BindTapOnce(Component* self, Ref<Button>& button, const char* method, std::function<void()> call) {
    if (!button) button = self->GetComponent<Button>();
    if (!button) return;
    // A stored call named OnClick counts too, since it leads to the same handler; adding a
    // listener beside it would run one tap twice.
    for (const auto& c : button->onClick.persistentCalls)
        if (c.method == method || c.method == "OnClick") return;
    button->onClick.AddListener(std::move(call));
}

namespace {
// Each text, image and sprite is optional except that an assigned image always receives one of the
// two sprites.
template <class B>
void ApplyLook(B& b, bool nativeSize) {
    if (b.adStateNoAvailableText)
        WatchAdButtonWithTwoStates::ToggleActive(b.adStateNoAvailableText->gameObject(), !b.adStateFlag);
    if (b.adStateAvailableText)
        WatchAdButtonWithTwoStates::ToggleActive(b.adStateAvailableText->gameObject(), b.adStateFlag);
    if (b.adStateImage) {
        b.adStateImage->SetSprite(b.adStateFlag ? b.availableSprite.get() : b.noAvailableSprite.get());
        if (nativeSize) b.adStateImage->SetNativeSize();
    }
    // Remembers the state just drawn, so Update stays idle until readiness changes again.
    b.preAdStateFalg = b.adStateFlag;
}

// Decides by the flag from the latest Update, not by a fresh question to the hub.
template <class B>
void Click(B& b, bool log) {
    if (log) Log::Info(std::string("OnClickWatchVideo=============>adStateFlag: ") + (b.adStateFlag ? "True" : "False"));
    if (b.adStateFlag) {
        if (b.availableAction) b.availableAction();
        if (b.availableActionButton) b.availableActionButton(&b);
    } else {
        b.OnClickNoAvailableVideo();
    }
}

// The owner's actions run before the notice, which showNoVailableAdDialog can switch off.
template <class B>
void Unavailable(B& b) {
    if (b.noAvailableAction) b.noAvailableAction();
    if (b.noAvailableActionButton) b.noAvailableActionButton(&b);
    if (b.showNoVailableAdDialog) ShowNoAdNotice(b.gameObject());
}

// Whatever the video pays lands as one batch.
template <class B>
void Reward(B& b) {
    // Must be opened before the finish actions run, so that the records they change belong to this
    // batch; Commit comes after both.
    RecordBatch reward;
    if (b.finishWatchAdAction) b.finishWatchAdAction();
    if (b.finishWatchAdActionButton) b.finishWatchAdActionButton(&b);
    if (!reward.Commit()) Log::Error("RewardWatchAdButton: the video's reward could not be saved", &b);
}

// Registers what both classes have in common. OnClick is mapped to OnClickWatchVideo because the
// item class has no OnClick of its own.
template <class B>
void ReflectCommon(TypeInfo<B>& t) {
    t.template base<SDKComponent>()
        .field("adStateAvailableText", &B::adStateAvailableText)
        .field("adStateNoAvailableText", &B::adStateNoAvailableText)
        .field("adStateImage", &B::adStateImage)
        .field("availableSprite", &B::availableSprite)
        .field("noAvailableSprite", &B::noAvailableSprite)
        .field("showNoVailableAdDialog", &B::showNoVailableAdDialog)
        .field("button", &B::button)
        .method("OnClickWatchVideo", &B::OnClickWatchVideo)
        .method("SetAdState", &B::SetAdState)
        .method("OnClick", &B::OnClickWatchVideo);
}
}  // namespace

// The flags start out different, false and true; drawing here shows the unavailable look and makes
// them equal before the first poll.
void RewardWatchAdButton::Awake() { SetAdState(); }
void RewardWatchAdButton::Start() {
    // The listener holds a Ref and tests it, so a tap arriving after this component is destroyed
    // does nothing.
    Ref<RewardWatchAdButton> self(this);
    BindTapOnce(this, button, "OnClickWatchVideo", [self] {
        if (self) self->OnClickWatchVideo();
    });
}
void RewardWatchAdButton::SetAdState() { ApplyLook(*this, setNativeSize); }
void RewardWatchAdButton::Update() {
    adStateFlag = RewardAdReady();
    if (adStateFlag != preAdStateFalg) SetAdState();
}
void RewardWatchAdButton::OnClickWatchVideo() { Click(*this, true); }
void RewardWatchAdButton::OnClickNoAvailableVideo() { Unavailable(*this); }
void RewardWatchAdButton::OnRewardAdCompleted() { Reward(*this); }
void RewardWatchAdButton::Reflect(TypeInfo<RewardWatchAdButton>& t) {
    ReflectCommon(t);
    t.field("setNativeSize", &RewardWatchAdButton::setNativeSize);
}

void RewardWatchAdButtonItem::Awake() { SetAdState(); }
void RewardWatchAdButtonItem::Start() {
    Ref<RewardWatchAdButtonItem> self(this);
    BindTapOnce(this, button, "OnClickWatchVideo", [self] {
        if (self) self->OnClickWatchVideo();
    });
}
void RewardWatchAdButtonItem::SetAdState() {
    ApplyLook(*this, false);
    // Touches the picture only when its enabled state differs.
    if (GIF && GIF->enabled() != adStateFlag) GIF->SetEnabled(adStateFlag);
}
void RewardWatchAdButtonItem::Update() {
    adStateFlag = RewardAdReady();
    if (adStateFlag != preAdStateFalg) SetAdState();
}
void RewardWatchAdButtonItem::OnClickWatchVideo() { Click(*this, false); }
void RewardWatchAdButtonItem::OnClickNoAvailableVideo() { Unavailable(*this); }
void RewardWatchAdButtonItem::OnRewardAdCompleted() { Reward(*this); }
void RewardWatchAdButtonItem::Reflect(TypeInfo<RewardWatchAdButtonItem>& t) {
    ReflectCommon(t);
    t.field("GIF", &RewardWatchAdButtonItem::GIF);
}
