#pragma once
// The level scene "ingame" from the game's own data, loaded headless, with a fresh save.
#include <filesystem>
#include <string>

#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "core/records/CarRecord.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UserDataRecord.h"
#include "core/time/TimeManager.h"
#include "driving/hud/CarParkUICtrl.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/level/Tip.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/canvas/Text.h"
#include "engine/device/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdNetworkService.h"
#include "services/ads/SDKManager.h"
#include "tests/support/EngineFixture.h"

namespace leveltest {

inline const std::filesystem::path kData = std::filesystem::path(GAME_SOURCE_DIR) / "data";

class LevelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        RecordDataExtensions::ResetRecordStore();
        engine::Resources::SetRoot(kData / "Resources");
        ASSERT_TRUE(engine::SceneManager::Configure(kData));
        engine::Screen::SetSize(1280, 720);
        // Interstitials fill at once; no rewarded video is ready unless a test says so.
        engine::AdNetworkService::Config ads;
        ads.loadLatency = 0;
        ads.rewardedFill = false;
        engine::AdNetworkService::ConfigureForTesting(ads);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Close();
        RecordDataExtensions::ResetRecordStore();
    }

    // Opens `level` (and stores it as the one to play), then loads the level scene.
    CarParkGameRule* Play(int level, const std::string& car = "car1") {
        auto user = Main::Sington()->GetUserData();
        user->set_nowlevel(level);
        user->set_nowcar(car);
        if (auto bus = RecordDataExtensions::TryGetCustom<CarRecord>(car)) bus->set_isunlcok(true);  // a level drives owned buses
        Main::Sington()->GetLevelData(level)->set_isunlcok(true);
        TimeManager::scale(1);  // as the loading scene leaves it
        engine::SceneManager::LoadSceneNow("ingame");
        Frames(1);
        return CarParkGameRule::single.get();
    }
    // Runs to the moment the player has control (3.3 s of game time after the scene started).
    void PastCountDown() { Seconds(3.5); }

    // A course tip holds the game until it is tapped: true while one is up, which is tapped as a
    // player does once it may close. `skip` is a tip someone else closes (the stunt lesson).
    bool TapShownTip(const Tip* skip = nullptr) {
        for (Tip* tip : engine::FindObjectsOfType<Tip>()) {
            if (tip == skip || !tip->gameObject()->activeInHierarchy()) continue;
            if (tip->readOver) Click({640, 360});
            else Seconds(0.05);
            return true;
        }
        return false;
    }

    void Post(const std::string& name) { NotificationCenter::DefaultCenter()->PostNotification(nullptr, name); }
    std::shared_ptr<UserDataRecord> User() { return Main::Sington()->GetUserData(); }
    std::shared_ptr<LevelDataRecord> LevelRecord(int n) { return Main::Sington()->GetLevelData(n); }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    std::string SceneName() {
        auto* s = engine::SceneManager::GetActiveScene();
        return s ? s->name : "";
    }
};

}  // namespace leveltest
