#pragma once
#include <memory>
#include <string>
#include <vector>

#include "driving/cameras/Camera2d.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class Blackboard;
class Text;
}
class CarControllerV2;
class CarParkUICtrl;
class LevelDataRecord;
class LevelGoal;
class RewardWatchAdButton;
class SavemePanel;
class SceneDataRecord;
class StuntAreaBg;
class StuntAreaCheck;
class StuntUIControl;

// The rules of the level scene "ingame": builds the level (background view, course, vehicle),
// runs the 3-2-1 count-down and the clock, feeds the HUD, awards cups by stunt score, keeps the
// coin tally and goods from the notifications, and ends the level in one win or one fail.
// Every change of the time scale goes through TimeManager.
class CarParkGameRule : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> startPosition;
    static inline engine::Ref<CarParkGameRule> single;
    engine::Ref<Camera2d> followCamera;
    engine::Ref<engine::GameObject> player;
    engine::Ref<CarControllerV2> userCar;
    engine::Ref<engine::Blackboard> carBlackBoard;
    std::vector<std::string> cameraList;
    engine::Ref<CarParkUICtrl> uiCtrl;
    int nowCameraIndex = 0;
    float time = 100;
    bool infiniteTime = true;
    bool isFail = false;
    bool isWin = false;
    int missionCount = 0;
    bool EditorLevel = false;
    bool isPause = false;
    int nowStar = 0;
    int nowGoods = 0;
    int totalGood = 0;
    int nowcupindex = 0;
    std::shared_ptr<LevelDataRecord> levelData;
    std::vector<engine::Vector3> carPositions;
    engine::Ref<StuntUIControl> stuntUIControl;
    engine::Ref<StuntAreaCheck> stuntAreaCheck;
    float nosAddSoundLength = 1.5f;
    float nosAddStepValue = 5;
    int cashAddStepValue = 10;
    std::shared_ptr<SceneDataRecord> sceneData;
    engine::Ref<StuntAreaBg> bgView;
    int EditorNowLevel = -1;
    std::string EditorNowCar;
    static inline engine::Ref<CarParkGameRule> instance;
    engine::Ref<SavemePanel> savemePanel;
    engine::Ref<engine::Text> TimeCount;
    // The line under the count-down digits that states the course's goal (hidden without one).
    engine::Ref<engine::Text> goalText;
    bool onground = false;
    engine::Ref<engine::Transform> foot;
    int dir = 0;
    bool down = false;
    engine::Ref<engine::GameObject> m_axis;
    // Whether the player may drive; the vehicle controller's flag follows it.
    bool playerControl = false;
    // Once the fail panel or save-me offer has started, the level can no longer be won.
    bool failCommitted = false;
    bool carDead = false;
    // ShowFail ran for this attempt: a second fail path of the same attempt shows nothing.
    bool failShown = false;

    // The user record's nowlevel.
    int level() const;
    void SetLevel(int value);
    engine::Behaviour* m_axis_ScrewGhostEffect();

    void Awake() override;
    void Start() override;
    void Update() override;

    void DoStart();
    void StartGame();
    // Puts the goal's text under the count-down; none, or an empty text, shows nothing.
    void ShowGoal(const LevelGoal* goal);
    engine::GameObject* ShowTip(const std::string& tipTemplateName);
    void ShowTip1();
    void CameraNextChange();
    void PlayLightSound();
    void CountScend();
    void HitSomeThing() {}

    // Notifications.
    void CarGetHurt();
    void EatStar();
    void EatCash();
    void EatNos();
    void ParkComplete();
    void GoodAdd();
    void GoodChange();
    void BusPeopleGoInOver();
    void NiceLand() {}
    void MissionComplete();
    void GameFail();
    void OutSide();

    // Outcome.
    void ShowWinUI();
    void DelayShowUI();
    void ShowWinButton();
    void CarDead();
    void DeadAndSetCameraFix();
    void ShowOutSideOver();
    void ShowGoodLoseOver();
    void ShowFail();
    void ShowFailAfterSaveme();
    void ShowAD();
    void ShowPause();
    void HidePause();

    // Exits.
    void OnMenu();
    void OnLevelSelect();
    void OnNextLevel();
    void OnReset();
    void SkipToNextLevel();
    void OnClickWatchVideo(RewardWatchAdButton* targetButton);

    // The vehicle's flag and blackboard, the camera's target, the ground probe.
    void SetPlayerControl(bool flag);
    float VehicleFloat(const std::string& name, float fallback) const;
    bool VehicleBool(const std::string& name) const;
    engine::Transform* CameraTarget() const;
    void SetCameraTarget(engine::Transform* target);
    bool ProbeGround(const engine::Vector3& from) const;
    void TipVehicleOver();
    static CarControllerV2* FindControllerOf(engine::GameObject* car);
    static engine::Blackboard* FindBlackboardOf(engine::GameObject* car);
    void HookWheelAlignment();
    // The vehicle's behaviour graph was refused at load: it could not be driven.
    static bool GraphRefused(engine::GameObject* car);
    // A paid continue: every pending fail of the lost attempt is withdrawn and the level runs on.
    void ResumeAfterContinue();

    // "Cover" when the build has it, else the garage.
    static std::string MenuScene();

    static void Reflect(engine::TypeInfo<CarParkGameRule>& t);

private:
    // A delayed call on real time that a win withdraws.
    void LaterFail(float seconds, void (CarParkGameRule::*step)(), const char* id = "LevelFail");
    void WithdrawPendingFails();
    void BackToGarage(const std::string& message);
    engine::Ref<engine::Behaviour> screwGhostEffect;
    bool countDownScheduled = false;
};
