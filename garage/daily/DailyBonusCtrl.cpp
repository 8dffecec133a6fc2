/*
 * Runs the older daily window: opening it compares the stored day with today, picks today's cell
 * and marks the earlier ones as taken. Progress lives in Prefs as a cell index, a day number and
 * two flags, one for the day's coins and one for an open video offer. The day's coins are taken
 * through nowDay, which sets the flags, pays and calls back into the window to redraw; the video
 * reward is paid by the window and closed through the same cell. FreashData has to run before
 * either claim, since it sets nowDay and both claims return without it.
 */
#include "garage/daily/DailyBonusCtrl.h"

#include "core/main/Main.h"
#include "core/records/DataRecord.h"
#include "core/sound/SoundSetting.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "garage/daily/DailyDays.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
// Skips the call when the object is already in the wanted state, so CheckState can run as often as
// it likes without toggling anything.
void SetShown(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// The sprite goes in first because the native size is taken from it. A null image is ignored, so
// callers can pass an unset Ref.
void ShowSprite(Image* image, Sprite* sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}
}  // namespace

// --- DayItem ------------------------------------------------------------------------------------

void DayItem::Awake() {
    // The audio source and the animator are found here rather than set in the scene, and neither
    // is listed in Reflect. PlayGetCoins tests both, so a cell that lacks them still pays.
    getCoinsAudio = gameObject()->AddComponent<AudioSource>();
    getCoinsAudio->clip = sound;
    getCoinsAudio->loop = false;
    getCoinsAudio->playOnAwake = false;
    SoundSetting::AdditionSoundAudio(getCoinsAudio.get(), false);
    showAnimator = GetComponent<Animator>();
    FreshMoneyText();
}

// The hidden form is a fixed text and ignores moneyHeadStr; otherwise 200 coins with the default
// head read "+ 200".
void DayItem::FreshMoneyText() {
    if (money) money->SetText(hideMoney ? "+ ???" : moneyHeadStr + std::to_string(coins));
}

void DayItem::ShowTaken() {
    if (image) image->SetEnabled(false);
    if (hasImage) hasImage->SetEnabled(true);
}

// Both flags are stored before CheckState reads them. With just the first one set, the window
// would show the day as finished instead of offering the video.
void DayItem::CanWatchAD() {
    Prefs::SetInt(DailyBonusCtrl::DailyTodayGet, 1);
    Prefs::SetInt(DailyBonusCtrl::DailyCanWatchADGet, 1);
    if (dailyManage) dailyManage->CheckState();
}

// DailyTodayGet stays at 1, so CheckState moves from the video offer to the finished state and not
// back to an unclaimed day.
void DayItem::NoCanWathcAD() {
    Prefs::SetInt(DailyBonusCtrl::DailyCanWatchADGet, 0);
    if (dailyManage) dailyManage->CheckState();
}

// Pays without asking whether the day is already taken; FirstGetReward checks that before it
// calls. The flags are set first, so the FreashInfo at the end finds the video offer open and
// brings its button in.
void DayItem::PlayGetCoins() {
    CanWatchAD();
    if (day) day->SetColor(todayColor);
    if (money) money->SetColor(todayMoneyColor);
    Main::EarnMoney(coins, true);
    if (money) money->SetText(moneyHeadStr + std::to_string(coins));
    ShowTaken();
    if (showAnimator) showAnimator->SetTrigger("GetCoins");
    // Both sprites must be set, even though one is used: a cell with half a pair keeps its
    // background, here and in the two setters below.
    if (dayItemBg && notGetBgSprite && hasGetBgSprite) ShowSprite(dayItemBg.get(), hasGetBgSprite.get());
    if (getCoinsAudio) getCoinsAudio->Play();
    if (dailyManage) dailyManage->FreashInfo();
}

// For a cell taken earlier: the amount is blanked, whereas PlayGetCoins leaves it readable. No
// flag changes and nothing is paid.
void DayItem::SetToHasGet() {
    if (money) money->SetText("");
    ShowTaken();
    if (dayItemBg && notGetBgSprite && hasGetBgSprite) ShowSprite(dayItemBg.get(), hasGetBgSprite.get());
}

void DayItem::SetToNoGet() {
    if (dayItemBg && notGetBgSprite && hasGetBgSprite) ShowSprite(dayItemBg.get(), notGetBgSprite.get());
}

