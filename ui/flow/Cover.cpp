/*
 * Drives the title screen: the settings panel is shown and hidden by named tweens, with
 * isSettingOpen deciding which comes next, while help and play leave for another scene.
 */
#include "ui/flow/Cover.h"

#include "core/flow/ChangeScene.h"
#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/DataRecord.h"
#include "core/records/RecordStore.h"
#include "core/records/UserDataRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "ui/tween/UITween.h"

using namespace engine;

void Cover::Start() {
    Main::Sington();
    UITween::ShowTween("Cover");
}

void Cover::OnSetting() {
    if (isSettingOpen) {
        isSettingOpen = false;
        UITween::HideTween("Setting");
    } else {
        isSettingOpen = true;
        UITween::ShowTween("Setting");
    }
}

// Clears the flag as well, so that the next OnSetting opens the panel instead of hiding it again.
void Cover::OnCloseSetting() {
    UITween::HideTween("Setting");
    isSettingOpen = false;
}

void Cover::OnHelp() { ChangeScene::StartChange("Help", 2); }

void Cover::OnPlayer() {
    std::string target = "Garage";
    // A key never stored reads as 0, so the first Play goes to "ingame" and later ones to
    // "Garage".
    if (Prefs::GetInt(kFirstTimeKey, 0) == 0) {
        // The flag and the level land together; the level is stored even when the data's own
        // default is already 1, so the save names the level being played.
        RecordBatch first;
        Prefs::SetInt(kFirstTimeKey, 1);
        if (Main* main = Main::Sington())
            if (auto user = main->GetUserData()) {
                user->set_nowlevel(1);
                RecordStore::Save(user->FieldKey("nowlevel"), 1);
            }
        // A failed save is only logged; the player still goes on to the level.
        if (!first.Commit()) Log::Error("Cover: the first Play could not be saved", this);
        target = "ingame";
    }
    Loading::LoadScene(target, "Loading");
}

ENGINE_COMPONENT(Cover)
