/*
 * Turns level state into texts, bars, tweens and panels. Each frame it pulls the clock and stunt
 * scores from the level rules, while the other values arrive through calls. Start also wires the
 * skip-level buttons back to the rules. Scene references are checked before use, so a layout may
 * leave widgets out. Delayed calls and button callbacks capture references of their own instead of
 * the display, so they do not depend on it still existing.
 */
#include "driving/hud/CarParkUICtrl.h"

#include <cctype>

#include "core/main/Main.h"
#include "core/records/LevelDataRecord.h"
#include "driving/hud/HudFormat.h"
#include "driving/hud/ImageSlot.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"
#include "services/ads/RewardWatchAdButton.h"
#include "ui/numbers/TextChangeAnimation.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {

// A whole number with blanks around it; false for anything else (goods texts such as "2/5").
bool ParseWhole(const std::string& text, int& out) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // Blank text is not a number; out stays untouched whenever false is returned.
    if (b == e) return false;
    size_t i = b;
    if (text[i] == '-' || text[i] == '+') ++i;
    // Rejects a lone sign, and more than nine digits: 999999999 fits a 32-bit int, so std::stoi
    // below cannot overflow.
    if (i == e || e - i > 9) return false;
    for (size_t k = i; k < e; ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    out = std::stoi(text.substr(b, e - b));
    return true;
}

}  // namespace

// The assigned rules win over the shared instance. The result may be null, so callers have to
// check it.
CarParkGameRule* CarParkUICtrl::Rules() const {
    if (gameRule) return gameRule.get();
    return CarParkGameRule::single.get();
}

void CarParkUICtrl::Start() {
    InitSkipLevelButton();
    if (blackmask) {
        Ref<GameObject> mask = blackmask;
        // The mask covers the first half second; the final true makes the delay ignore the time
        // scale.
        Tween::DelayedCall(0.5f, [mask] {
            if (mask) Destroy(mask.get());
        }, true);
    }
}

void CarParkUICtrl::Update() {
    FreashTime();
    CarParkGameRule* rules = Rules();
    StuntUIControl* stunts = rules ? rules->stuntUIControl.get() : nullptr;
    if (stunts) {
        // The cast drops the fraction, so 12.9 shows as 12.
        if (totalScoreText) totalScoreText->SetText(std::to_string(static_cast<int>(stunts->stuntTotalScore)));
        if (comboIndexText) comboIndexText->SetText(std::to_string(stunts->stuntComboIndex));
    }
}

void CarParkUICtrl::FreashTime() {
    CarParkGameRule* rules = Rules();
    // Without rules the last text stays on screen.
    if (gameTimeText && rules) gameTimeText->SetText(timeHeadStr + hud::MinutesSeconds(rules->time));
}

void CarParkUICtrl::FreashNeedTime(float value) {
    if (needTimeText) needTimeText->SetText(hud::MinutesSeconds(value));
}

void CarParkUICtrl::RefreshTargetScore(float targetScore) {
    if (targetScoreText) targetScoreText->SetText(std::to_string(static_cast<int>(targetScore)));
}

void CarParkUICtrl::ShowInfo(const std::string& info) {
    if (infoText) infoText->SetText(info);
    UITween::ShowTween("ShowInfo");
}

// Shows either a rolling number or plain text. Whole numbers such as " 42 " go to the roll
// animation if the text object has one; otherwise they are written directly.
void CarParkUICtrl::FreashGoodData(const std::string& info) {
    // The lookup is cached on success and tried again on later calls until it succeeds.
    if (!goodTextChangeAnimation && goodText) goodTextChangeAnimation = goodText->GetComponent<TextChangeAnimation>();
    int target = 0;
    if (!ParseWhole(info, target)) {
        // A goods count ("now/total") is shown as it is.
        if (goodText) goodText->SetText(info);
        return;
    }
    TextChangeAnimation* roll = goodTextChangeAnimation.get();
    if (!roll) {
        if (goodText) goodText->SetText(std::to_string(target));
        return;
    }
    // A roll already in progress keeps its effect, so quick score changes do not restart the
    // tween. The callback given to ChangeNum hides it.
    if (!roll->isStartChange) UITween::ShowTween("AddScoreAnimation");
    roll->ChangeNum(target, TextChangeAnimation::MakeCallback([] { UITween::HideTween("AddScoreAnimation"); }));
}

