/*
 * Drives the promotion manager, the more-games list and a banner from on-screen controls. Start
 * takes the manager instance and, a second later, FillControls copies the current settings into
 * the drop-downs and the toggle and attaches their listeners. From then on a change of platform or
 * bundle is written to the manager, which is then initialised again, while a change of banner size
 * or position is written straight into the banner's ShowOption and followed by a close and a load.
 * The more-games calls report their outcome through ShowTip.
 */
#include "services/testing/PromotSystemDemo.h"

#include <algorithm>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/views/PromotDetailFillItem.h"  // the platform names
#include "promotion/views/PromotMoreGamesList.h"
#include "services/ads/SDKBannerAdComponent.h"
#include "services/ads/SDKManager.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dropdown/DropDownItem.h"

namespace PromotSystem {

namespace {
// A free coroutine that takes the Ref by value, so its own copy survives the wait and can be
// tested afterwards, in case the panel has gone. The wait is in real time, so a changed time scale
// does not stretch it.
engine::Routine FillLater(engine::Ref<PromotSystemDemo> demo) {
    co_await engine::WaitForSecondsRealtime{1};
    if (demo) demo->FillControls();
}
}  // namespace

void PromotSystemDemo::Start() {
    manager = PromotSystemManagers::Instance();
    StartCoroutine(FillLater(engine::Ref<PromotSystemDemo>(this)));
}

// Each control is filled only when both it and its source exist, so a panel with some of them
// unset still works. Listeners are attached after the initial value is set, which keeps the
// filling itself from reaching the change handlers. Meant to run once: another call would add the
// listeners again.
void PromotSystemDemo::FillControls() {
    engine::Ref<PromotSystemDemo> self(this);
    PromotSystemManagers* m = manager.get();
    if (platform && m) {
        platform->Init(m->platform());
        platform->ValueChangeEvent.AddListener([self](DropDownItem* d) { if (self) self->ChangePlatform(d); });
    }
    if (bundleDrowDown && m) {
        std::vector<std::string> ids = bundleDrowDown->itemList;
        // The manager's bundle is appended when the list lacks it, so the selected value is always
        // one of the entries: a list of a and b with bundle c becomes a, b, c with c selected.
        if (std::find(ids.begin(), ids.end(), m->bundle()) == ids.end()) ids.push_back(m->bundle());
        bundleDrowDown->Init(ids, m->bundle());
        bundleDrowDown->ValueChangeEvent.AddListener([self](DropDownItem* d) { if (self) self->ChangeBundle(d); });
    }
    if (bannerAdItem && bannerType) {
        bannerType->Init(bannerAdItem->ShowOption.Size);
        bannerType->ValueChangeEvent.AddListener([self](DropDownItem* d) { if (self) self->ChangeBannerType(d); });
    }
    if (bannerAdItem && bannerPosition) {
        bannerPosition->Init(bannerAdItem->ShowOption.Position);
        bannerPosition->ValueChangeEvent.AddListener([self](DropDownItem* d) { if (self) self->ChangeBannerPosition(d); });
    }
    if (CullInstallFlagToggle && m) {
        CullInstallFlagToggle->SetIsOnWithoutNotify(m->cullInstalledGames());
        // Unlike the platform and bundle handlers, this one makes no Init call of its own.
        CullInstallFlagToggle->onValueChanged.AddListener([self](bool flag) {
            if (self && self->manager) self->manager->SetCullInstallFlag(flag);
        });
    }
}

void PromotSystemDemo::Init() {
    if (manager) manager->Init(true);
}

void PromotSystemDemo::ChangePlatform(DropDownItem* dropDown) {
    if (!manager || !dropDown) return;
    // Starts from the current platform so that value is defined before it is passed by reference.
    // If the drop-down gives no valid value the platform is not set, but the manager is still
    // initialised again.
    PromotPlatformType value = manager->platform();
    if (dropDown->TryGetEnumValue(value)) manager->SetPlatform(value);
    Init();
}

// Adds the typed id as a choice without applying it: the list is rebuilt around the value already
// selected. An empty or already listed id adds nothing.
void PromotSystemDemo::AddBundle() {
    if (!bundleInput || !bundleDrowDown) return;
    const std::string id = bundleInput->text();
    std::vector<std::string> ids = bundleDrowDown->itemList;
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    bundleDrowDown->Init(ids, bundleDrowDown->Value());
}

void PromotSystemDemo::ChangeBundle(DropDownItem* dropDown) {
    if (dropDown) ChangeBundle(dropDown->Value());
}

// The bundle has to be set before Init, so that the manager starts again with the new one.
void PromotSystemDemo::ChangeBundle(const std::string& bundle) {
    if (!manager) return;
    manager->SetBundle(bundle);
    manager->Init(true);
}

void PromotSystemDemo::ChangeBannerType(DropDownItem* dropDown) {
    if (!bannerAdItem || !dropDown) return;
    // TryGetEnumValue writes directly into the banner's option, and the reload happens only when
    // it reports success.
    if (dropDown->TryGetEnumValue(bannerAdItem->ShowOption.Size)) CheckReload();
}

void PromotSystemDemo::ChangeBannerPosition(DropDownItem* dropDown) {
    if (!bannerAdItem || !dropDown) return;
    if (dropDown->TryGetEnumValue(bannerAdItem->ShowOption.Position)) CheckReload();
}

// The close must come first; the other way round, the sequence would end by closing the banner
// just requested.
void PromotSystemDemo::CheckReload() {
    HideBannerAd();
    ShowBannerAd();
}

void PromotSystemDemo::HideBannerAd() {
    if (bannerAdItem) bannerAdItem->CloseBanner();
}

void PromotSystemDemo::ShowBannerAd() {
    if (bannerAdItem) bannerAdItem->LoadBannerAd();
}

void PromotSystemDemo::MoreGamesList_InitWithCheckTimeout() {
    engine::Log::Error("MoreGamesList_InitWithCheckTimeout", gameObject());
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) {
        engine::Log::Error("Null Promot MoreGames List");
        return;
    }
    list->InitWithCheckTimeout(list->defaultMaxTimeout);
}

