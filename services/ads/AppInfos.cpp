/*
 * Answers for this game's store address and keeps the rate-me switch in Prefs. ShowGameRatePage
 * sets the switch first and then opens whatever GetGameMarketUrl yields, so a player who was sent
 * to the store counts as done with rating.
 */
#include "services/ads/AppInfos.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "promotion/platform/PromotPlatForm.h"

using namespace engine;

ENGINE_COMPONENT(AppInfos)

bool AppInfos::IsRatemeDisabled() const { return Prefs::GetInt(ratemePrefsKey, 0) == 1; }

// Stored as 1 or 0; a missing key reads as 0, which means not disabled.
void AppInfos::SetRatemeDisabled(bool disabled) { Prefs::SetInt(ratemePrefsKey, disabled ? 1 : 0); }

void AppInfos::ResetRateme() { Prefs::SetInt(ratemePrefsKey, 0); }

void AppInfos::ShowGameRatePage() {
    SetRatemeDisabled(true);
    PromotSystem::PromotPlatForm::OpenMarketPage(GetGameMarketUrl());
}

std::string AppInfos::GetGameMarketUrl() {
    std::string url = appMarkDetailUrl;
    if (url.empty()) {
        // Refreshed from the running application each time no explicit address is set, replacing
        // any configured value.
        AndroidBundleID = GetBundleIdentifier();
        url = "market://details?id=" + AndroidBundleID;
    }
    Log::Info("app Page:" + url);
    return url;
}

std::string AppInfos::GetBundleIdentifier() { return Application::identifier(); }

std::string AppInfos::GetCurrentSceneName() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? scene->name : "";
}
