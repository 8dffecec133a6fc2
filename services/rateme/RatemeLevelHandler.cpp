/*
 * Decides when to ask for a rating by comparing the completed level ids with those stored at the
 * last prompt. CompleteLevel records an id, CheckLevelTrigger recomputes canShowDialgoNow, and the
 * prompt opens directly or at the next scene load, depending on
 * onlyShowDiaglogAfterGameCompleteMenu. The preferences hold the lasting state, and
 * CheckLevelTrigger rereads the member lists from them. Paths that show no prompt still reach
 * OnRatemeDialogClose, so a waiting caller continues.
 */
#include "services/rateme/RatemeLevelHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/ads/SDKManager.h"
#include "ui/dialogs/MessageBox.h"

using namespace engine;

ENGINE_COMPONENT(RatemeLevelHandler)

namespace {
// The static reference would otherwise survive a game loop reset; initialising this constant
// registers the hook.
const int g_RatemeLevelHandlerResetHook = GameLoop::AddResetHook([] { RatemeLevelHandler::instance = nullptr; });

void CloseBox() {
    if (MessageBox* box = MessageBox::_instance.get()) box->CloseMessageBox();
}
}  // namespace

// Returns the living handler or makes one, from the template if it carries this component and
// otherwise with default settings. The new object's Awake sets instance, which is what the last
// line returns.
RatemeLevelHandler* RatemeLevelHandler::Instance() {
    if (instance) return instance.get();
    GameObject* go = InstantiateResource("RatemeLevelHandler");
    if (!go || !go->GetComponent<RatemeLevelHandler>()) {
        if (go) Destroy(go);
        Log::Warning("RatemeLevelHandler: the template \"RatemeLevelHandler\" is missing; made with defaults");
        go = GameObject::Create("RatemeLevelHandler");
        go->AddComponent<RatemeLevelHandler>();
    }
    go->name = "RatemeLevelHandler";
    return instance.get();
}

