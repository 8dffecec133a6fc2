/*
 * Runs the daily bonus: which day's cell is current, what has been claimed from it, and how the
 * row of days looks and scrolls. DailyBonusControl keeps the day index, the two claimed flags and
 * the last day number in stored preferences, and dayList maps the index to a cell. On start it
 * moves to the right day before drawing the cells. A claim then fires the cell's reward event,
 * stores the flag and the day, and redraws once the fly-in is over. DayLayoutMove scrolls the row
 * to the current day, and DayBonusData fills in the cells' labels.
 */
#include "garage/daily/DailyBonusControl.h"

#include <algorithm>

#include "core/bus/NotificationCenter.h"
#include "core/records/DataRecord.h"
#include "core/sound/SoundSetting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "garage/coins/CoinDisplays.h"
#include "garage/daily/DailyDays.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"

using namespace engine;

namespace {
void SetPanelShown(GameObject* go, bool on) {
    // Leaves an object alone that is already in the wanted state, and accepts null.
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// Does nothing while there is no notification centre.
void Post(Component* sender, const char* name) {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, name);
}
void ScaleTo(Component* c, float s) {
    if (c) c->transform()->SetLocalScale({s, s, s});
}
}  // namespace

// --- OneDayItem ---------------------------------------------------------------------------------

void OneDayItem::InvokeRewardEvent(bool nomalReward, bool watchAdsReward) {
    // The payout is whatever is bound to these events; no amount is handled here.
    if (nomalReward) todayReward.Invoke();
    if (watchAdsReward) watchADsReward.Invoke();
}

void OneDayItem::Reflect(TypeInfo<OneDayItem>& t) {
    t.field("todayReward", &OneDayItem::todayReward).field("watchADsReward", &OneDayItem::watchADsReward);
}

ENGINE_COMPONENT(OneDayItem)

// --- CoinItem -----------------------------------------------------------------------------------

void CoinItem::Awake() {
    // Hides both marks, so it has to run before FreshDayState, which shows them again for the days
    // that need them.
    Int();
    if (dailybg) dailybg->SetSprite(normalbg.get());
}

void CoinItem::Int() {
    // The fly-in components are looked up on the reward texts' own objects. A text without one
    // leaves its anim unset, and Play copes with that.
    if (nomalReward) nomalRewardAnim = nomalReward->gameObject()->GetComponent<GetRewardAnim>();
    if (ADReward) ADsRewardAnim = ADReward->gameObject()->GetComponent<GetRewardAnim>();
    SetPanelShown(hasGotRewardShow.get(), false);
    SetPanelShown(ADRewardShow.get(), false);
    // The audio source is made only once, so a repeated call does not add a second one.
    if (!getRewardsAudio) {
        getRewardsAudio = gameObject()->AddComponent<AudioSource>();
        getRewardsAudio->clip = sound;
        getRewardsAudio->loop = false;
        getRewardsAudio->playOnAwake = false;
        SoundSetting::AdditionSoundAudio(getRewardsAudio.get(), false);
    }
}

// Calls back after the fly-in's animTime, or before returning if there is no fly-in. Callers must
// therefore have finished their own work when they call this.
void CoinItem::Play(GetRewardAnim* anim, std::function<void()> callBack) {
    if (!anim) {
        if (callBack) callBack();
        return;
    }
    anim->PlayAnim();
    Tween::DelayedCall(anim->animTime, [callBack] {
        if (callBack) callBack();
    }, true)->SetTarget(gameObject());
}

void CoinItem::GetNomalReward(std::function<void()> callBack) {
    SetTodayChoosed();
    SetGetNomalReward(false);
    Play(nomalRewardAnim.get(), std::move(callBack));
}

void CoinItem::GetADsReward(std::function<void()> callBack) { Play(ADsRewardAnim.get(), std::move(callBack)); }

void CoinItem::SetWatchAds() { SetPanelShown(ADRewardShow.get(), true); }

void CoinItem::SetToHasGet() {
    // Swaps the marks: a day shown as claimed no longer offers its video reward.
    SetPanelShown(hasGotRewardShow.get(), true);
    SetPanelShown(ADRewardShow.get(), false);
}

void CoinItem::SetTodayChoosed() {
    // Overwrites the label that DayBonusData::FreshData may have written; whichever of the two
    // runs last stays on screen.
    if (dayText) dayText->SetText("Today");
    if (dailybg) dailybg->SetSprite(todaybg.get());
}

