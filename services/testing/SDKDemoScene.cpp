/*
 * Drives a demo screen whose handlers pass each action on to the ad hub, the rate-me handler,
 * analytics, the scene loader or the time manager. The shared state is count, a static that
 * survives scene loads: the index field sets it, TestAnalytics raises it, Start logs it and ShowAd
 * picks the ad type by it. Awake may therefore act on a count left by the previous scene.
 */
#include "services/testing/SDKDemoScene.h"

#include <charconv>

#include "core/time/TimeManager.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/rateme/RatemeLevelHandler.h"
#include "services/startup/ExitGame.h"
#include "ui/flow/SceneLoading.h"

void SDKDemoScene::Awake() {
    if (!enabled()) return;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Without an active scene the name is empty and matches only an empty gameScenName. The match
    // is by substring, so a longer scene name that contains gameScenName also brings up the ad.
    std::string name = scene ? scene->name : "";
    // An empty name is found in every scene name.
    if (name.find(gameScenName) != std::string::npos) ShowAd();
}

// Only a count of exactly 1 asks for the house ad. Typing 1 in the index field and then loading
// the game scene gets it on arrival, while the initial 0 asks for the ordinary interstitial.
void SDKDemoScene::ShowAd() {
    if (auto* hub = SDKManager::Instance())
        hub->ShowInterstitialAds(count == 1 ? SDKManager::InterstitialAdsType::InterstitialHouseAd
                                            : SDKManager::InterstitialAdsType::InterstitialAd,
                                 hub->showHouseAdWhileNoInterstitialAds);
}

void SDKDemoScene::Start() {
    engine::Log::Info("SDKDemoScene ---- Start");
    // Replaces any reflected target with the dot's own position, so the dot rests until the first
    // click.
    if (dot) targetPosition = dot->position();
    AnalyticsEvent::LogEventHit("Change Scene", "Count:", count);
    if (levelIndexInputField) levelIndexInputField->SetTextWithoutNotify(std::to_string(count));
}

void SDKDemoScene::Update() {
    if (dot) {
        if (engine::Input::GetMouseButtonDown(0)) targetPosition = engine::Input::mousePosition();
        // Scaling by the frame time keeps the pace independent of frame rate: at speed 30, a 0.02
        // s frame allows a step of 0.6.
        dot->SetPosition(engine::Vector3::MoveTowards(dot->position(), targetPosition, speed * engine::Time::deltaTime()));
    }
    if (timeScaleText) {
        char buf[32];
        // %g drops trailing zeros, so a scale of 1 reads "1" and a half reads "0.5".
        std::snprintf(buf, sizeof buf, "%g", TimeManager::scale());
        timeScaleText->SetText(buf);
    }
}

void SDKDemoScene::LevelIndexChange() {
    if (!levelIndexInputField) return;
    const std::string& s = levelIndexInputField->text();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be a number that fits an int: "12" gives 12, while "12a", an empty field
    // or an overflow gives 0.
    count = (ec == std::errc() && end == s.data() + s.size()) ? value : 0;
}

void SDKDemoScene::LoadCoverScene() { SceneLoading::LoadLevel(coverSceneName); }
void SDKDemoScene::LoadGameScene() { SceneLoading::LoadLevel(gameScenName); }
void SDKDemoScene::LoadLevel(const std::string& sceneName) { SceneLoading::LoadLevel(sceneName); }
void SDKDemoScene::Reload() { SceneLoading::LoadLevel(SceneLoading::GetCurrentSceneName()); }

void SDKDemoScene::TriggerComplete() {
    std::string level = levelInputField ? levelInputField->text() : "";
    // The callback may run after this object is gone, so it captures a Ref it can test instead of
    // a bare this.
    engine::Ref<SDKDemoScene> self(this);
    if (auto* rateme = RatemeLevelHandler::Instance())
        rateme->CompleteLevel(level, [self] {
            if (self) self->ShowWinmenuButton();
        });
}

void SDKDemoScene::ShowWinmenuButton() {
    engine::Log::Info("Show Winmenu Buttons");
    ShowRateme();
}

void SDKDemoScene::ShowRateme() {
    if (auto* rateme = RatemeLevelHandler::Instance()) rateme->ShowRatemeDialog();
}

void SDKDemoScene::ResetShowRateme() {
    if (auto* hub = SDKManager::Instance()) hub->ResetRateme();
}

void SDKDemoScene::SetTimeScaleFreeze() { TimeManager::scale(0); }
void SDKDemoScene::SetTimeScaleNormal() { TimeManager::scale(1); }
void SDKDemoScene::QuitGame() { ExitGame::QuitGame(); }

void SDKDemoScene::TestAnalytics() { TestAnalytics(levelInputField ? levelInputField->text() : ""); }

// Raises count before logging, so the first call from 0 reports 1. The index field keeps its old
// text until the next Start.
void SDKDemoScene::TestAnalytics(const std::string& eventName) {
    ++count;
    AnalyticsEvent::LogEventHit(eventName, "Count:", count);
}

void SDKDemoScene::DeleteAllStoredPrefs() { engine::Prefs::DeleteAll(); }

// The cast picks the overload without arguments, since the bare name would be ambiguous; count and
// the overload taking a name are not registered.
void SDKDemoScene::Reflect(engine::TypeInfo<SDKDemoScene>& t) {
    t.field("dot", &SDKDemoScene::dot)
        .field("speed", &SDKDemoScene::speed)
        .field("coverSceneName", &SDKDemoScene::coverSceneName)
        .field("gameScenName", &SDKDemoScene::gameScenName)
        .field("targetPosition", &SDKDemoScene::targetPosition)
        .field("levelInputField", &SDKDemoScene::levelInputField)
        .field("levelIndexInputField", &SDKDemoScene::levelIndexInputField)
        .field("timeScaleText", &SDKDemoScene::timeScaleText)
        .method("ShowAd", &SDKDemoScene::ShowAd)
        .method("LevelIndexChange", &SDKDemoScene::LevelIndexChange)
        .method("LoadCoverScene", &SDKDemoScene::LoadCoverScene)
        .method("LoadGameScene", &SDKDemoScene::LoadGameScene)
        .method("LoadLevel", &SDKDemoScene::LoadLevel)
        .method("Reload", &SDKDemoScene::Reload)
        .method("TriggerComplete", &SDKDemoScene::TriggerComplete)
        .method("ShowWinmenuButton", &SDKDemoScene::ShowWinmenuButton)
        .method("ShowRateme", &SDKDemoScene::ShowRateme)
        .method("ResetShowRateme", &SDKDemoScene::ResetShowRateme)
        .method("SetTimeScaleFreeze", &SDKDemoScene::SetTimeScaleFreeze)
        .method("SetTimeScaleNormal", &SDKDemoScene::SetTimeScaleNormal)
        .method("QuitGame", &SDKDemoScene::QuitGame)
        .method("TestAnalytics", static_cast<void (SDKDemoScene::*)()>(&SDKDemoScene::TestAnalytics))
        .method("DeleteAllStoredPrefs", &SDKDemoScene::DeleteAllStoredPrefs);
}

ENGINE_COMPONENT(SDKDemoScene)
