/*
 * Declares the component that holds the game's store settings and the Prefs key of its rate-me
 * switch. The settings are reflected fields, and GetGameMarketUrl chooses between the explicit
 * address and one built from the bundle identifier.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// This game's store page and the rate-me switch; lives on the hub's object.
class AppInfos : public engine::Behaviour {
public:
    std::string appMarkDetailUrl;
    std::string AndroidBundleID;
    std::string iOSAppID;
    // Changing this key abandons the choice already saved under the old one.
    std::string ratemePrefsKey = "ratemeDisabled";

    bool IsRatemeDisabled() const;
    void SetRatemeDisabled(bool disabled);
    void ResetRateme();
    void ShowGameRatePage();
    std::string GetGameMarketUrl();
    static std::string GetBundleIdentifier();
    static std::string GetCurrentSceneName();

    static void Reflect(engine::TypeInfo<AppInfos>& t) {
        t.field("appMarkDetailUrl", &AppInfos::appMarkDetailUrl)
            .field("AndroidBundleID", &AppInfos::AndroidBundleID)
            .field("iOSAppID", &AppInfos::iOSAppID)
            .field("ratemePrefsKey", &AppInfos::ratemePrefsKey)
            .method("ShowGameRatePage", &AppInfos::ShowGameRatePage)
            .method("ResetRateme", &AppInfos::ResetRateme);
    }
};
