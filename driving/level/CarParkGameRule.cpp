/*
 * Runs one attempt at a level, from building the course and vehicle to the win or fail screen.
 * Start loads everything, DoStart wires the vehicle to the stunt parts, and a count-down hands
 * over control through StartGame; Update then runs the clock and awards cups. Bus notifications
 * named like the methods bring in pickups, wins and fails. isFail marks a fail under way and
 * failCommitted one that can no longer be turned: a win withdraws the first kind and is refused
 * after the second. ResumeAfterContinue clears the fail flags for another try.
 */
#include "driving/level/CarParkGameRule.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/bus/NotificationCenter.h"
#include "core/flow/Loading.h"
#include "core/main/BuyCarHintRule.h"
#include "core/main/Main.h"
#include "core/records/CarOwnership.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/SceneDataRecord.h"
#include "core/records/UserDataRecord.h"
#include "core/sound/SoundSetting.h"
#include "core/time/TimeManager.h"
#include "driving/hud/CarParkUICtrl.h"
#include "driving/hud/ImageSlot.h"
#include "driving/level/LevelGoal.h"
#include "driving/level/SavemePanel.h"
#include "driving/level/WorldItemTipTrigger.h"
#include "driving/stunts/StuntAreaBg.h"
#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntMan.h"
#include "driving/stunts/StuntUIControl.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/audio/PlaylistController.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ReadAhead.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "services/rateme/RatemeLevelHandler.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/numbers/TextChangeAnimation.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {

// Null until Main exists and holds user data, so callers test it each time.
std::shared_ptr<UserDataRecord> User() {
    Main* main = Main::Sington();
    return main ? main->GetUserData() : nullptr;
}

// Coins and stars of a win, held at int's top.
int Capped(std::int64_t value) {
    // The clamp comes before the cast, since a larger value would not survive narrowing:
    // 3,000,000,000 becomes 2,147,483,647. Callers must do their sums in 64 bits for this to help.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A scaled delayed call on the rules that does nothing once they are gone.
void After(CarParkGameRule* rules, float seconds, std::function<void(CarParkGameRule&)> fn, bool unscaled) {
    // Pass unscaled as true for steps that must run while the time scale is 0; a scaled delay
    // would never end there.
    Ref<CarParkGameRule> self(rules);
    Tween::DelayedCall(seconds, [self, fn] {
        if (self) fn(*self);
    }, unscaled)->SetTarget(rules);
}

// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// not tested. Null means no match.
Transform* FindChildNamed(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* deeper = FindChildNamed(child, name)) return deeper;
    }
    return nullptr;
}

// Start subscribes to these names, and each is also the name of a method published in Reflect. A
// new notification needs an entry in both places.
const char* const kObserved[] = {"ParkComplete", "BusPeopleGoInOver", "MissionComplete", "GameFail",
                                 "OutSide",      "GoodChange",        "GoodAdd",         "NiceLand",
                                 "CarGetHurt",   "EatStar",           "EatCash",         "EatNos"};

// Ahead of the level scene, behind the loading screen: the course, the vehicle and the view
// Start places, each read and built in a frame of its own.
void PlanLevelReadAhead() {
    auto user = User();
    if (!user) return;
    auto ahead = [](const std::string& path) {
        // A path with no file is passed over silently here; Start is the one to report it.
        if (!Resources::Resolve(path, {".json"}).empty()) ReadAhead::Template(path);
    };
    ahead("Level/Level" + std::to_string(user->nowlevel()));
    // DrivableCar is applied just as in Start, so the vehicle read ahead is the one that gets
    // built.
    ahead("Bus/" + CarOwnership::DrivableCar(user->nowcar()));
    if (auto scene = RecordDataExtensions::TryGetCustom<SceneDataRecord>(user->nowScene())) {
        ahead("View/" + std::to_string(scene->viewId()));
        ahead("View/CloudRoot");
    }
}
// The comma expression registers the plan while the program's globals are set up, before the
// "ingame" scene can be loaded. The constant only gives the call a place to run.
const bool kLevelReadAheadPlanned = (ReadAhead::Plan("ingame", PlanLevelReadAhead), true);

}  // namespace

int CarParkGameRule::level() const {
    auto user = User();
    return user ? user->nowlevel() : 0;
}

void CarParkGameRule::SetLevel(int value) {
    if (auto user = User()) user->set_nowlevel(value);
}

// Looked up on first use and then kept. A miss is tried again on the next call, which matters
// because Start finds m_axis only at its very end.
Behaviour* CarParkGameRule::m_axis_ScrewGhostEffect() {
    if (!screwGhostEffect && m_axis)
        screwGhostEffect = dynamic_cast<Behaviour*>(m_axis->GetComponent("ScrewGhostEffect"));
    return screwGhostEffect.get();
}