void CoinItem::InvokeRewardEvent(bool nomalReward, bool watchAdsReward) {
    // The events fire first, then the sound. The sound does not depend on anything being bound to
    // them.
    OneDayItem::InvokeRewardEvent(nomalReward, watchAdsReward);
    if (getRewardsAudio) getRewardsAudio->Play();
}

void CoinItem::Reflect(TypeInfo<CoinItem>& t) {
    t.base<OneDayItem>()
        .field("nomalRewardShow", &CoinItem::nomalRewardShow)
        .field("ADRewardShow", &CoinItem::ADRewardShow)
        .field("hasGotRewardShow", &CoinItem::hasGotRewardShow)
        .field("sound", &CoinItem::sound)
        .field("nomalReward", &CoinItem::nomalReward)
        .field("ADReward", &CoinItem::ADReward)
        .field("icon", &CoinItem::icon)
        .field("dayText", &CoinItem::dayText)
        .field("dailybg", &CoinItem::dailybg)
        .field("normalbg", &CoinItem::normalbg)
        .field("todaybg", &CoinItem::todaybg);
}

ENGINE_COMPONENT(CoinItem)

// --- DailyBonusControl --------------------------------------------------------------------------

bool DailyBonusControl::TodayIsFirstEnterGame() {
    const int today = dailydays::Today();
    if (dailydays::Read("IsFirstEnter_TodayData") == today) return false;
    dailydays::Write("IsFirstEnter_TodayData", today);
    return true;
}

// These two read fixed keys, so they work without a component. The two below read the key names
// held in the component's fields, and the pairs agree only while those fields hold the same names.
bool DailyBonusControl::HasGotNomalReward() { return Prefs::GetInt("HasGotReward", 0) != 0; }
bool DailyBonusControl::HasGotAdsReward() { return Prefs::GetInt("HasGotADsReward", 0) != 0; }
bool DailyBonusControl::HasGot_NomalReward() const { return Prefs::GetInt(HasGotReward, 0) != 0; }
bool DailyBonusControl::HasGot_ADsReward() const { return Prefs::GetInt(HasGotADsReward, 0) != 0; }

// -1 means that no day has been stored yet.
int DailyBonusControl::TodayIndex() const { return Prefs::GetInt(DayNumber, -1); }

OneDayItem* DailyBonusControl::Cell(int i) const {
    // Gives null for an index outside the list, including the -1 of a player with no stored day.
    if (i < 0 || i >= static_cast<int>(dayList.size())) return nullptr;
    return dayList[static_cast<size_t>(i)].get();
}

void DailyBonusControl::Start() {
    // Must come before FreshDayState, since it clears yesterday's flags and moves the index that
    // the drawing relies on.
    CheckIsNewDay();
    Ref<DailyBonusControl> self(this);
    if (watchAdToGetMoreReward) {
        // The video button calls back in two steps: a click asks for the ad, and the end of the ad
        // leads to the claim. Both hold a Ref, as the panel may be closed while an ad is showing.
        watchAdToGetMoreReward->finishWatchAdAction = [self] {
            if (self) self->FinishWatchAd();
        };
        watchAdToGetMoreReward->availableActionButton = [self](RewardWatchAdButtonItem* button) {
            if (self) self->OnClickWatchVideo(button);
        };
    }
    if (getRewardButton) getRewardButton->onClick.AddListener([self] {
        if (self) self->OnClickGetRewards();
    });
    FreshDayState();
}

void DailyBonusControl::CheckIsNewDay() {
    const int today = dailydays::Today();
    const int last = dailydays::Read(NowDay);
    if (last == today) return;
    // Gathers the cleared flags and the new index, which are committed together at the end.
    Prefs::Batch newDay;
    Prefs::SetInt(HasGotReward, 0);
    Prefs::SetInt(HasGotADsReward, 0);
    int d = TodayIndex();
    const int count = static_cast<int>(dayList.size());
    // Prepares the wrap at the end of the list so that the step below lands correctly. With 7
    // cells and the index at 6, restart sets -1, which becomes day 0; the other mode sets 5, which
    // steps back up to 6 and stays on the last day. An index beyond a shortened list is caught
    // here too.
    if (d >= count - 1 && d >= 0) {
        if (dayLoop == loopType::restart) d = -1;
        else d = count - 2;
        Prefs::SetInt(DayNumber, d);
    }
    // A streak goes on only if exactly one day has passed. From 100 to 101 the difference is 0 and
    // the index steps; from 100 to 103 it is 2 and the row starts over at day 0, and so does a
    // clock set back.
    if (d < 0 || today - last - 1 != 0) {
        d = 0;
    } else {
        d = d + 1;
        // The day is stored along with the step, so another visit on the same day returns at the
        // comparison above and does not step again.
        dailydays::Write(NowDay, today);
    }
    Prefs::SetInt(DayNumber, d);
    newDay.Commit();
}