void CarParkUICtrl::SetHp(float current, float max) {
    UITween::ShowTween("HpEffect");
    // A zero maximum empties the bar instead of dividing by zero; 50 of 200 fills a quarter.
    if (hpBar) hpBar->SetFillAmount(max != 0 ? current / max : 0);
    if (hpBarCurrentText) hpBarCurrentText->SetText(hud::Fixed(current, hpBarTextFormat));
    if (hpBarMaxText) hpBarMaxText->SetText(hud::Fixed(max, hpBarTextFormat));
}

void CarParkUICtrl::SetGas(float value) {
    if (gasBar) gasBar->SetFillAmount(value);
}

// Plays the gain or the spend effect and updates the slots. The opposite effect is hidden first so
// the two do not overlap, and an effect already tweening is not restarted.
void CarParkUICtrl::SetNos(float current, float max, bool addNosFlag) {
    // With equal names both directions share one effect, and hiding the "opposite" one would cut
    // off the effect about to play.
    const bool differ = nosEffectDecreaseTweenName != nosEffectIncreaseTweenName;
    ImageSlot* slot = nosImageSlot.get();
    if (addNosFlag) {
        if (differ && UITween::GetIsTweening(nosEffectDecreaseTweenName, nosEffectDecreaseTweens, false))
            UITween::SetTweenHide(nosEffectDecreaseTweenName, nosEffectDecreaseTweens, false);
        if (!UITween::GetIsTweening(nosEffectIncreaseTweenName, nosEffectIncreaseTweens, false))
            UITween::ShowTween(nosEffectIncreaseTweenName, nosEffectIncreaseTweens, false);
        if (slot) {
            // A gain sets the slots up again each time, so a changed maximum takes effect here.
            slot->Init(max, current);
            slot->FreshInfo(current, false);
        }
        return;
    }
    if (differ && UITween::GetIsTweening(nosEffectIncreaseTweenName, nosEffectIncreaseTweens, false))
        UITween::SetTweenHide(nosEffectIncreaseTweenName, nosEffectIncreaseTweens, false);
    if (!UITween::GetIsTweening(nosEffectDecreaseTweenName, nosEffectDecreaseTweens, false))
        UITween::ShowTween(nosEffectDecreaseTweenName, nosEffectDecreaseTweens, false);
    if (!slot) return;
    // A spend sets the slots up only if they have no maximum yet, for instance when it comes
    // before the first gain.
    if (slot->maxSlot <= 0) slot->Init(max, current);
    slot->FreshInfo(current, false);
}

void CarParkUICtrl::OpenPause() {
    if (pause) pause->SetActive(true);
    UITween::ShowTween("Pause");
}

void CarParkUICtrl::ClosePause() {
    UITween::HideTween("Pause");
    Ref<GameObject> panel = pause;
    // The panel stays active for one second so the hide tween can be seen. Ignoring the time scale
    // lets the delay run even while game time is stopped.
    Tween::DelayedCall(1, [panel] {
        if (panel) panel->SetActive(false);
    }, true);
}

void CarParkUICtrl::OpenFail() {
    // Repeated calls do nothing until HideFail clears the flag, so the reason chosen first stays
    // on screen.
    if (isShowFail) return;
    if (fail) fail->SetActive(true);
    // The reason is picked before the tween starts, so the panel appears with the right one.
    SetFailType();
    UITween::ShowTween("Fail");
    isShowFail = true;
}

void CarParkUICtrl::HideFail() {
    UITween::HideTween("Fail");
    isShowFail = false;
    // Unlike the pause panel, this one is switched off at once, without waiting for the tween.
    if (fail) fail->SetActive(false);
}

void CarParkUICtrl::SetFailType() {
    // Clearing all the reasons first leaves at most one visible.
    for (auto& reason : failTypes)
        if (reason) reason->SetActive(false);
    CarParkGameRule* rules = Rules();
    size_t which = 0;
    // Time is tested before fuel: if both are at 0, entry 1 is shown. An index beyond the list
    // shows no reason.
    if (rules && rules->time <= 0)
        which = 1;
    else if (rules && rules->player && rules->VehicleFloat("Gas", 1) <= 0)
        which = 2;
    if (which < failTypes.size() && failTypes[which]) failTypes[which]->SetActive(true);
}

void CarParkUICtrl::OpenWin() {
    if (win) win->SetActive(true);
    UITween::ShowTween("win");
}