// A negative index means the build has no "Cover" scene, and the garage serves as the menu.
std::string CarParkGameRule::MenuScene() {
    return SceneManager::GetBuildIndexByName("Cover") >= 0 ? "Cover" : "Garage";
}

void CarParkGameRule::Awake() {
    single = this;
    instance = this;
    SDKManager::Instance()->ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    auto user = User();
    if (!user) return;
    // The overrides are written into the user data here in Awake, so that Start already reads the
    // chosen level and vehicle.
    if (EditorNowLevel > 0) user->set_nowlevel(EditorNowLevel);
    if (!EditorNowCar.empty()) user->set_nowcar(EditorNowCar);
}

// The shared way out when Start cannot go on. The flags stop the clock and keep Update and
// GameFail from raising a fail panel over the message; the scene changes only once the player
// presses OK.
void CarParkGameRule::BackToGarage(const std::string& message) {
    Log::Error(message, this);
    isPause = true;
    isFail = true;  // nothing of the level may run on
    MessageBox::ShowTip(message, "OK", [] { Loading::LoadScene("Garage", "Loading"); });
}

// The order matters: user data, level record, course, vehicle, wiring, count-down. Each failed
// step that the level cannot do without returns early, so no count-down is scheduled and control
// is never handed over.
void CarParkGameRule::Start() {
    if (auto* bus = NotificationCenter::DefaultCenter())
        for (const char* name : kObserved) bus->AddObserver(this, name);
    Main* main = Main::Sington();
    auto user = User();
    if (!main || !user) {
        BackToGarage("No player data: back to the garage.");
        return;
    }

    // Background view under the camera, with its clouds.
    sceneData = RecordDataExtensions::TryGetCustom<SceneDataRecord>(user->nowScene());
    // The view is optional: a missing one is only logged, unlike a missing course or vehicle.
    if (sceneData) {
        const std::string viewPath = "View/" + std::to_string(sceneData->viewId());
        if (Resources::Resolve(viewPath, {".json"}).empty())
            Log::Warning("No background view " + viewPath, this);
        else
            bgView = StuntAreaBg::Build(viewPath, followCamera.get());
    }

    levelData = main->GetNowLevelData();
    // A record with an empty key counts as no level at all.
    if (!levelData || levelData->Key().empty()) {
        BackToGarage("Level " + std::to_string(level()) + " does not exist: back to the garage.");
        return;
    }
    if (uiCtrl) uiCtrl->RefreshTargetScore(levelData->g1st());
    // All three cups start hidden; Update shows them one by one as the score passes their marks.
    for (const char* cup : {"Cup1", "Cup2", "Cup3"}) UITween::SetTweenHide(cup);

    // An editor level brings its own course, so none is loaded. Its clock starts at 1 and counts
    // up in Update, which keeps it clear of the time-out at 0.
    if (!EditorLevel) {
        const std::string coursePath = "Level/Level" + std::to_string(level());
        GameObject* course = Resources::Resolve(coursePath, {".json"}).empty() ? nullptr : InstantiateResource(coursePath);
        if (!course) {
            BackToGarage("Level " + std::to_string(level()) + " has no course yet: back to the garage.");
            return;
        }
        ShowGoal(LevelGoal::Of(course));
        time = levelData->Time();
    } else {
        ShowGoal(nullptr);
        time = 1;
    }

    // Searched for only after the course is built, so that one belonging to the course is found
    // too. It is removed once the vehicle is wired.
    Ref<GameObject> carStartPoint = GameObject::Find("CarStartPoint");
    // A vehicle already set in the scene is kept as it is; only an empty slot is filled from the
    // user's choice.
    if (!player) {
        const std::string carKey = CarOwnership::DrivableCar(user->nowcar());
        const std::string carPath = "Bus/" + carKey;
        GameObject* car = Resources::Resolve(carPath, {".json"}).empty() ? nullptr : InstantiateResource(carPath);
        if (!car) {
            BackToGarage("Vehicle '" + carKey + "' is missing: back to the garage.");
            return;
        }
        // The vehicle exists by now, so it is destroyed before leaving. Otherwise it would stand
        // in the scene behind the message.
        if (GraphRefused(car)) {
            Destroy(car);
            BackToGarage("Vehicle '" + user->nowcar() + "' cannot be driven (its behaviour graph was refused): back to the garage.");
            return;
        }
        if (startPosition) car->transform()->SetPosition(startPosition->position());
        player = car;
        userCar = FindControllerOf(car);
        SetCameraTarget(car->transform());
    }
    // Needs player to be set, and comes before the HUD set-up below, which reads the nitro values
    // through stuntUIControl.
    DoStart();
    if (carStartPoint) Destroy(carStartPoint.get());
    missionCount = static_cast<int>(GameObject::FindGameObjectsWithTag("MissionPoint").size());

    // Count-down on game time from now: the tip, 3-2-1, control at 3.3 s, "go" at 3.9 s. All
    // steps share one clock, so control comes exactly 0.6 s before "go".
    const float d = 0.9f;
    if (level() == 1) After(this, 0.3f, [](CarParkGameRule& r) { r.ShowTip1(); }, false);
    After(this, d, [](CarParkGameRule&) {
        SoundSetting::PlaySound("ready");
        UITween::ShowTween("StartAnim");
    }, false);
    // With d at 0.9 the digits change 1.9 s and 2.9 s from now.
    After(this, d + 1, [](CarParkGameRule& r) {
        if (r.TimeCount) r.TimeCount->SetText("2");
    }, false);
    After(this, d + 2, [](CarParkGameRule& r) {
        if (r.TimeCount) r.TimeCount->SetText("1");
    }, false);
    After(this, d + 3 - 0.6f, [](CarParkGameRule& r) { r.StartGame(); }, false);
    After(this, d + 3, [](CarParkGameRule&) {
        UITween::HideTween("StartAnim");
        SoundSetting::PlaySound("go");
    }, false);
    countDownScheduled = true;
    // Holds the level clock, and the next line the controls, until StartGame runs 3.3 s from now.
    isPause = true;
    SetPlayerControl(false);

    if (uiCtrl) uiCtrl->FreashGoodData(" " + std::to_string(nowStar));
    if (uiCtrl && stuntUIControl) {
        float n = stuntUIControl->carNosValue();
        float m = stuntUIControl->carMaxNosValue();
        uiCtrl->SetNos(n, m, true);
        if (ImageSlot* slot = uiCtrl->nosImageSlot.get()) {
            slot->FreshInfo(n, true);
            // The gauge speed is in shares per second, so that one pickup fills in just the length
            // of its sound: a step of 20 on a maximum of 100 over 0.5 s gives 0.4. A zero divisor
            // leaves the speed alone.
            if (slot->maxSlot != 0 && nosAddSoundLength != 0)
                slot->maxDelataSpeed = nosAddStepValue / slot->maxSlot / nosAddSoundLength;
        }
    }
    // World tips are for the first level only.
    if (level() != 1)
        for (auto* tip : FindObjectsOfType<WorldItemTipTrigger>()) tip->gameObject()->SetActive(false);
    // EatCash adds this amount per pickup, and the win screen divides by it to count the pickups
    // again.
    cashAddStepValue = levelData->exmoney();
    if (player) foot = FindChildNamed(player->transform(), "foot");
    m_axis = GameObject::Find("m_axis");
}