void DailyBonusControl::FreshDayState() {
    const int i = TodayIndex();
    // Covers an empty list or an index without a cell. Beyond this point the slots before i must
    // be filled as well, because the loops use them directly.
    if (!Cell(i)) {
        Log::Warning("DailyBonusControl: no day cell " + std::to_string(i), this);
        return;
    }
    const bool normal = HasGot_NomalReward(), video = HasGot_ADsReward();
    // Nothing claimed yet: earlier days show as taken and both buttons are visible. At index 2,
    // cells 0 and 1 are marked and cell 2 becomes today.
    if (!normal) {
        for (int k = 0; k < i; ++k) Cell(k)->SetToHasGet();
        Cell(i)->SetTodayChoosed();
        ScaleTo(watchAdToGetMoreReward.get(), 1);
        ScaleTo(getRewardButton.get(), 1);
    } else if (!video) {
        // Normal reward claimed, video still open. Today is left out of the loop, because
        // SetToHasGet would mark it as finished, and only the video button remains.
        Cell(i)->SetGetNomalReward(false);
        for (int k = 0; k < i; ++k) Cell(k)->SetToHasGet();
        Cell(i)->SetTodayChoosed();
        Cell(i)->SetWatchAds();
        ScaleTo(watchAdToGetMoreReward.get(), 1);
        ScaleTo(getRewardButton.get(), 0);
    } else {
        Cell(i)->SetGetNomalReward(false);
        // Both claimed: the loop now includes today, and both buttons are scaled to nothing.
        for (int k = 0; k <= i; ++k) Cell(k)->SetToHasGet();
        Cell(i)->SetTodayChoosed();
        ScaleTo(watchAdToGetMoreReward.get(), 0);
        ScaleTo(getRewardButton.get(), 0);
    }
}

void DailyBonusControl::OnClickGetRewards() {
    // The stored flag guards the payout, so a claim made earlier in the day still counts after the
    // panel is opened again.
    if (HasGot_NomalReward()) return;
    ClaimNormal();
    if (getRewardButton) getRewardButton->SetEnabled(false);
}

void DailyBonusControl::ClaimNormal() { GetRewards(true, false); }

void DailyBonusControl::OnClickGetRewards_Delay(float delayTime) {
    if (HasGot_NomalReward()) return;
    Ref<DailyBonusControl> self(this);
    Tween::DelayedCall(delayTime, [self] {
        // The flag is tested again when the delay ends, since a click or a second delayed call may
        // have claimed the reward in between.
        if (self && !self->HasGot_NomalReward()) self->ClaimNormal();
    })->SetTarget(gameObject());
}

void DailyBonusControl::OnClickWatchVideo(SDKComponent* target) {
    // Only asks for the ad. The reward is paid later, in FinishWatchAd, through the action set in
    // Start.
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(target);
}

void DailyBonusControl::FinishWatchAd() {
    if (HasGot_ADsReward()) return;
    GetRewards(false, true);
    if (watchAdToGetMoreReward) watchAdToGetMoreReward->SetEnabled(false);
}

// The one place where a claim is made. Exactly one of the two arguments should be true, because
// only one flag is marked and nomalReward decides which.
void DailyBonusControl::GetRewards(bool nomalReward, bool watchAdsReward) {
    OneDayItem* cell = Cell(TodayIndex());
    if (!cell) {
        Log::Warning("DailyBonusControl: no day cell to claim " + std::to_string(TodayIndex()), this);
        return;
    }
    // Paid and marked now, together, so leaving the screen during the fly-in neither loses nor
    // repeats it.
    RecordBatch claim;
    cell->InvokeRewardEvent(nomalReward, watchAdsReward);
    Prefs::SetInt(nomalReward ? HasGotReward : HasGotADsReward, 1);
    // Storing today here makes CheckIsNewDay return early for the rest of the day, so it does not
    // clear the flag just set.
    dailydays::Write(NowDay, dailydays::Today());
    // A failed save is logged and the display carries on.
    if (!claim.Commit()) Log::Error("DailyBonusControl: the day's reward could not be saved", this);
    Post(this, "FreshRedPointSymbol");
    Ref<DailyBonusControl> self(this);
    // Runs after the fly-in, or at once if the cell has none. The redraw waits for it, while the
    // red point was told right after the save.
    auto done = [self] {
        if (!self) return;
        self->FreshDayState();
        Post(self.get(), "FreshCheckState");
        if (OnGetReward.listenerCount() > 0 || OnGetReward.GetPersistentEventCount() > 0) OnGetReward.Invoke();
    };
    if (nomalReward) cell->GetNomalReward(done);
    else cell->GetADsReward(done);
}