// Fills the win panel's texts and is separate from OpenWin, which only shows the panel. The total
// starts at "0", and nowGameGetMoney keeps timeB.
void CarParkUICtrl::SetWinInfo(int starB, int timeB, const std::string& starsinfoB, const std::string& timeinfoB) {
    if (starBonue) starBonue->SetText(std::to_string(starB));
    if (timeBonus) timeBonus->SetText(std::to_string(timeB));
    if (totalBonus) totalBonus->SetText("0");
    if (starInfo) starInfo->SetText(starsinfoB);
    if (timeInfo) timeInfo->SetText(timeinfoB);
    nowGameGetMoney = timeB;
}

void CarParkUICtrl::ShowHint() {
    if (buycarHint) buycarHint->SetActive(true);
}

void CarParkUICtrl::InitSkipLevelButton() {
    CarParkGameRule* rules = Rules();
    Main* main = Main::Sington();
    // Without rules the level counts as 0, so level 1 is looked up as the next one.
    int level = rules ? rules->level() : 0;
    auto next = main ? main->GetLevelData(level + 1) : nullptr;
    // Skipping is offered only if a next level exists, has a key and is still locked.
    bool hide = !next || next->Key().empty() || next->isunlcok();
    Ref<CarParkGameRule> target(rules);
    for (auto& ref : skipLevelRewardAdButtons) {
        RewardWatchAdButton* button = ref.get();
        if (!button) continue;
        if (hide) button->gameObject()->SetActive(false);
        // Callbacks are set on hidden buttons too. They hold a reference to the rules and do
        // nothing once those are gone.
        button->availableActionButton = [target](RewardWatchAdButton* b) {
            if (target) target->OnClickWatchVideo(b);
        };
        button->finishWatchAdAction = [target] {
            if (target) target->SkipToNextLevel();
        };
    }
}

// Exposes the scene-assigned fields and three methods by name. Runtime state such as isShowFail,
// nowGameGetMoney and goodTextChangeAnimation is left out.
void CarParkUICtrl::Reflect(TypeInfo<CarParkUICtrl>& t) {
    t.field("gameRule", &CarParkUICtrl::gameRule)
        .field("gameTimeText", &CarParkUICtrl::gameTimeText)
        .field("timeHeadStr", &CarParkUICtrl::timeHeadStr)
        .field("goodText", &CarParkUICtrl::goodText)
        .field("needTimeText", &CarParkUICtrl::needTimeText)
        .field("targetScoreText", &CarParkUICtrl::targetScoreText)
        .field("totalScoreText", &CarParkUICtrl::totalScoreText)
        .field("comboIndexText", &CarParkUICtrl::comboIndexText)
        .field("coinCountText", &CarParkUICtrl::coinCountText)
        .field("nosImageSlot", &CarParkUICtrl::nosImageSlot)
        .field("nosEffectDecreaseTweens", &CarParkUICtrl::nosEffectDecreaseTweens)
        .field("nosEffectDecreaseTweenName", &CarParkUICtrl::nosEffectDecreaseTweenName)
        .field("nosEffectIncreaseTweens", &CarParkUICtrl::nosEffectIncreaseTweens)
        .field("nosEffectIncreaseTweenName", &CarParkUICtrl::nosEffectIncreaseTweenName)
        .field("infoText", &CarParkUICtrl::infoText)
        .field("hpBar", &CarParkUICtrl::hpBar)
        .field("hpBarTextFormat", &CarParkUICtrl::hpBarTextFormat)
        .field("hpBarCurrentText", &CarParkUICtrl::hpBarCurrentText)
        .field("hpBarMaxText", &CarParkUICtrl::hpBarMaxText)
        .field("gasBar", &CarParkUICtrl::gasBar)
        .field("pause", &CarParkUICtrl::pause)
        .field("win", &CarParkUICtrl::win)
        .field("fail", &CarParkUICtrl::fail)
        .field("failTypes", &CarParkUICtrl::failTypes)
        .field("starBonue", &CarParkUICtrl::starBonue)
        .field("timeBonus", &CarParkUICtrl::timeBonus)
        .field("totalBonus", &CarParkUICtrl::totalBonus)
        .field("starInfo", &CarParkUICtrl::starInfo)
        .field("timeInfo", &CarParkUICtrl::timeInfo)
        .field("blackmask", &CarParkUICtrl::blackmask)
        .field("buycarHint", &CarParkUICtrl::buycarHint)
        .field("skipLevelRewardAdButtons", &CarParkUICtrl::skipLevelRewardAdButtons)
        .method("FreashNeedTime", &CarParkUICtrl::FreashNeedTime)
        .method("ShowHint", &CarParkUICtrl::ShowHint)
        .method("HideFail", &CarParkUICtrl::HideFail);
}

ENGINE_COMPONENT(CarParkUICtrl)
