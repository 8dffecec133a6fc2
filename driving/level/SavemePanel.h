#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
class AudioSource;
}
class CarControllerV2;
class RewardWatchAdButton;
class Savemebutton;
class cashSaveme;
class safePoint;

// The save-me offer after a fail: shown when a rewarded video is ready or the player can pay
// the coin price. It freezes the game and counts 5 down on real time; a continue respawns the
// vehicle after the farthest safe point reached, with 30 s more; else the fail screen follows.
class SavemePanel : public engine::Behaviour {
public:
    static inline engine::Ref<SavemePanel> _instance;
    engine::Ref<engine::Image> countImage;
    engine::Ref<engine::Text> SavemeLeft;
    int TimeLeft = 5;
    bool isShow = false;
    engine::Ref<Savemebutton> savemebutton;
    engine::Ref<cashSaveme> cashSaveItem;
    float timer = 0;
    std::vector<engine::Ref<safePoint>> safePints2;
    engine::Ref<safePoint> lastTriggerPoint;
    int Safeindex = 0;
    bool hasClickWatchAd = false;
    float watchAdClickDelay = 1;
    float watchAdClickDelayLeft = 1;
    bool isShowFail = false;

    // False (and the panel stays closed) without a ready video and without enough coins.
    bool ShowPanelWithCheck();
    void ShowPanel();
    void HidePanel2(bool showFail);
    void HidePanel() { HidePanel2(true); }
    void TimeOver() { HidePanel2(true); }
    void SuccessSave();
    void SetClickSaveMe();
    void DelayOne();
    // Keeps the list in ascending world z; a point level with a stored one goes behind it.
    void AddSafePoint(safePoint* point);
    void ChangeTriggerPoint(safePoint* point);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<SavemePanel>& t);

private:
    // Bumped by every close and continue, so a delayed close or fail from an earlier round is void.
    int round_ = 0;
};

// The respawn of a continue: a fresh vehicle at the safe point after the farthest one reached.
class Savemebutton : public engine::Behaviour {
public:
    engine::Ref<CarControllerV2> userCar;
    engine::Ref<engine::GameObject> Driver;
    engine::Vector3 savePoint;

    void Start() override;
    void OnSaveMeButton();
    void SavePoint();

    static void Reflect(engine::TypeInfo<Savemebutton>& t);
};

// A checkpoint along the road; the player vehicle reaching it moves the continue point on.
class safePoint : public engine::Behaviour {
public:
    int index = 0;

    void SetIndex(int i);
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);

    static void Reflect(engine::TypeInfo<safePoint>& t);
};

// The coin button of the save-me panel; its price decides whether the panel is offered.
class cashSaveme : public engine::Behaviour {
public:
    engine::Ref<engine::Text> price;
    int priceNumber = 0;
    engine::Ref<Savemebutton> saveme;
    engine::Ref<SavemePanel> panel;

    void Awake() override;
    void OnCashSave();

    static void Reflect(engine::TypeInfo<cashSaveme>& t);
};

// The video button of the save-me panel.
class watchAdToSaveMe : public engine::Behaviour {
public:
    engine::Ref<RewardWatchAdButton> saveButton;
    engine::Ref<Savemebutton> saveFunction;
    engine::Ref<SavemePanel> panel;

    void Start() override;
    void OnClickWatchVideo(RewardWatchAdButton* target);

    static void Reflect(engine::TypeInfo<watchAdToSaveMe>& t);
};