void DailyBonusControl::SearchDays() {
    dayList.clear();
    // Takes inactive cells as well and skips a cell on this very object, which the search
    // includes. The order found becomes the day order, since the stored index counts into this
    // list.
    for (OneDayItem* cell : gameObject()->GetComponentsInChildren<OneDayItem>(true))
        if (cell->gameObject() != gameObject()) dayList.push_back(cell);
}

void DailyBonusControl::Reflect(TypeInfo<DailyBonusControl>& t) {
    t.field("dayLoop", &DailyBonusControl::dayLoop)
        .field("dayList", &DailyBonusControl::dayList)
        .field("watchAdToGetMoreReward", &DailyBonusControl::watchAdToGetMoreReward)
        .field("getRewardButton", &DailyBonusControl::getRewardButton)
        .field("NowDay", &DailyBonusControl::NowDay)
        .field("DayNumber", &DailyBonusControl::DayNumber)
        .field("HasGotReward", &DailyBonusControl::HasGotReward)
        .field("HasGotADsReward", &DailyBonusControl::HasGotADsReward)
        .method("OnClickGetRewards", &DailyBonusControl::OnClickGetRewards)
        .method("OnClickGetRewards_Delay", &DailyBonusControl::OnClickGetRewards_Delay)
        .method("FinishWatchAd", &DailyBonusControl::FinishWatchAd)
        .method("SearchDays", &DailyBonusControl::SearchDays);
}

ENGINE_COMPONENT(DailyBonusControl)

// --- DayLayoutMove ------------------------------------------------------------------------------

int DayLayoutMove::FocusIndex() const {
    // A missing day counts as 0. The lower limit of half the visible cells keeps the row from
    // moving for the first days: with showNumber 5, days 0 to 2 all focus on cell 2 and day 4 on
    // cell 4.
    int d = dailyBonusControl ? std::max(0, dailyBonusControl->TodayIndex()) : 0;
    return std::max(d, showNumber / 2);
}

// Works out where the row must stand to bring the focused cell to the left padding, shifted by
// offset_XX. With a row at 0, a cell at 350, a padding of 50 and no offset, the result is -300. If
// the cell cannot be found, the row keeps its position.
float DayLayoutMove::TargetX(float rowX) const {
    if (!dailyBonusControl) return rowX;
    const int f = FocusIndex();
    if (f >= static_cast<int>(dailyBonusControl->dayList.size()) || !dailyBonusControl->dayList[static_cast<size_t>(f)])
        return rowX;
    auto* cell = dynamic_cast<RectTransform*>(dailyBonusControl->dayList[static_cast<size_t>(f)]->transform());
    const float cellX = cell ? cell->anchoredPosition().x : 0;
    const float left = horizontalLayoutGroup ? static_cast<float>(horizontalLayoutGroup->padding.left) : 0;
    return offset_XX + (rowX - (cellX - left));
}

void DayLayoutMove::Start() {
    if (!dailyBonusControl) dailyBonusControl = GetComponent<DailyBonusControl>();
    if (!horizontalLayoutGroup) horizontalLayoutGroup = GetComponentInChildren<HorizontalLayoutGroup>(true);
    // Remembered before anything moves the row, as Update needs the starting position.
    if (LayoutRoot) LayoutRootX = LayoutRoot->anchoredPosition().x;
    Ref<DayLayoutMove> self(this);
    // TargetX reads the cells' anchored positions, so the layout group must have placed them by
    // the time this call runs.
    Tween::DelayedCall(0.2f, [self] {
        if (self) self->FreshPosition();
    })->SetTarget(gameObject());
}

