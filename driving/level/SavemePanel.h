#pragma once
#include <vector>

#include "engine/core/GameObject.h"

class cashSaveme;

// The save-me offer after a fail: shown when a rewarded video is ready or the player can pay
// the coin price; it freezes the game and counts down, and when the count runs out the fail
// screen follows. The continue itself (respawn at a safe point) comes with the save-me work.
class SavemePanel : public engine::Behaviour {
public:
    static inline engine::Ref<SavemePanel> _instance;
    engine::Ref<cashSaveme> cashSaveItem;
    float countDownTime = 5;  // seconds of real time
    float leftTime = 0;
    bool isShow = false;
    bool hasClickWatchAd = false;
    bool isShowFail = false;
    std::vector<engine::Ref<engine::Transform>> safePoints;

    static void AddSafePoint(engine::Transform* point);

    // False (and the panel stays closed) without a ready video and without enough coins.
    bool ShowPanelWithCheck();
    void ShowPanel();

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<SavemePanel>& t);
};

// The coin button of the save-me panel; its price decides whether the panel is offered.
class cashSaveme : public engine::Behaviour {
public:
    int priceNumber = 0;

    static void Reflect(engine::TypeInfo<cashSaveme>& t);
};