void DayItem::SetToDay() {
    isToDay = true;
    if (day) {
        day->SetText("TODAY");
        day->SetColor(todayColor);
    }
    Log::Info(gameObject()->name + "显示今天");
}

// Draws today's cell when the window is opened again on the same day. DailyTodayGet must already
// belong to today, since it decides between the taken look and the highlighted one.
void DayItem::ShowAnimate() {
    SetToDay();
    if (Prefs::GetInt(DailyBonusCtrl::DailyTodayGet, 0) == 1) SetToHasGet();
    else if (todayItemBg) ShowSprite(todayItemBg.get(), todayItemBgSprite.get());
}

void DayItem::Reflect(TypeInfo<DayItem>& t) {
    t.base<SDKComponent>()
        .field("day", &DayItem::day)
        .field("image", &DayItem::image)
        .field("money", &DayItem::money)
        .field("moneyTextbg", &DayItem::moneyTextbg)
        .field("hasImage", &DayItem::hasImage)
        .field("coins", &DayItem::coins)
        .field("moneyHeadStr", &DayItem::moneyHeadStr)
        .field("hideMoney", &DayItem::hideMoney)
        .field("todayColor", &DayItem::todayColor)
        .field("todayMoneyColor", &DayItem::todayMoneyColor)
        .field("sound", &DayItem::sound)
        .field("dayItemBg", &DayItem::dayItemBg)
        .field("notGetBgSprite", &DayItem::notGetBgSprite)
        .field("hasGetBgSprite", &DayItem::hasGetBgSprite)
        .field("todayItemBg", &DayItem::todayItemBg)
        .field("todayItemBgSprite", &DayItem::todayItemBgSprite)
        .field("dailyManage", &DayItem::dailyManage)
        .field("isToDay", &DayItem::isToDay)
        .method("PlayGetCoins", &DayItem::PlayGetCoins)
        .method("SetToHasGet", &DayItem::SetToHasGet)
        .method("SetToNoGet", &DayItem::SetToNoGet)
        .method("SetToDay", &DayItem::SetToDay)
        .method("ShowAnimate", &DayItem::ShowAnimate);
}

ENGINE_COMPONENT(DayItem)

// --- DailyBonusCtrl -----------------------------------------------------------------------------

