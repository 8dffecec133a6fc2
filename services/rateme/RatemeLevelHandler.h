/*
 * Declares the rating handler's settings, its stored keys and the state behind one decision flag.
 * Settings come in through Reflect; the id lists are working copies of the preferences, refreshed
 * by CheckLevelTrigger. Game code normally enters through CompleteLevel, and dialogs report back
 * through OnRatemeDialogClose.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Template;
}

// Asks for a store rating after a few new levels: remembers the completed level ids, decides
// when a prompt is due, shows it in the message box and runs the caller's continuation once
// when it closes. One object across scene loads.
class RatemeLevelHandler : public engine::Behaviour {
public:
    static inline engine::Ref<RatemeLevelHandler> instance;
    // New distinct levels needed since the last prompt; 0 or less sets no waiting distance.
    int showRatemeLevelInterval = 3;
    // When true, levels completed in earlier runs don't count towards the interval.
    bool countLevelOnlyCurrentPlay = false;
    // Prompts are refused once the shown count reaches this number, so 0 turns them off.
    int showRatemeCountLimit = 2;
    bool countLimitOnlyCurrentPlay = true;
    // The ids completed when the last prompt was shown, used as the baseline for the interval.
    std::vector<std::string> preLevelIds;
    std::vector<std::string> nowLevelIds;
    // True asks first whether the player enjoys the game and then opens the rating panel; false
    // asks for the rating directly.
    bool hasTwoLevel = true;
    static constexpr const char* nowShowRatemeCountPrefsKey = "Rateme_nowShowRateme";
    static constexpr const char* preLevelPrefsKey = "Rateme_preLevel";
    static constexpr const char* nowLevelPrefsKey = "Rateme_nowLevel";
    // True shows the prompt from CompleteLevel; false runs the continuation at once and leaves the
    // prompt to the next scene load.
    bool onlyShowDiaglogAfterGameCompleteMenu = true;
    bool canShowDialgoNow = false;
    // Set by every scene load and cleared when a level is completed.
    bool sceneChangeFlagWhileDelay = false;
    // Runs at most once per CompleteLevel call; a later call replaces one that is still waiting.
    std::function<void()> onCloseCallBack;

    static RatemeLevelHandler* Instance();
    static RatemeLevelHandler* GetInstance() { return Instance(); }
    // Returns null instead of creating a handler, for callers that only need one that already
    // exists.
    static RatemeLevelHandler* UnSafeInstance() { return instance.get(); }

    void CompleteLevel(const std::string& levelId, std::function<void()> callBack);
    void CompleteLevelWithoutDialog(const std::string& levelId);
    void CheckLevelTrigger();
    void ShowRatemeDialogWithCheck(std::function<void()> callBack = nullptr);
    void ShowRatemeDialog();
    void OnShowRateMe();
    void UpdatePreLevel();
    void AddShowRateMe();
    void OnRatemeDialogClose();
    void ResetStoredPrefs();
    static int PlayedLevelCount();
    static std::string List2String(const std::vector<std::string>& list);
    static void String2List(std::vector<std::string>& list, const std::string& text);
    static std::vector<std::string> String2Array(const std::string& text);
    // The rate-me switch of the hub's store settings.
    static bool IsRatemeDisabled();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<RatemeLevelHandler>& t) {
        t.field("showRatemeLevelInterval", &RatemeLevelHandler::showRatemeLevelInterval)
            .field("countLevelOnlyCurrentPlay", &RatemeLevelHandler::countLevelOnlyCurrentPlay)
            .field("showRatemeCountLimit", &RatemeLevelHandler::showRatemeCountLimit)
            .field("countLimitOnlyCurrentPlay", &RatemeLevelHandler::countLimitOnlyCurrentPlay)
            .field("hasTwoLevel", &RatemeLevelHandler::hasTwoLevel)
            .field("onlyShowDiaglogAfterGameCompleteMenu", &RatemeLevelHandler::onlyShowDiaglogAfterGameCompleteMenu)
            .method("ShowRatemeDialog", &RatemeLevelHandler::ShowRatemeDialog)
            .method("ResetStoredPrefs", &RatemeLevelHandler::ResetStoredPrefs);
    }

private:
    void OnSceneLoaded();
    // Zero means no hook was added, as with a duplicate.
    int sceneHook_ = 0;
    bool duplicate_ = false;
    engine::Ref<engine::Template> messageBox_;  // built ahead, kept across scene changes
};
