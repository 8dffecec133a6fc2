#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Blackboard;
class Image;
class Sprite;
class Text;
}  // namespace engine
class CarParkGameRule;
class StuntButton;
class StuntRecord;
class StuntSkillConfigure;
class Tip;

// The stunt quick-time controller of the level scene. A flight into a stunt area switches the
// world into stunt time (heavier gravity, the stunt panel, slow motion); one of the unlocked
// stunts is chosen and its numbered buttons shown one after another; tapping them in order scores
// the stunt and the rider performs it. The vehicle's nitro lives on its blackboard.
class StuntUIControl : public engine::Behaviour {
public:
    engine::Ref<CarParkGameRule> gameRule;
    engine::Ref<engine::Behaviour> motoStuntSkillConfigure;
    std::vector<engine::Ref<StuntButton>> stuntButtonList;
    bool setButtonTextWithComboIndex = true;
    std::vector<engine::Ref<engine::Transform>> stuntButtonBasePositions;
    float buttonMinOffset = 20;
    float buttonRadiu = 80;
    engine::Vector2 boardLimit{400, 250};
    int caculateButtonOffsetLimit = 300;
    int caculateButtonOffsetCount = 0;
    engine::Ref<Tip> stuntButtonTip;
    std::string showNextStuntButtonId = "ShowNextStuntButtonId";
    float showButtonTweenDuration = 0.2f;
    float stuntButtonShowTimeInterval = 0.1f;
    float tweenTimeScaleDuration = 0.5f;
    float stuntTimeScale = 0.5f;
    float stuntButtonFailInterval = 1;
    std::string uiControlsTweenName;
    std::string stuntControlTweenName;
    bool loopStunts = false;
    float startStuntButtonDelay = 0;
    float nosValueDecreaseSpeed = 1;
    float nosValueAdjustOffset = 2;
    bool countNosInStuntArea = false;
    float tweenNosToZeroDuration = 2;
    bool breakStuntWhileFail = false;
    engine::Vector3 normalGravity{0, -9.5f, 0};
    engine::Vector3 stuntGravity{0, -18, 0};
    engine::Ref<engine::Text> preStuntDataLeftTimeText;

    // Scoring and the rating picture.
    float stuntTotalScore = 0;
    int currentStuntScore = 0;
    engine::Ref<engine::Text> currentStuntScoreText;
    std::string currentStuntScoreTextTweenName;
    float stuntScoreTextDuration = 1;
    std::string currentStuntCoinTextHeadStr = "+ ";
    engine::Ref<engine::Text> currentStuntCoinText;
    engine::Ref<engine::Image> evaluateImage;
    std::vector<engine::Ref<engine::Sprite>> evaluateSprites;
    std::vector<std::string> evaluateSoundName;
    int evaluateIndex = -1;
    float showEvaluateSpriteDelay = 0;
    std::string evaluateTweenName;
    bool useRandomPosition = false;
    engine::Vector2 randomEvaluatePositonLimit;
    engine::Vector2 randomEvaluateRotationLimit;

    // Run-time state.
    bool currentStuntState = false;
    std::vector<std::shared_ptr<StuntRecord>> allStuntList;
    std::vector<std::shared_ptr<StuntRecord>> stuntList;
    std::vector<std::string> stuntItemKeys;
    std::vector<engine::Vector2> probabilityList;
    int targetIndex = -1;
    std::shared_ptr<StuntRecord> currentStuntData;
    int currentStuntButtonIndex = 0;
    int currentShowStuntButtonIndex = 0;
    float stuntResponseTimeLeft = -1;
    float currentStuntAreaTime = 0;
    float preStuntDataLeftTime = 0;
    float oldTimeScale = -1;
    int stuntComboIndex = 0;
    engine::Ref<engine::Blackboard> carBlackBoard;

    // Blackboard-backed values; without a blackboard (a scene under test) the fields below.
    float carNosValue() const;
    void carNosValue(float v);
    float carMaxNosValue() const;
    int triggerInStuntAreaCount() const;
    void triggerInStuntAreaCount(int v);
    float carRotateForceValue() const;
    void carMotorInput(float v);
    void carSteerInput(float v);
    float StuntSpeedRoadMaxSpeed() const;
    float nosValue = 0;
    float MaxNosValue = 100;
    int areaCount = 0;
    float rotateForce = 1;
    float speedRoadMaxSpeed = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool CheckStuntCondition();
    void ReCheckStuntCondition();
    void TriggerEnterStuntArea();
    void TriggerExitStuntArea();
    void SetCarNosValue(float value);
    void IncreaseNosValueOffset();
    void DecreaseNosValueOffset();
    void LoadStunts();
    void CreateStuntProbabilityList();
    int GetRandomStuntIndex();
    // Air time a stunt takes from its first button until the rider is back in the riding pose:
    // the buttons tapped promptly, what is left of the previous performance, and this one.
    float AirTimeNeeded(const StuntRecord& stunt);
    // The drawn stunt when it fits the air time left, else one drawn among those that fit;
    // -1 when none fits.
    int GetFittingStuntIndex();
    void ShowStuntButtonStart();
    void ShowStuntButtonStart(const std::shared_ptr<StuntRecord>& stunt);
    void FreshButtonIndexText();
    void ShowNextStuntButton(int index);
    void OnStuntButtonClick(StuntButton* button);
    void ShowStuntButtonFail();
    void ShowStuntButtonFinish();
    void ShowStuntTip();
    void InitStuntTime();
    void RestoreTimeScale();
    // Back to driving after a continue: the level's end latched at the fail is lifted.
    void Rearm();
    void SetStuntTimeState(bool stateFlag, bool withoutTween);
    float GetStuntTime(bool finishFlag);
    float GetUseResponseTime() const;

    void CaculateButtonPosition();
    void CaculateButtonOffsets();
    static int LocalPositionCompare(engine::Transform* a, engine::Transform* b);

    void StartShowAction();
    void SetStuntComboEvaluate();
    // Score of a rating; the record's own score outside 1..5.
    static int ScoreOfRating(int rating, int recordScore);
    // The rating of the watched button's tap (the "StuntButton1" gauge), 0 when none.
    static int CurrentRating();

    // Delayed calls by id: game time stands at a time scale of 0; real time runs unscaled but
    // also waits while the game is paused.
    void After(const std::string& id, float seconds, bool realTime, std::function<void()> fn);
    void Kill(const std::string& id);
    bool HasPending(const std::string& id) const;

    static void Reflect(engine::TypeInfo<StuntUIControl>& t);

private:
    struct Pending {
        std::string id;
        float left;
        bool realTime;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Pending> pending_;
    // The time-scale glide (real time): from, to, elapsed; running when duration > 0.
    float scaleFrom_ = 1, scaleTo_ = 1, scaleElapsed_ = 0, scaleDuration_ = 0;
    void TweenTimeScale(float to);
    bool levelEnded_ = false;
    // The scale a running restore glides to (-1 when none): a stunt starting meanwhile owes it.
    float restoreTarget_ = -1;
    bool lessonShown_ = false;
    void RunPending();
    CarParkGameRule* Rules() const;
};