// Ties the current player to the view, the stunt checks and the stunt HUD. A vehicle placed in the
// scene may come without userCar, so it is looked up here.
void CarParkGameRule::DoStart() {
    if (!player) return;
    if (!userCar) userCar = FindControllerOf(player.get());
    stuntAreaCheck = player->GetComponentInChildren<StuntAreaCheck>(true);
    HookWheelAlignment();
    if (bgView) bgView->targetStuntAreaCheck = stuntAreaCheck;
    if (stuntAreaCheck) {
        stuntAreaCheck->followCamera = followCamera;
        stuntAreaCheck->stuntUiControl = stuntUIControl;
    }
    carBlackBoard = FindBlackboardOf(player.get());
    if (stuntUIControl) {
        stuntUIControl->carBlackBoard = carBlackBoard;
        stuntUIControl->motoStuntSkillConfigure =
            dynamic_cast<Behaviour*>(player->GetComponent("StuntSkillConfigure"));
    }
    // The crash close-ups look at this vehicle's rider.
    Ref<StuntMan> rider = player->GetComponentInChildren<StuntMan>(true);
    // The hook is static and can outlive this vehicle. It therefore holds a Ref and returns null
    // once the rider is gone.
    Camera2d::riderBody = [rider]() -> Transform* { return rider ? rider->dollPelvis.get() : nullptr; };
}

// The end of the count-down: the level clock starts to run in Update from here.
void CarParkGameRule::StartGame() {
    SetPlayerControl(true);
    isPause = false;
    // The goal was for the count-down; driving, it would only cover the road.
    if (goalText) goalText->gameObject()->SetActive(false);
}

// No goal and an empty goal text both hide the label instead of leaving a blank one up.
void CarParkGameRule::ShowGoal(const LevelGoal* goal) {
    if (!goalText) return;
    const std::string said = goal ? goal->text : "";
    goalText->SetText(said);
    goalText->gameObject()->SetActive(!said.empty());
}

