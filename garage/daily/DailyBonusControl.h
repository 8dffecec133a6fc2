/*
 * Puts the daily panel together from a controller, its row of day cells, a scroller and a table
 * that can fill the cells. The controller holds the cells as OneDayItem and drives them through
 * virtual calls, so a new kind of cell needs no change to the list's type. Both reward calls take
 * a std::function, which lets a cell decide when its caller goes on. The scroller and the table
 * each hold a reference to the controller and none to the cells.
 */
#pragma once
// The daily panel: one reward per calendar day along a row of day cells, and an extra one for a
// rewarded video. Consecutive days walk the row; a missed day starts it again.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/FieldTraits.h"
#include "engine/time/Routine.h"
#include "ui/widgets/Widget.h"

namespace engine {
// Forward declarations are enough because these types appear below just inside Ref or as pointers;
// a source file that uses their members includes the full headers.
class AudioClip;
class AudioSource;
class Button;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
class GetRewardAnim;
class RewardWatchAdButtonItem;
class SDKComponent;

// A day cell. The payout is the scene's: its two events are bound to whatever pays.
class OneDayItem : public engine::Behaviour {
public:
    engine::Event<> todayReward;
    engine::Event<> watchADsReward;

    // An empty hook, so a cell type overrides just what it can show. CoinItem, for one, leaves
    // SetGetNomalReward as the empty base version.
    virtual void Int() {}
    // With nothing to animate, the base runs the callback at once. An override has to run it too,
    // or a caller waiting on it stops there. The test is needed because calling an empty
    // std::function throws.
    virtual void GetNomalReward(std::function<void()> callBack) {
        if (callBack) callBack();
    }
    virtual void GetADsReward(std::function<void()> callBack) {
        if (callBack) callBack();
    }
    virtual void SetGetNomalReward(bool /*isNomal*/) {}
    virtual void SetWatchAds() {}
    virtual void SetToHasGet() {}
    virtual void SetTodayChoosed() {}
    virtual void InvokeRewardEvent(bool nomalReward, bool watchAdsReward);

    static void Reflect(engine::TypeInfo<OneDayItem>& t);
};

class CoinItem : public OneDayItem {
public:
    engine::Ref<engine::GameObject> nomalRewardShow;
    engine::Ref<engine::GameObject> ADRewardShow;
    engine::Ref<engine::GameObject> hasGotRewardShow;
    engine::Ref<engine::AudioClip> sound;
    engine::Ref<engine::AudioSource> getRewardsAudio;
    engine::Ref<engine::Text> nomalReward;
    engine::Ref<engine::Text> ADReward;
    engine::Ref<engine::Image> icon;
    // One animation for each kind of reward; Play takes its animation as an argument, so it can
    // serve both.
    engine::Ref<GetRewardAnim> nomalRewardAnim, ADsRewardAnim;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Image> dailybg;
    engine::Ref<engine::Sprite> normalbg, todaybg;

    void Int() override;
    void GetNomalReward(std::function<void()> callBack) override;
    void GetADsReward(std::function<void()> callBack) override;
    void SetWatchAds() override;
    void SetToHasGet() override;
    void SetTodayChoosed() override;
    void InvokeRewardEvent(bool nomalReward, bool watchAdsReward) override;

    void Awake() override;
    static void Reflect(engine::TypeInfo<CoinItem>& t);

private:
    void Play(GetRewardAnim* anim, std::function<void()> callBack);
};

class DailyBonusControl : public engine::Behaviour {
public:
    enum class loopType { continueLastDay = 0, restart = 1 };
    using GetReward = std::function<void()>;

    loopType dayLoop = loopType::restart;
    std::vector<engine::Ref<OneDayItem>> dayList;
    engine::Ref<RewardWatchAdButtonItem> watchAdToGetMoreReward;
    engine::Ref<engine::Button> getRewardButton;
    // DailyBonusExample::OneDayLater writes "NowDay" and "HasGotReward" as literals, so a change
    // to these defaults has to be made there as well.
    std::string NowDay = "NowDay";
    std::string DayNumber = "DayNumber";
    std::string HasGotReward = "HasGotReward";
    std::string HasGotADsReward = "HasGotADsReward";
    // Raised after every claim's fly-in; outlives the panel.
    static inline engine::Event<> OnGetReward;

    // Static, so it can be asked without a panel at hand; by the same token it has no instance
    // whose key strings it could read.
    static bool TodayIsFirstEnterGame();
    static bool HasGotNomalReward();
    static bool HasGotAdsReward();
    bool HasGot_NomalReward() const;
    bool HasGot_ADsReward() const;

    void OnClickGetRewards();
    void OnClickGetRewards_Delay(float delayTime);
    void OnClickWatchVideo(SDKComponent* target);
    void FinishWatchAd();
    void SearchDays();
    void CheckIsNewDay();
    void FreshDayState();
    // Today's cell index, as stored.
    int TodayIndex() const;

    void Start() override;
    static void Reflect(engine::TypeInfo<DailyBonusControl>& t);

private:
    // Takes the same two flags as OneDayItem::InvokeRewardEvent, in the same order.
    void GetRewards(bool nomalReward, bool watchAdsReward);
    void ClaimNormal();
    OneDayItem* Cell(int i) const;
};

// Scrolls the row so today's cell is in view.
class DayLayoutMove : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> LayoutRoot;
    engine::Ref<DailyBonusControl> dailyBonusControl;
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
    float offset_XX = 0;
    int showNumber = 5;
    bool AlwaysUpdatePosition = false;
    float LayoutRootX = 0;

    int FocusIndex() const;
    void FreshPosition();
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<DayLayoutMove>& t);

private:
    float TargetX(float rowX) const;
    engine::Routine MoveTo(float x, float time);
};

// Editing aid: fills the cells' texts and icons from a table.
class DayBonusData : public engine::Behaviour {
public:
    struct dayData {
        std::string dayname = "DAY1";
        engine::Ref<engine::Sprite> moneyicon;
        int money = 0;
        int aDMoney = 0;
        static void Reflect(engine::TypeInfo<dayData>& t);
    };
    engine::Ref<DailyBonusControl> dailyBonusControl;
    std::vector<dayData> datDatas;

    void FreshData();
    void Start() override;
    static void Reflect(engine::TypeInfo<DayBonusData>& t);
};

// The daily panel's widget.
class DailyPanelW : public Tolvane::Widget::Widget {
public:
    // Adds nothing to the base widget but a type of its own.
    static void Reflect(engine::TypeInfo<DailyPanelW>& t) { t.base<Tolvane::Widget::Widget>(); }
};

// A value added to loopType does not appear here by itself; it needs its own name entry.
ENGINE_ENUM_NAMES(DailyBonusControl::loopType, {"continueLastDay", DailyBonusControl::loopType::continueLastDay},
                  {"restart", DailyBonusControl::loopType::restart})