// Starts the list's initialisation and asks for it to be shown in the same call; there is no wait
// between the two here. Without a list, both steps log the error and return.
void PromotSystemDemo::MoreGameList_ShowWithDelay() {
    MoreGamesList_InitWithCheckTimeout();
    MoreGameList_ShowAndCheck(false);
}

void PromotSystemDemo::MoreGameList_ShowAndCheck(bool forceTimeOut) {
    const std::string flag = forceTimeOut ? "True" : "False";
    engine::Log::Error("MoreGameList_ShowAndCheck,  forceTimeOut" + flag);
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) {
        engine::Log::Error("Null Promot MoreGames List");
        return;
    }
    const std::string head = "Show MoreGameList With forceTimeOut:" + flag;
    // The callbacks capture head by value because they may run after this method has returned.
    // ShowTip is static, so they need no reference to the panel either.
    list->ShowAndCheck([head] { ShowTip(head + " Success"); }, [head] { ShowTip(head + " Fail"); }, forceTimeOut);
}

void PromotSystemDemo::ShowTip(const std::string& info) {
    MessageBox::ShowTip(info, "OK", [] {
        // Looks the box up again when the button is pressed instead of holding a pointer from the
        // time it was shown.
        if (MessageBox* box = MessageBox::Instance()) box->CloseMessageBox();
    });
}

void PromotSystemDemo::ShowInterstitialAds() {
    if (auto* hub = SDKManager::Instance()) hub->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialHouseAd);
}

void PromotSystemDemo::SendEmail() {
    // A missing field counts as empty text. The first field is expected to hold the "mailto:"
    // head, since the link opens only with that scheme.
    std::string link = (startHead ? startHead->text() : "") + (targetEmail ? targetEmail->text() : "");
    engine::Log::Info("SendEmail:" + link + " --> Time " + std::to_string(engine::Time::time()));
    // Typed by hand, so only a mail link may open.
    engine::Application::OpenURL(link, {"mailto"});
}

// ChangeBundle is overloaded, so its entry needs the cast to pick the string version; the
// drop-down version is reached only through the listener.
void PromotSystemDemo::Reflect(engine::TypeInfo<PromotSystemDemo>& t) {
    t.field("startHead", &PromotSystemDemo::startHead)
        .field("targetEmail", &PromotSystemDemo::targetEmail)
        .field("bundleDrowDown", &PromotSystemDemo::bundleDrowDown)
        .field("bundleInput", &PromotSystemDemo::bundleInput)
        .field("platform", &PromotSystemDemo::platform)
        .field("bannerType", &PromotSystemDemo::bannerType)
        .field("bannerPosition", &PromotSystemDemo::bannerPosition)
        .field("bannerAdItem", &PromotSystemDemo::bannerAdItem)
        .field("CullInstallFlagToggle", &PromotSystemDemo::CullInstallFlagToggle)
        .method("Init", &PromotSystemDemo::Init)
        .method("AddBundle", &PromotSystemDemo::AddBundle)
        .method("ChangeBundle", static_cast<void (PromotSystemDemo::*)(const std::string&)>(&PromotSystemDemo::ChangeBundle))
        .method("CheckReload", &PromotSystemDemo::CheckReload)
        .method("HideBannerAd", &PromotSystemDemo::HideBannerAd)
        .method("ShowBannerAd", &PromotSystemDemo::ShowBannerAd)
        .method("MoreGamesList_InitWithCheckTimeout", &PromotSystemDemo::MoreGamesList_InitWithCheckTimeout)
        .method("MoreGameList_ShowWithDelay", &PromotSystemDemo::MoreGameList_ShowWithDelay)
        .method("MoreGameList_ShowAndCheck", &PromotSystemDemo::MoreGameList_ShowAndCheck)
        .method("ShowInterstitialAds", &PromotSystemDemo::ShowInterstitialAds)
        .method("SendEmail", &PromotSystemDemo::SendEmail);
}

}  // namespace PromotSystem

// Registered under a dotted name, which differs from the C++ spelling with "::".
ENGINE_COMPONENT_AS(PromotSystem::PromotSystemDemo, "PromotSystem.PromotSystemDemo")