// Returns null after a warning when the template is missing, so a caller that uses the result must
// test it.
GameObject* CarParkGameRule::ShowTip(const std::string& tipTemplateName) {
    if (Resources::Resolve(tipTemplateName, {".json"}).empty()) {
        Log::Warning("No tip template " + tipTemplateName, this);
        return nullptr;
    }
    return InstantiateResource(tipTemplateName);
}

void CarParkGameRule::ShowTip1() { ShowTip("Tip1"); }

void CarParkGameRule::CameraNextChange() {
    if (!playerControl || cameraList.empty()) return;
    // Wraps round: with three cameras, index 2 goes back to 0. Only the index changes here.
    nowCameraIndex = (nowCameraIndex + 1) % static_cast<int>(cameraList.size());
}

void CarParkGameRule::PlayLightSound() { SoundSetting::PlaySound("Ready", 1, 1); }

void CarParkGameRule::CountScend() {
    if (TimeCount) TimeCount->SetText("3");
    // The held count of whole seconds, one a second of game time.
    After(this, 1, [](CarParkGameRule& r) {
        // Tested before the step, so a count from 2 goes to 1, then 0, and the following call ends
        // the chain.
        if (r.time <= 0) return;
        Log::Info(".......time" + std::to_string(r.time));
        r.time -= 1;
        r.CountScend();
    }, false);
}

void CarParkGameRule::Update() {
    if (player) foot = FindChildNamed(player->transform(), "foot");
    // Without a foot the last ground state stays. The ghost effect on the next line is switched
    // only when that state changes.
    if (foot) onground = ProbeGround(foot->position());
    if (Behaviour* ghost = m_axis_ScrewGhostEffect(); ghost && ghost->enabled() != onground) ghost->SetEnabled(onground);

    // An editor level counts up and a normal one counts down; infiniteTime holds the normal clock
    // still.
    if (!isPause) {
        if (EditorLevel)
            time += Time::deltaTime();
        else if (time > 0 && !infiniteTime)
            time -= Time::deltaTime();
    }
    // isFail is set at once, so the fail is scheduled one time and not again on each frame of the
    // one-second wait. A win in that second still counts.
    if (time <= 0 && !isFail && !isWin) {
        isFail = true;
        LaterFail(1, &CarParkGameRule::ShowFail);
    }

    if (uiCtrl && player) {
        // A vehicle with no tank size shows an empty gauge instead of dividing by zero.
        float maxGas = VehicleFloat("MaxGas", 0);
        uiCtrl->SetGas(maxGas != 0 ? VehicleFloat("Gas", 0) / maxGas : 0);
        uiCtrl->SetNos(VehicleFloat("nosValue", 0), VehicleFloat("MaxNosValue", 0), false);
    }
    // The camera lets go of a finished vehicle once; afterwards there is no target and the test
    // fails early.
    if (CameraTarget() && VehicleBool("finishToDeath")) SetCameraTarget(nullptr);

    if (levelData && stuntUIControl) {
        float score = stuntUIControl->stuntTotalScore;
        // Cups are earned strictly in order, one a frame at most. With marks at 100, 200 and 300,
        // a jump to 350 gives the three cups on three successive frames. The index becomes the
        // star count of the win.
        if (nowcupindex == 0 && levelData->g1st() <= score) {
            nowcupindex = 1;
            UITween::ShowTween("Cup1");
            if (uiCtrl) uiCtrl->RefreshTargetScore(levelData->g2st());
        } else if (nowcupindex == 1 && levelData->g2st() <= score) {
            nowcupindex = 2;
            UITween::ShowTween("Cup2");
            if (uiCtrl) uiCtrl->RefreshTargetScore(levelData->g3st());
        } else if (nowcupindex == 2 && levelData->g3st() <= score) {
            nowcupindex = 3;
            UITween::ShowTween("Cup3");
        }
    }
}

// ---- notifications ----

void CarParkGameRule::CarGetHurt() {
    if (uiCtrl) uiCtrl->SetHp(VehicleFloat("Hp", 0), VehicleFloat("MaxHp", 0));
}

// nowStar is paid out as coins at the win, so a star pickup is worth one coin.
void CarParkGameRule::EatStar() {
    nowStar += 1;
    if (uiCtrl) uiCtrl->FreashGoodData(" " + std::to_string(nowStar));
}

// Cash goes into the same tally as stars. With a step of 50, two cash and one star make 101, and
// the win screen's whole-number division still reads two pickups.
void CarParkGameRule::EatCash() {
    nowStar += cashAddStepValue;
    if (uiCtrl) uiCtrl->FreashGoodData(" " + std::to_string(nowStar));
}

