/*
 * Declares the display as a set of optional widget references plus the calls that fill them.
 * Widget classes are only forward-declared, which keeps their headers out of the code that
 * includes this one. Panel calls come in pairs for pause and fail, while the win panel has its
 * texts set apart from its opening.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class CarParkGameRule;
class ImageSlot;
class RewardWatchAdButton;
class TextChangeAnimation;
class UITween;

// The level's heads-up display and its pause, win and fail panels. It only formats: the level
// rules push values and panel changes into it; it reads the clock and the stunt scores itself.
class CarParkUICtrl : public engine::Behaviour {
public:
    // Optional: when empty, CarParkGameRule::single is used instead.
    engine::Ref<CarParkGameRule> gameRule;
    engine::Ref<engine::Text> gameTimeText;
    // Put in front of the minutes and seconds on each clock refresh.
    std::string timeHeadStr = "Time: ";
    engine::Ref<engine::Text> goodText;
    engine::Ref<engine::Text> needTimeText;
    engine::Ref<engine::Text> targetScoreText;
    engine::Ref<engine::Text> totalScoreText;
    engine::Ref<engine::Text> comboIndexText;
    engine::Ref<engine::Text> coinCountText;
    engine::Ref<ImageSlot> nosImageSlot;
    std::vector<engine::Ref<UITween>> nosEffectDecreaseTweens;
    // Giving both effects the same name makes them one shared effect, which SetNos then does not
    // hide when the direction changes.
    std::string nosEffectDecreaseTweenName = "NosEffectDecreaseTweenName";
    std::vector<engine::Ref<UITween>> nosEffectIncreaseTweens;
    std::string nosEffectIncreaseTweenName = "NosEffectIncreaseTweenName";
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Image> hpBar;
    // Passed to hud::Fixed for both the current and the maximum hit points.
    std::string hpBarTextFormat = "f1";
    engine::Ref<engine::Text> hpBarCurrentText;
    engine::Ref<engine::Text> hpBarMaxText;
    engine::Ref<engine::Image> gasBar;
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> win;
    engine::Ref<engine::GameObject> fail;
    std::vector<engine::Ref<engine::GameObject>> failTypes;  // [0] general, [1] time is up, [2] out of fuel
    engine::Ref<engine::Text> starBonue;
    engine::Ref<engine::Text> timeBonus;
    engine::Ref<engine::Text> totalBonus;
    engine::Ref<engine::Text> starInfo;
    engine::Ref<engine::Text> timeInfo;
    engine::Ref<engine::GameObject> blackmask;
    // Set by OpenFail and cleared by HideFail; while true, further OpenFail calls are ignored.
    bool isShowFail = false;
    engine::Ref<engine::GameObject> buycarHint;
    std::vector<engine::Ref<RewardWatchAdButton>> skipLevelRewardAdButtons;
    // Holds the time bonus last passed to SetWinInfo.
    int nowGameGetMoney = 0;
    // Found on goodText at the first FreashGoodData call if empty; stays empty when goodText has
    // no such component.
    engine::Ref<TextChangeAnimation> goodTextChangeAnimation;

    void Start() override;
    void Update() override;

    void FreashTime();
    void FreashNeedTime(float value);
    void RefreshTargetScore(float targetScore);
    void ShowInfo(const std::string& info);
    void FreashGoodData(const std::string& info);
    void SetHp(float current, float max);
    void SetGas(float value);
    // addNosFlag picks the effect: true for a gain, false for a spend.
    void SetNos(float current, float max, bool addNosFlag);
    void OpenPause();
    void ClosePause();
    void OpenFail();
    void HideFail();
    // Chooses from the rules' state at the moment of the call, so that state must be final by
    // then.
    void SetFailType();
    void OpenWin();
    void SetWinInfo(int starB, int timeB, const std::string& starsinfoB, const std::string& timeinfoB);
    void ShowHint();
    void InitSkipLevelButton();

    static void Reflect(engine::TypeInfo<CarParkUICtrl>& t);

private:
    // May return null when no rules are assigned and no shared instance exists.
    CarParkGameRule* Rules() const;
};
