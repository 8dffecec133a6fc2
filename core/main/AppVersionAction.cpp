/*
 * Runs a list of one-time actions at Start and keeps a mark for each in the preferences.
 * Exceptions end at the action that threw them, so the rest of the list still gets its turn. While
 * the list in SetVersionActions is empty, a start only writes the closing log line.
 */
#include "core/main/AppVersionAction.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"

using engine::Log;
using engine::Prefs;

ENGINE_COMPONENT(AppVersionAction)

AppVersionAction::VersionAction::VersionAction(std::string name, std::string code, std::function<void()> action)
    : versionName(std::move(name)), versionCode(std::move(code)), additionAction(std::move(action)) {}

std::string AppVersionAction::VersionAction::prefsKey() const {
    // Stored marks are found again by this exact text, so changing its format or an entry's
    // version strings makes a finished action run once more. Two entries with equal name and code
    // share one mark, and the second is skipped.
    return "VersionAction (" + versionName + ":" + versionCode + ")";
}

void AppVersionAction::VersionAction::CheckAndInvoke(const std::vector<VersionAction>& actions) {
    for (const auto& action : actions) action.CheckAndInvokeVersionAction();
    Log::Info("End VersionAction Checker");
}

void AppVersionAction::VersionAction::CheckAndInvokeVersionAction() const {
    const std::string key = prefsKey();
    if (Prefs::GetInt(key, 0) == 1) {
        Log::Info(key + " Has Been Invoke Addition Action");
        return;
    }
    if (!Prefs::SetInt(key, 1)) {
        // Running it unmarked could run a migration twice; the next start tries again.
        Log::Error(key + " could not be marked as done; the action waits for the next start");
        return;
    }
    Log::Info(key + " begin Invoke Addition Action");
    try {
        // Calling an empty std::function would throw; such an entry simply counts as done.
        if (additionAction) additionAction();
    } catch (const std::exception& e) {
        Log::Error(key + " exception Invoke Addition Action : " + e.what());
        return;
    } catch (...) {
        // Values not derived from std::exception end up here; uncaught, they would break off the
        // loop in CheckAndInvoke.
        Log::Error(key + " exception Invoke Addition Action : unknown exception");
        return;
    }
    Log::Info(key + " end Invoke Addition Action");
}

void AppVersionAction::Start() { SetVersionActions(); }

void AppVersionAction::SetVersionActions() {
    std::vector<VersionAction> actions;  // e.g. {"1.2", "12", [this] { VersionCode_1_Action(); }}
    VersionAction::CheckAndInvoke(actions);
}