DayItem* DailyBonusCtrl::Cell(int i) const {
    // Gives null for an index outside the list, such as the -1 of an unset save, and for an empty
    // slot, so callers test the result.
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

void DailyBonusCtrl::Start() {
    // Hidden means moved far down, not deactivated. A window already opened before Start keeps its
    // place.
    if (!isActivate) transform()->SetLocalPosition({0, -10000, 0});
    if (todayImage) todayImage->SetEnabled(false);
    if (todayText) todayText->SetText("");
}

// Works as a toggle: a second call closes the window. The data is worked out again at each
// opening, which is how a new day is noticed.
void DailyBonusCtrl::ShowWindow() {
    if (isActivate) return Close();
    isActivate = true;
    transform()->SetLocalPosition({0, 0, 0});
    FreashData();
}

void DailyBonusCtrl::Close() {
    transform()->SetLocalPosition({0, -10000, 0});
    isActivate = false;
}

void DailyBonusCtrl::ShowCloseButton() {
    if (closeButton) closeButton->SetActive(true);
}

// Rebuilds the list from the child cells, whose order gives the day numbers: index 0 becomes "DAY
// 1". It rewrites the day and money labels of every cell, so running it after FreashData would
// replace "TODAY".
void DailyBonusCtrl::FreshDayText() {
    list.clear();
    for (DayItem* cell : gameObject()->GetComponentsInChildren<DayItem>(true)) list.push_back(cell);
    for (size_t i = 0; i < list.size(); ++i) {
        DayItem* cell = list[i].get();
        if (cell->day) cell->day->SetText(dayHead + std::to_string(i + 1));
        // When addCoins is shorter than the row, the later cells keep the coins they had.
        if (i < addCoins.size()) cell->coins = addCoins[i];
        // The last cell hides its amount. FreshMoneyText reads both coins and hideMoney, so they
        // are set before it runs.
        cell->hideMoney = i + 1 == list.size();
        cell->FreshMoneyText();
        if (i < dayItemIcons.size()) ShowSprite(cell->image.get(), dayItemIcons[i].get());
    }
}

void DailyBonusCtrl::FreashDailyData() {
    Prefs::SetInt(DailyTodayGet, 0);
    Prefs::SetInt(DailyCanWatchADGet, 0);
    CheckState();
}

// Picks today's cell from the gap between the stored day and today. A gap of 0 redraws the day as
// it stands, a gap of 1 moves on one cell, and any other gap, a missing day included, starts at
// cell 0.
void DailyBonusCtrl::FreashData() {
    Log::Info("刷新日期");
    // The default of -1 stands for no cell yet, so a first step forward lands on cell 0.
    int a = Prefs::GetInt(kDailyBouns, -1);
    const int b = dailydays::Read(kNowDay);
    const int today = dailydays::Today();
    if (b == today) {
        // Claimed today, maybe only through the daily panel: then this window has no cell of its own.
        for (int i = 0; i <= a; ++i)
            if (DayItem* cell = Cell(i)) i == a ? cell->ShowAnimate() : cell->SetToHasGet();
        nowDay = Cell(a);
    } else {
        // Wraps the row: with days at 5, index 4 becomes -1 and the step below gives 0, while
        // index 2 stays and gives 3.
        if (a + 1 >= days) a = -1;
        if (today - b == 1) {
            // The step forward is stored at opening, so the day must be stored with it; otherwise
            // a second opening today would see a gap of 1 again and move on another cell.
            dailydays::Write(kNowDay, today);
            a = a + 1;
        } else {
            // No day is written here: opening again before the claim comes back to cell 0 all the
            // same, and FirstGetReward stores the day.
            a = 0;
        }
        Prefs::SetInt(kDailyBouns, a);
        for (int i = 0; i < a; ++i)
            if (DayItem* cell = Cell(i)) cell->SetToHasGet();
        nowDay = Cell(a);
        if (!nowDay) Log::Warning("DailyBonusCtrl: no cell for day " + std::to_string(a), this);
        // ShowAnimate would not do here: DailyTodayGet still holds the previous day's value until
        // the next line clears it, and the cell could be drawn as taken.
        if (nowDay) nowDay->SetToDay();
        // Has to come before FreashInfo, which would otherwise act on the old flags and move the
        // video button.
        FreashDailyData();
    }
    FreashInfo();
    WatchButtonFun();
    CheckState();
}

// Without a cell for today the amounts are blanked. The video button is moved just once the day is
// taken; before that, neither tween is called.
void DailyBonusCtrl::FreashInfo() {
    const std::string coins = nowDay ? std::to_string(nowDay->coins) : "";
    for (auto& text : freashMoney)
        if (text) text->SetText(coins);
    if (Prefs::GetInt(DailyTodayGet, 0) == 1) {
        if (Prefs::GetInt(DailyCanWatchADGet, 0) == 1) UITween::SetTweenTarget("dailyWatchAD");
        else UITween::SetTweenHide("dailyWatchAD");
    }
}

void DailyBonusCtrl::WatchButtonFun() {
    if (!WatchADsReward) return;
    // The callbacks can run long after this call, so they hold a Ref and test it instead of using
    // a bare this. They are assigned, not added, so opening the window again does not make one
    // video pay twice.
    Ref<DailyBonusCtrl> self(this);
    WatchADsReward->finishWatchAdAction = [self] {
        if (self) self->WatchReward();
    };
    WatchADsReward->availableActionButton = [self](RewardWatchAdButton* button) {
        if (self) self->OnClickWatchVideo(button);
    };
}

// Turns the two flags into one of three states: not taken shows the day's reward whatever the
// video flag says, taken with the video flag shows the offer, and taken without it shows the
// finished state.
void DailyBonusCtrl::CheckState() {
    Log::Info("检测签到状态");
    const bool taken = Prefs::GetInt(DailyTodayGet, 0) == 1;
    const bool video = Prefs::GetInt(DailyCanWatchADGet, 0) == 1;
    if (taken && video) {
        Log::Info("可看广告");
    } else if (!taken) {
        Log::Info("尚未签到");
    } else {
        Log::Info("全部签到");
    }
    SetShown(watchADState.get(), taken && video);
    SetShown(todayRewardState.get(), !taken);
    SetShown(hasState.get(), taken && !video);
}

void DailyBonusCtrl::FirstGetReward() {
    // Once a day: a second press, or a day without a cell, pays nothing.
    if (!nowDay || Prefs::GetInt(DailyTodayGet, 0) == 1) return;
    // Opened before the payout and committed after the day is written, so the batch spans the
    // whole claim.
    RecordBatch claim;
    nowDay->PlayGetCoins();
    // On a restarted row this is the first time today is stored; on a continued one FreashData has
    // already written the same number. The next opening today then takes the branch that keeps the
    // flags.
    dailydays::Write(kNowDay, dailydays::Today());
    if (!claim.Commit()) Log::Error("DailyBonusCtrl: the day's reward could not be saved", this);
}

void DailyBonusCtrl::OnClickWatchVideo(SDKComponent* target) {
    Log::Info("点击看广告");
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(target);
}

// Pays the cell's coins a second time, so a day worth 300 brings 600 with the video. The flag is
// the guard: NoCanWathcAD clears it, and a repeated finish callback then returns at the first
// line.
void DailyBonusCtrl::WatchReward() {
    if (!nowDay || Prefs::GetInt(DailyCanWatchADGet, 0) != 1) return;
    RecordBatch claim;
    Main::EarnMoney(nowDay->coins, true);
    // Same two steps as DayItem::ShowTaken, which is private to the cell.
    if (nowDay->image) nowDay->image->SetEnabled(false);
    if (nowDay->hasImage) nowDay->hasImage->SetEnabled(true);
    if (nowDay->showAnimator) nowDay->showAnimator->SetTrigger("GetCoins");
    nowDay->NoCanWathcAD();
    if (!claim.Commit()) Log::Error("DailyBonusCtrl: the video reward could not be saved", this);
    // Runs after the flag is cleared, so it hides the video button.
    FreashInfo();
}

bool DailyBonusCtrl::IsGot() { return dailydays::Read(kNowDay) == dailydays::Today(); }

void DailyBonusCtrl::Reflect(TypeInfo<DailyBonusCtrl>& t) {
    t.field("list", &DailyBonusCtrl::list)
        .field("addCoins", &DailyBonusCtrl::addCoins)
        .field("dayItemIcons", &DailyBonusCtrl::dayItemIcons)
        .field("days", &DailyBonusCtrl::days)
        .field("closeButton", &DailyBonusCtrl::closeButton)
        .field("dayHead", &DailyBonusCtrl::dayHead)
        .field("todayImage", &DailyBonusCtrl::todayImage)
        .field("todayImageSprites", &DailyBonusCtrl::todayImageSprites)
        .field("todayText", &DailyBonusCtrl::todayText)
        .field("isActivate", &DailyBonusCtrl::isActivate)
        .field("freashMoney", &DailyBonusCtrl::freashMoney)
        .field("hasState", &DailyBonusCtrl::hasState)
        .field("todayRewardState", &DailyBonusCtrl::todayRewardState)
        .field("watchADState", &DailyBonusCtrl::watchADState)
        .field("WatchADsReward", &DailyBonusCtrl::WatchADsReward)
        .method("ShowWindow", &DailyBonusCtrl::ShowWindow)
        .method("Close", &DailyBonusCtrl::Close)
        .method("FirstGetReward", &DailyBonusCtrl::FirstGetReward)
        .method("WatchReward", &DailyBonusCtrl::WatchReward)
        .method("FreshDayText", &DailyBonusCtrl::FreshDayText)
        .method("ShowCloseButton", &DailyBonusCtrl::ShowCloseButton);
}

ENGINE_COMPONENT(DailyBonusCtrl)

// --- DailyBonusExample --------------------------------------------------------------------------

void DailyBonusExample::OnOpen() {
    // A missing template is logged and nothing opens.
    if (!InstantiateResource("DailyBonusCanvas")) Log::Warning("DailyBonusExample: no template DailyBonusCanvas", this);
}

// The first call stores today, the second yesterday and the third two days ago, which FreashData
// takes as the same day, the next day and a broken streak. The older window's own flags are left
// alone, since FreashData clears them when it meets a new day.
void DailyBonusExample::OneDayLater() {
    const int n = d;
    d = n + 1;
    Prefs::SetInt("HasGotReward", 0);
    // Both daily systems see a later day.
    dailydays::Write("NowDay", dailydays::DaysAgo(n));
    dailydays::Write(DailyBonusCtrl::kNowDay, dailydays::DaysAgo(n));
    Log::Info("OneDayLater");
}

void DailyBonusExample::Reflect(TypeInfo<DailyBonusExample>& t) {
    t.field("d", &DailyBonusExample::d)
        .method("OnOpen", &DailyBonusExample::OnOpen)
        .method("OneDayLater", &DailyBonusExample::OneDayLater);
}

ENGINE_COMPONENT(DailyBonusExample)