void CarParkGameRule::EatNos() {
    if (stuntUIControl) stuntUIControl->SetCarNosValue(stuntUIControl->carNosValue() + nosAddStepValue);
}

// Takes control away; BusPeopleGoInOver gives it back when boarding is over.
void CarParkGameRule::ParkComplete() { SetPlayerControl(false); }

// Raises the total to collect, while GoodChange raises the number collected; the HUD shows them as
// "2/5".
void CarParkGameRule::GoodAdd() {
    totalGood += 1;
    if (uiCtrl) uiCtrl->FreashGoodData(std::to_string(nowGoods) + "/" + std::to_string(totalGood));
}

void CarParkGameRule::GoodChange() {
    nowGoods += 1;
    if (uiCtrl) uiCtrl->FreashGoodData(std::to_string(nowGoods) + "/" + std::to_string(totalGood));
}

void CarParkGameRule::BusPeopleGoInOver() {
    SetPlayerControl(true);
    nowGoods += 1;
    if (uiCtrl) uiCtrl->FreashGoodData(std::to_string(nowGoods) + "/" + std::to_string(totalGood));
}

// ---- win ----

void CarParkGameRule::MissionComplete() {
    // A fail that is scheduled but not yet committed loses to a win. If GameFail came a second
    // ago, its delayed ShowFail is withdrawn below and isFail is cleared; after failCommitted the
    // win is ignored.
    if (isWin || failCommitted) return;
    isPause = true;
    isFail = false;
    isWin = true;
    WithdrawPendingFails();
    TimeManager::scale(0.5f);
    PlaylistController::StopAllPlaylists();
    SoundSetting::PlaySound("LevelComplete");
    if (levelData) {
        levelData->positions = carPositions;
        levelData->Set_positions();
    }
    // Counted in real time, so the half speed set above does not stretch the wait.
    After(this, 1.5f, [](CarParkGameRule& r) { r.ShowWinUI(); }, true);
}

void CarParkGameRule::ShowWinUI() {
    TimeManager::scale(0);
    SetPlayerControl(false);
    ShowAD();
    // The game is frozen by now, so only an unscaled delay can reach DelayShowUI.
    After(this, 0.1f, [](CarParkGameRule& r) { r.DelayShowUI(); }, true);
}

// Shows the win and books it. The rewards are saved before the delayed animations start, so
// leaving the screen early does not lose them.
void CarParkGameRule::DelayShowUI() {
    const int c = nowcupindex;
    if (uiCtrl) uiCtrl->OpenWin();
    // Everything is hidden first, so that only the stars earned this time appear.
    for (const char* name : {"winOver", "winButton", "Star1", "Star2", "Star3"}) UITween::SetTweenHide(name);
    for (int i = 1; i <= c; ++i) {
        UITween::ShowTween("Star" + std::to_string(i));
        SoundSetting::PlaySound("level_star" + std::to_string(i), 1, 1, 1 + 0.5f * static_cast<float>(i - 1));
    }
    // Half a second per star: three stars hold back "winOver" for 1.5 s.
    const float D = 0.5f * static_cast<float>(c);

    // The win's stars, the next level and its coins land together or not at all; the level's
    // record is read again first, so a change made since the start is paid from.
    RecordBatch win;
    if (levelData) RecordDataExtensions::Refresh(*levelData);
    int bonus = 0, gained = 0;
    if (levelData) {
        int s = levelData->nowStars();
        // Only stars beyond the level's best are paid. With 1 on record, 3 now and a starMoney of
        // 100, the bonus is 200 and gained is 2. An equal or poorer run pays no bonus and leaves
        // the record alone.
        if (c > s) {
            bonus = Capped(static_cast<std::int64_t>(levelData->starMoney()) * (c - s));
            levelData->set_nowStars(c);
            gained = c - s;
        }
    }
    auto user = User();
    // The user's total grows by the new stars only, so replaying a level does not count its old
    // ones again.
    if (user) user->set_nowStars(Capped(static_cast<std::int64_t>(user->nowStars()) + gained));
    if (Main* main = Main::Sington()) {
        auto next = main->GetLevelData(level() + 1);
        // The next level opens on any win, even one without stars. After the last level there is
        // no record with a key to open.
        if (next && !next->Key().empty()) next->set_isunlcok(true);
    }
    const int starMoney = levelData ? levelData->starMoney() : 0;
    // A level that pays nothing per cash pickup has no pickups to count.
    const int pickups = cashAddStepValue != 0 ? nowStar / cashAddStepValue : 0;
    const std::string starsLine = "x" + std::to_string(gained) + "        x" + std::to_string(starMoney);
    const std::string coinsLine = "x" + std::to_string(pickups) + "        x" + std::to_string(cashAddStepValue);
    if (uiCtrl) uiCtrl->SetWinInfo(bonus, nowStar, starsLine, coinsLine);
    // The star bonus plus everything picked up, capped once more because the sum of two ints may
    // be too large for one.
    const int total = Capped(static_cast<std::int64_t>(bonus) + nowStar);
    Main::EarnMoney(total, false);
    // A failed save is only logged; the win screen carries on as usual.
    if (!win.Commit()) Log::Error("CarParkGameRule: the win could not be saved", this);

    After(this, D, [](CarParkGameRule&) { UITween::ShowTween("winOver"); }, true);
    After(this, D + 1, [total](CarParkGameRule& r) {
        TextChangeAnimation* roll = r.uiCtrl && r.uiCtrl->totalBonus
                                        ? r.uiCtrl->totalBonus->GetComponent<TextChangeAnimation>()
                                        : nullptr;
        if (roll)
            roll->ChangeNum(total);
        else if (r.uiCtrl && r.uiCtrl->totalBonus)
            r.uiCtrl->totalBonus->SetText(std::to_string(total));
        // The next step starts half a second before the total stops rolling; without an animation
        // the roll is taken as one second.
        float rollTime = roll ? roll->changeTime : 1;
        After(&r, rollTime - 0.5f, [](CarParkGameRule& rr) {
            auto u = User();
            Ref<CarParkGameRule> self(&rr);
            // The win button waits for this callback, so the player cannot leave before it has
            // run. The Ref covers a scene that is gone by then.
            RatemeLevelHandler::Instance()->CompleteLevel("level_" + std::to_string(u ? u->nowlevel() : 0), [self] {
                if (self) self->ShowWinButton();
            });
        }, true);
    }, true);
}