void DayLayoutMove::FreshPosition() {
    if (!dailyBonusControl || !LayoutRoot) return;
    // Scrolls only if there are more days than fit. Otherwise the row has nowhere to go and
    // dragging is switched off.
    if (showNumber < static_cast<int>(dailyBonusControl->dayList.size())) {
        StartCoroutine(MoveTo(TargetX(LayoutRoot->anchoredPosition().x), 1));
    } else if (auto* scroll = GetComponentInChildren<ScrollRect>(true)) {
        scroll->SetEnabled(false);
    }
}

Routine DayLayoutMove::MoveTo(float x, float time) {
    float elapsed = 0;
    while (elapsed <= time && LayoutRoot) {
        elapsed += Time::deltaTime();
        Vector2 p = LayoutRoot->anchoredPosition();
        // Each frame covers a growing share of the distance still left, so the row arrives well
        // before the time is up. Going from 0 to 100 in 1 s, it stands at 10 after 0.1 s and at 28
        // after the next 0.1 s. The cap at 1 keeps it from passing x.
        p.x = p.x + (x - p.x) * std::min(1.0f, elapsed / time);
        LayoutRoot->SetAnchoredPosition(p);
        co_await NextFrame{};
    }
    if (LayoutRoot) LayoutRoot->SetAnchoredPosition({x, LayoutRoot->anchoredPosition().y});
}

void DayLayoutMove::Update() {
    if (!AlwaysUpdatePosition || !LayoutRoot) return;
    // Starts from LayoutRootX and not from the current position. TargetX is relative to the value
    // it is given, so feeding back its own result would push the row further every frame.
    LayoutRoot->SetAnchoredPosition({TargetX(LayoutRootX), LayoutRoot->anchoredPosition().y});
}

void DayLayoutMove::Reflect(TypeInfo<DayLayoutMove>& t) {
    t.field("LayoutRoot", &DayLayoutMove::LayoutRoot)
        .field("dailyBonusControl", &DayLayoutMove::dailyBonusControl)
        .field("horizontalLayoutGroup", &DayLayoutMove::horizontalLayoutGroup)
        .field("offset_XX", &DayLayoutMove::offset_XX)
        .field("showNumber", &DayLayoutMove::showNumber)
        .field("AlwaysUpdatePosition", &DayLayoutMove::AlwaysUpdatePosition)
        .method("FreshPosition", &DayLayoutMove::FreshPosition);
}

ENGINE_COMPONENT(DayLayoutMove)

// --- DayBonusData -------------------------------------------------------------------------------

void DayBonusData::dayData::Reflect(TypeInfo<dayData>& t) {
    t.field("dayname", &dayData::dayname)
        .field("moneyicon", &dayData::moneyicon)
        .field("money", &dayData::money)
        .field("aDMoney", &dayData::aDMoney);
}

void DayBonusData::Start() {
    // An assigned control is kept; the scene is searched only when there is none.
    if (!dailyBonusControl) dailyBonusControl = FindObjectOfType<DailyBonusControl>();
}

void DayBonusData::FreshData() {
    if (!dailyBonusControl) return;
    auto& cells = dailyBonusControl->dayList;
    // Pairs cells and data by index and stops at the shorter list. A cell that is not a CoinItem
    // is skipped but still uses up its entry.
    for (size_t i = 0; i < cells.size() && i < datDatas.size(); ++i) {
        auto* cell = dynamic_cast<CoinItem*>(cells[i].get());
        if (!cell) continue;
        const dayData& d = datDatas[i];
        if (cell->icon) {
            cell->icon->SetSprite(d.moneyicon.get());
            // The native size comes from the sprite, so it has to follow SetSprite.
            cell->icon->SetNativeSize();
        }
        // These are labels only. The coins paid come from the cell's reward events, so the two
        // have to be kept in step by hand.
        if (cell->nomalReward) cell->nomalReward->SetText("+" + std::to_string(d.money));
        if (cell->ADReward) cell->ADReward->SetText("+" + std::to_string(d.aDMoney));
        if (cell->dayText) cell->dayText->SetText(d.dayname);
    }
}

void DayBonusData::Reflect(TypeInfo<DayBonusData>& t) {
    t.field("dailyBonusControl", &DayBonusData::dailyBonusControl)
        .field("datDatas", &DayBonusData::datDatas)
        .method("FreshData", &DayBonusData::FreshData);
}

ENGINE_COMPONENT(DayBonusData)

ENGINE_COMPONENT(DailyPanelW)