void RatemeLevelHandler::Awake() {
    // A second handler removes itself before it touches the preferences or adds a scene hook, so
    // the first one keeps its state.
    if (instance && instance.get() != this) {
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The rate prompt is a message box that opens by itself after a level: built now, at start-up.
    if (!Resources::Resolve("MessageBox", {".json"}).empty()) {
        messageBox_ = Resources::Load<Template>("MessageBox");
        if (messageBox_) messageBox_->Prepare();
    }
    Ref<RatemeLevelHandler> self(this);
    sceneHook_ = SceneManager::AddSceneLoaded([self](auto&&...) {
        if (self) self->OnSceneLoaded();
    });
    // Makes the stored ids the new baseline, so only levels completed from now on count towards
    // the interval.
    if (countLevelOnlyCurrentPlay) UpdatePreLevel();
    if (countLimitOnlyCurrentPlay) {
        // Clears the number of prompts shown, so the limit applies to each run and not across
        // runs.
        Prefs::SetInt(nowShowRatemeCountPrefsKey, 0);
        Log::Info("Rest Reteme Count Limit : " + std::to_string(Prefs::GetInt(nowShowRatemeCountPrefsKey, 0)));
    }
    // Comes last, because it reads the values the two resets above may have changed.
    CheckLevelTrigger();
}

void RatemeLevelHandler::OnDestroy() {
    if (sceneHook_) SceneManager::RemoveSceneLoaded(sceneHook_);
    // A destroyed duplicate must not clear the reference to the handler still in use.
    if (instance.get() == this) instance = nullptr;
}

bool RatemeLevelHandler::IsRatemeDisabled() {
    SDKManager* hub = SDKManager::Instance();
    // A missing hub counts as disabled, so no prompt becomes due without one.
    return !hub || hub->IsRatemeDisabled();
}

// Joins with commas and no escaping, so a level id must not contain a comma or it comes back as
// two.
std::string RatemeLevelHandler::List2String(const std::vector<std::string>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
    return out;
}

// Keeps empty pieces: "a,,b" gives three entries, and empty text gives one empty entry.
std::vector<std::string> RatemeLevelHandler::String2Array(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void RatemeLevelHandler::String2List(std::vector<std::string>& list, const std::string& text) {
    list = String2Array(text);
    // Drops the single empty entry that empty text produces, so nothing stored means a count of 0
    // and not 1.
    if (!list.empty() && list.front().empty()) list.erase(list.begin());
}

// Counts from the preferences and not from nowLevelIds, so it needs no handler object.
int RatemeLevelHandler::PlayedLevelCount() {
    std::vector<std::string> ids;
    String2List(ids, Prefs::GetString(nowLevelPrefsKey, ""));
    return static_cast<int>(ids.size());
}

void RatemeLevelHandler::CheckLevelTrigger() {
    std::string nowText = Prefs::GetString(nowLevelPrefsKey, "");
    std::string preText = Prefs::GetString(preLevelPrefsKey, "");
    String2List(nowLevelIds, nowText);
    String2List(preLevelIds, preText);
    int shown = Prefs::GetInt(nowShowRatemeCountPrefsKey, 0);
    bool disabled = IsRatemeDisabled();
    Log::Info("now Ids (" + nowText + " ) --> Old ids ( " + preText + " ) + current Limit : " + std::to_string(shown) +
              " --> Limit In :" + std::to_string(showRatemeCountLimit));
    Log::Info("Is Diable : " + FlagText(disabled));
    // With an interval of 3 and 4 ids at the last prompt, 6 completed ids are too few and 7 are
    // enough. With a limit of 2, a third prompt is refused. The max treats a negative interval as
    // 0, which also keeps the cast from turning it into a huge number.
    canShowDialgoNow = nowLevelIds.size() >= preLevelIds.size() + static_cast<std::size_t>(std::max(0, showRatemeLevelInterval)) &&
                       shown < showRatemeCountLimit && !disabled;
}

void RatemeLevelHandler::CompleteLevelWithoutDialog(const std::string& levelId) {
    sceneChangeFlagWhileDelay = false;
    // Each id counts once; replaying a level leaves the stored list and the earlier decision as
    // they are.
    if (std::find(nowLevelIds.begin(), nowLevelIds.end(), levelId) != nowLevelIds.end()) {
        Log::Info(" Already have target ID : " + levelId);
        return;
    }
    nowLevelIds.push_back(levelId);
    // Stored before the check, because CheckLevelTrigger reloads nowLevelIds from the preferences.
    Prefs::SetString(nowLevelPrefsKey, List2String(nowLevelIds));
    CheckLevelTrigger();
}

void RatemeLevelHandler::CompleteLevel(const std::string& levelId, std::function<void()> callBack) {
    CompleteLevelWithoutDialog(levelId);
    // Set after the level is recorded and before either branch, since both can lead to
    // OnRatemeDialogClose, which runs it.
    onCloseCallBack = std::move(callBack);
    if (onlyShowDiaglogAfterGameCompleteMenu) ShowRatemeDialogWithCheck();
    else OnRatemeDialogClose();
}

void RatemeLevelHandler::ShowRatemeDialogWithCheck(std::function<void()>) {
    Log::Info("ShowRateMeDialogWithCheck : " + FlagText(sceneChangeFlagWhileDelay) + " canShowDialgoNow : " +
              FlagText(canShowDialgoNow) + " --> " + std::to_string(Time::time()));
    // A scene loaded since the level was completed cancels this prompt, but the continuation still
    // runs.
    if (!sceneChangeFlagWhileDelay && canShowDialgoNow) ShowRatemeDialog();
    else OnRatemeDialogClose();
}

void RatemeLevelHandler::OnSceneLoaded() {
    sceneChangeFlagWhileDelay = true;
    if (!onlyShowDiaglogAfterGameCompleteMenu && canShowDialgoNow) {
        // Cleared before showing; ShowRatemeDialog then recomputes it against the new baseline.
        canShowDialgoNow = false;
        ShowRatemeDialog();
    }
}

void RatemeLevelHandler::ShowRatemeDialog() {
    // The prompt is counted when it opens, whatever the player answers.
    OnShowRateMe();
    Ref<RatemeLevelHandler> self(this);
    auto close = [self] {
        if (self) self->OnRatemeDialogClose();
    };
    std::string product = Application::productName();
    if (hasTwoLevel) {
        // In the two-step form, Yes moves on to the rating panel without running the continuation;
        // No runs it and closes the box.
        MessageBox::ShowYesNoDialog(
            "Are you enjoying " + product + " ?", "Yes", [product] { MessageBox::ShowRatepanel(product); }, "No",
            [close] {
                close();
                CloseBox();
            });
    } else {
        MessageBox::ShowYesNoDialog(
            "Would you like to rate us?", "Yes",
            [close] {
                close();
                if (SDKManager* hub = SDKManager::Instance()) hub->ShowGameRatePage();
                CloseBox();
            },
            "No",
            [close] {
                close();
                CloseBox();
            });
    }
}

void RatemeLevelHandler::OnShowRateMe() {
    // Moves the baseline up to the current ids, so the next prompt needs a full interval of new
    // levels. The check comes last to see both the baseline and the raised count.
    UpdatePreLevel();
    AddShowRateMe();
    CheckLevelTrigger();
}

void RatemeLevelHandler::UpdatePreLevel() { Prefs::SetString(preLevelPrefsKey, Prefs::GetString(nowLevelPrefsKey, "")); }

void RatemeLevelHandler::AddShowRateMe() {
    Prefs::SetInt(nowShowRatemeCountPrefsKey, Prefs::GetInt(nowShowRatemeCountPrefsKey, 0) + 1);
}

void RatemeLevelHandler::OnRatemeDialogClose() {
    Log::Info("OnRatemeDialogClose : " + std::to_string(Time::time()));
    if (!onCloseCallBack) return;
    // Taken out and cleared before the call, so a second close does nothing and the continuation
    // can itself register a new one through CompleteLevel.
    auto callback = std::move(onCloseCallBack);
    onCloseCallBack = nullptr;
    callback();
}

void RatemeLevelHandler::ResetStoredPrefs() {
    Prefs::DeleteKey(nowShowRatemeCountPrefsKey);
    Prefs::DeleteKey(preLevelPrefsKey);
    Prefs::DeleteKey(nowLevelPrefsKey);
}