void CarParkGameRule::ShowWinButton() {
    UITween::ShowTween("winButton");
    if (BuyCarHintRule::CheckContentCondition()) {
        if (uiCtrl && uiCtrl->buycarHint) uiCtrl->buycarHint->SetActive(true);
        BuyCarHintRule::OpenHint();
    }
}

// ---- fails ----

void CarParkGameRule::LaterFail(float seconds, void (CarParkGameRule::*step)(), const char* id) {
    Ref<CarParkGameRule> self(this);
    Tween::DelayedCall(seconds, [self, step] {
        if (self && !self->isWin) ((*self).*step)();
    }, true)->SetId(id)->SetTarget(this);
}

// Covers both ways a fail can be waiting: tweens by id and invokes by method name. A new delayed
// fail step has to be added here, or it could strike after a win or a continue.
void CarParkGameRule::WithdrawPendingFails() {
    Tween::Kill("GameFail");
    Tween::Kill("LevelFail");
    CancelInvoke("ShowOutSideOver");
    CancelInvoke("DeadAndSetCameraFix");
}

void CarParkGameRule::ResumeAfterContinue() {
    // One fail per attempt: whatever the lost attempt still had scheduled goes with it.
    WithdrawPendingFails();
    // With the flags cleared the attempt can fail or win again. The clock is not touched here: a
    // countdown still at or below 0 would set off a new fail in the next Update.
    isFail = false;
    failCommitted = false;
    carDead = false;
    failShown = false;
    isPause = false;
    if (stuntUIControl) stuntUIControl->Rearm();
}

// For the two seconds before ShowFail the fail is not committed, so a win in that time overrides
// it.
void CarParkGameRule::GameFail() {
    if (isFail || isWin) return;
    isFail = true;
    LaterFail(2, &CarParkGameRule::ShowFail, "GameFail");
}

void CarParkGameRule::OutSide() {
    if (isWin) return;
    SetPlayerControl(false);
    // Tested before isFail is set below, so only the first report schedules the crash message.
    // During another fail the slow motion and the tipping still happen, but that fail keeps its
    // own ending.
    if (!isFail) Invoke("ShowOutSideOver", 1.5f);
    TimeManager::scale(0.5f);
    TipVehicleOver();
    isFail = true;
}

void CarParkGameRule::CarDead() {
    // A fail already under way keeps its own path; a second crash message would follow it.
    if (carDead || isFail || isWin) return;
    carDead = true;
    isFail = true;
    // Started by name, so that WithdrawPendingFails can cancel it if a win comes first.
    Invoke("DeadAndSetCameraFix", 0.1f);
}

void CarParkGameRule::DeadAndSetCameraFix() {
    if (player) {
        // An empty object at the vehicle's last pose takes over as camera target, so the view
        // stays at the crash whatever becomes of the vehicle.
        GameObject* wreck = GameObject::Create("CarDeadPoint");
        wreck->transform()->SetPosition(player->transform()->position());
        wreck->transform()->SetRotation(player->transform()->rotation());
        SetCameraTarget(wreck->transform());
    }
    ShowOutSideOver();
}

