#pragma once
// The older five-day daily window, kept beside the current daily panel and opened from the
// debugging screen: today's coins once a day, and once more for a rewarded video.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace engine
class RewardWatchAdButton;
class DailyBonusCtrl;

class DayItem : public SDKComponent {
public:
    engine::Ref<engine::Text> day;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Image> moneyTextbg;
    engine::Ref<engine::Image> hasImage;
    int coins = 0;
    std::string moneyHeadStr = "+ ";
    bool hideMoney = false;
    engine::Color todayColor = engine::Color::white();
    engine::Color todayMoneyColor = engine::Color::white();
    engine::Ref<engine::Animator> showAnimator;
    engine::Ref<engine::AudioClip> sound;
    engine::Ref<engine::AudioSource> getCoinsAudio;
    engine::Ref<engine::Image> dayItemBg;
    engine::Ref<engine::Sprite> notGetBgSprite, hasGetBgSprite;
    engine::Ref<engine::Image> todayItemBg;
    engine::Ref<engine::Sprite> todayItemBgSprite;
    engine::Ref<DailyBonusCtrl> dailyManage;
    bool isToDay = false;

    void PlayGetCoins();
    void CanWatchAD();
    void NoCanWathcAD();
    void SetToHasGet();
    void SetToNoGet();
    void SetToDay();
    void ShowAnimate();
    // The money label as the cell shows it before it is taken.
    void FreshMoneyText();

    void Awake() override;
    static void Reflect(engine::TypeInfo<DayItem>& t);

private:
    void ShowTaken();
};

class DailyBonusCtrl : public engine::Behaviour {
public:
    static inline std::string DailyTodayGet = "DailyTodayGet";
    static inline std::string DailyCanWatchADGet = "DailyCanWatchADGet";
    static constexpr const char* kDailyBouns = "DailyBouns";
    // The window's own claim day, apart from the daily panel's "NowDay", so neither system's
    // visit marks the other's day as seen.
    static constexpr const char* kNowDay = "DailyBounsDay";

    std::vector<engine::Ref<DayItem>> list;
    std::vector<int> addCoins;
    std::vector<engine::Ref<engine::Sprite>> dayItemIcons;
    int days = 5;
    engine::Ref<engine::GameObject> closeButton;
    std::string dayHead = "DAY ";
    engine::Ref<engine::Image> todayImage;
    std::vector<engine::Ref<engine::Sprite>> todayImageSprites;
    engine::Ref<engine::Text> todayText;
    bool isActivate = false;
    engine::Ref<DayItem> nowDay;
    std::vector<engine::Ref<engine::Text>> freashMoney;
    engine::Ref<engine::GameObject> hasState, todayRewardState, watchADState;
    engine::Ref<RewardWatchAdButton> WatchADsReward;

    void ShowWindow();
    void Close();
    void FirstGetReward();
    void OnClickWatchVideo(SDKComponent* target);
    void WatchReward();
    void FreshDayText();
    void ShowCloseButton();
    void FreashData();
    void FreashInfo();
    void WatchButtonFun();
    void CheckState();
    void FreashDailyData();
    static bool IsGot();

    void Start() override;
    static void Reflect(engine::TypeInfo<DailyBonusCtrl>& t);

private:
    DayItem* Cell(int i) const;
};

// Debugging aid: opens the test canvas and moves the stored claim day back a day per call.
class DailyBonusExample : public engine::Behaviour {
public:
    int d = 0;
    void OnOpen();
    void OneDayLater();
    static void Reflect(engine::TypeInfo<DailyBonusExample>& t);
};