void CarParkGameRule::ShowOutSideOver() {
    if (isWin) return;
    // From here the crash is final: MissionComplete no longer turns it into a win. The panel
    // follows two seconds after the message.
    failCommitted = true;
    TimeManager::scale(0.5f);
    if (uiCtrl) uiCtrl->ShowInfo("Your vehicle crashed!");
    LaterFail(2, &CarParkGameRule::ShowFail);
    SoundSetting::PlaySound("TimeOut");
}

void CarParkGameRule::ShowGoodLoseOver() {
    // Losing goods is a fail only when none are left.
    if (nowGoods != 0 || isWin) return;
    isFail = true;
    failCommitted = true;
    if (uiCtrl) uiCtrl->ShowInfo("All the goods lost!");
    LaterFail(2, &CarParkGameRule::ShowFail);
    SoundSetting::PlaySound("TimeOut");
}

void CarParkGameRule::ShowFail() {
    if (isWin) return;
    // Several delayed fails may end here, for instance a time-out and a crash; the first one to
    // arrive is shown.
    if (failShown) return;  // this attempt's fail already has its offer or its panel
    failShown = true;
    failCommitted = true;
    if (uiCtrl) uiCtrl->SetFailType();
    // When the panel is missing or declines to open, the fail screen comes at once. Otherwise the
    // offer is up and the fail screen is held back.
    if (!savemePanel || !savemePanel->ShowPanelWithCheck()) ShowFailAfterSaveme();
}

void CarParkGameRule::ShowFailAfterSaveme() {
    PlaylistController::StopAllPlaylists();
    SoundSetting::PlaySound("Fail");
    TimeManager::scale(0);
    ShowAD();
    // Unscaled, because the time scale has just been set to 0.
    After(this, 0.1f, [](CarParkGameRule& r) {
        if (r.uiCtrl) r.uiCtrl->OpenFail();
    }, true);
    SetPlayerControl(false);
}

void CarParkGameRule::ShowAD() { SDKManager::Instance()->ShowInterstitialAdByCheckAllAdTypes(false, "", true); }

// ---- pause and exits ----

void CarParkGameRule::ShowPause() {
    // After a fail or a win the game has its own screens and time scale, which a pause would
    // disturb.
    if (isFail || isWin) return;
    SDKManager::Instance()->ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    TimeManager::scale(0);
    if (uiCtrl) uiCtrl->OpenPause();
}

void CarParkGameRule::HidePause() {
    if (uiCtrl) uiCtrl->ClosePause();
    // A second of real time passes before play resumes; game time stands still during a pause, so
    // a scaled delay would not end.
    After(this, 1, [](CarParkGameRule& r) {
        // A fail or win that came meanwhile keeps its own time scale.
        if (!r.isFail && !r.isWin) TimeManager::scale(1);
    }, true);
}

void CarParkGameRule::OnMenu() {
    // The scale is shared by the whole game, so a pause or end screen that left it at 0 would
    // otherwise carry over into the next scene.
    TimeManager::scale(1);
    Loading::LoadScene(MenuScene(), "Loading");
}

void CarParkGameRule::OnLevelSelect() {
    TimeManager::scale(1);
    Loading::LoadScene("Garage", "Loading");
}

void CarParkGameRule::OnNextLevel() {
    Main* main = Main::Sington();
    auto next = main ? main->GetLevelData(level() + 1) : nullptr;
    // The level number moves on only when the next record exists. After the last level it stays,
    // and the menu opens instead of the garage.
    if (next && !next->Key().empty()) {
        SetLevel(level() + 1);
        Loading::LoadScene("Garage", "Loading");
    } else {
        Loading::LoadScene(MenuScene(), "Loading");
    }
}

void CarParkGameRule::OnReset() {
    TimeManager::scale(1);
    Scene* scene = gameObject()->scene();
    // Loads the same scene again; the level number is unchanged, so Start builds the same course.
    // Without a scene, "ingame" is used.
    Loading::LoadScene(scene ? scene->name : "ingame", "Loading");
}

void CarParkGameRule::SkipToNextLevel() {
    SetLevel(level() + 1);
    if (Main* main = Main::Sington()) {
        // level() already returns the new number here, so this opens the level being skipped to.
        // OnReset then reloads the scene, and Start reads that number.
        auto next = main->GetLevelData(level());
        if (next && !next->Key().empty()) next->set_isunlcok(true);
    }
    OnReset();
}

void CarParkGameRule::OnClickWatchVideo(RewardWatchAdButton* targetButton) {
    SDKManager::Instance()->WatchRewardAd(targetButton);
}

// Methods reached by string, such as "ShowOutSideOver" through Invoke and the names in kObserved,
// are published here under those same names. Renaming one means changing every string that refers
// to it.
void CarParkGameRule::Reflect(TypeInfo<CarParkGameRule>& t) {
    t.field("startPosition", &CarParkGameRule::startPosition)
        .field("followCamera", &CarParkGameRule::followCamera)
        .field("player", &CarParkGameRule::player)
        .field("userCar", &CarParkGameRule::userCar)
        .field("cameraList", &CarParkGameRule::cameraList)
        .field("uiCtrl", &CarParkGameRule::uiCtrl)
        .field("nowCameraIndex", &CarParkGameRule::nowCameraIndex)
        .field("time", &CarParkGameRule::time)
        .field("infiniteTime", &CarParkGameRule::infiniteTime)
        .field("isFail", &CarParkGameRule::isFail)
        .field("isWin", &CarParkGameRule::isWin)
        .field("missionCount", &CarParkGameRule::missionCount)
        .field("EditorLevel", &CarParkGameRule::EditorLevel)
        .field("isPause", &CarParkGameRule::isPause)
        .field("nowStar", &CarParkGameRule::nowStar)
        .field("nowGoods", &CarParkGameRule::nowGoods)
        .field("totalGood", &CarParkGameRule::totalGood)
        .field("nowcupindex", &CarParkGameRule::nowcupindex)
        .field("carPositions", &CarParkGameRule::carPositions)
        .field("stuntUIControl", &CarParkGameRule::stuntUIControl)
        .field("nosAddSoundLength", &CarParkGameRule::nosAddSoundLength)
        .field("nosAddStepValue", &CarParkGameRule::nosAddStepValue)
        .field("cashAddStepValue", &CarParkGameRule::cashAddStepValue)
        .field("bgView", &CarParkGameRule::bgView)
        .field("EditorNowLevel", &CarParkGameRule::EditorNowLevel)
        .field("EditorNowCar", &CarParkGameRule::EditorNowCar)
        .field("savemePanel", &CarParkGameRule::savemePanel)
        .field("TimeCount", &CarParkGameRule::TimeCount)
        .field("goalText", &CarParkGameRule::goalText)
        .field("onground", &CarParkGameRule::onground)
        .field("dir", &CarParkGameRule::dir)
        .field("down", &CarParkGameRule::down)
        .field("m_axis", &CarParkGameRule::m_axis)
        .method("StartGame", &CarParkGameRule::StartGame)
        .method("ShowTip1", &CarParkGameRule::ShowTip1)
        .method("CameraNextChange", &CarParkGameRule::CameraNextChange)
        .method("PlayLightSound", &CarParkGameRule::PlayLightSound)
        .method("CountScend", &CarParkGameRule::CountScend)
        .method("HitSomeThing", &CarParkGameRule::HitSomeThing)
        .method("CarGetHurt", &CarParkGameRule::CarGetHurt)
        .method("EatStar", &CarParkGameRule::EatStar)
        .method("EatCash", &CarParkGameRule::EatCash)
        .method("EatNos", &CarParkGameRule::EatNos)
        .method("ParkComplete", &CarParkGameRule::ParkComplete)
        .method("GoodAdd", &CarParkGameRule::GoodAdd)
        .method("GoodChange", &CarParkGameRule::GoodChange)
        .method("BusPeopleGoInOver", &CarParkGameRule::BusPeopleGoInOver)
        .method("NiceLand", &CarParkGameRule::NiceLand)
        .method("MissionComplete", &CarParkGameRule::MissionComplete)
        .method("GameFail", &CarParkGameRule::GameFail)
        .method("OutSide", &CarParkGameRule::OutSide)
        .method("CarDead", &CarParkGameRule::CarDead)
        .method("DeadAndSetCameraFix", &CarParkGameRule::DeadAndSetCameraFix)
        .method("ShowOutSideOver", &CarParkGameRule::ShowOutSideOver)
        .method("ShowGoodLoseOver", &CarParkGameRule::ShowGoodLoseOver)
        .method("ShowFail", &CarParkGameRule::ShowFail)
        .method("ShowFailAfterSaveme", &CarParkGameRule::ShowFailAfterSaveme)
        .method("ShowPause", &CarParkGameRule::ShowPause)
        .method("HidePause", &CarParkGameRule::HidePause)
        .method("OnMenu", &CarParkGameRule::OnMenu)
        .method("OnLevelSelect", &CarParkGameRule::OnLevelSelect)
        .method("OnNextLevel", &CarParkGameRule::OnNextLevel)
        .method("OnReset", &CarParkGameRule::OnReset)
        .method("SkipToNextLevel", &CarParkGameRule::SkipToNextLevel);
}

ENGINE_COMPONENT(CarParkGameRule)
