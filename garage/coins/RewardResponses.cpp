/*
 * Pays coin rewards and then plays their display: a fly-in, texts that count up, and the retiring
 * of the video button. The payout comes first in each path, and what follows only changes what is
 * on screen. RewardResponses reads the shown reward back from its texts, so those must hold plain
 * whole numbers, while RewardMoneyScript gets its amount from the caller or from the level's
 * tally. In both classes the doubling sets its doubled flag before paying, and nothing here clears
 * that flag again.
 */
#include "garage/coins/RewardResponses.h"

#include <charconv>
#include <cmath>

#include "core/main/Main.h"
#include "core/time/TimeManager.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "garage/coins/CoinDisplays.h"
#include "services/ads/WatchAdButtonWithTwoStates.h"
#include "services/ads/WatchAdGetReward.h"
#include "ui/numbers/NumberText.h"
#include "ui/numbers/TextChangeAnimation.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
int Whole(double v) { return numbertext::Truncate(v); }
void Pay(int coins) { Main::EarnMoney(coins, true); }
}  // namespace

std::optional<int> RewardResponses::WholeNumber(const Text* text) {
    // A null text gives none without a log entry; only text that fails to parse is logged.
    if (!text) return std::nullopt;
    return WholeNumber(text->text(), text);
}

std::optional<int> RewardResponses::WholeNumber(const std::string& s, const Object* context) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    int value = 0;
    if (a != std::string::npos) {
        // The parse must use up everything between the outer spaces and tabs. " 120 " gives a = 1
        // and b = 3 and returns 120, while "12a", "1,000" and "+120" are refused, as is a number
        // too large for int.
        auto [ptr, ec] = std::from_chars(s.data() + a, s.data() + b + 1, value);
        if (ec == std::errc() && ptr == s.data() + b + 1) return value;
    }
    Log::Error("RewardResponses: \"" + s + "\" is not a whole number", context);
    return std::nullopt;
}

void RewardResponses::Start() {
    if (cashAnim) cashAnim->SetActive(false);
}

void RewardResponses::CoinReward(int coin) {
    // Paid at once: leaving the screen during the fly-in must not lose it.
    Pay(coin);
    // The payout does not depend on the display objects. This path does not look at doubled
    // either, so each call pays.
    if (!cashAnimText || !cashAnim) return;
    // Set before PlayAnim, which copies its text object at that moment.
    cashAnimText->SetText("+" + std::to_string(coin));
    if (auto* anim = cashAnim->GetComponent<GetRewardAnim>()) anim->PlayAnim();
}

void RewardResponses::CoinRewardCountWithAnim(float Count) {
    // The payout is the number shown in TargetText; Count sets only how far the texts roll. With
    // 100 shown, a total of 250 and a Count of 100, it pays 100 and rolls the texts to 200 and
    // 350.
    if (doubled) return;
    auto r = WholeNumber(TargetText.get());
    if (!r) return;
    std::optional<int> t;
    // The total is optional, but one that is present must parse. Both texts are read before
    // doubled is set, so a refusal here does not use up the one doubling.
    if (TargetTotalText && !(t = WholeNumber(TargetTotalText.get()))) return;
    doubled = true;
    Pay(*r);
    CountUp(*r, Whole(*r + static_cast<double>(Count)), t, t ? Whole(*t + static_cast<double>(Count)) : 0, *r);
}

void RewardResponses::CoinRewardWithAnim(float pesent) {
    if (doubled) return;
    auto r = WholeNumber(TargetText.get());
    if (!r) return;
    std::optional<int> t;
    if (TargetTotalText && !(t = WholeNumber(TargetTotalText.get()))) return;
    doubled = true;
    // Here the payout is a multiple of the shown number. With 100 shown, a total of 400 and a
    // pesent of 1.5, it pays 150 and rolls the texts to 250 and 550.
    const double extra = static_cast<double>(pesent) * *r;
    const int paid = Whole(extra);
    Pay(paid);
    CountUp(*r, Whole(extra + *r), t, t ? Whole(extra + *t) : 0, paid);
}

void RewardResponses::CountUp(int r, int rTo, std::optional<int> t, int tTo, int paid) {
    // The fly-in shows what was paid.
    if (cashAnimText) cashAnimText->SetText("+" + std::to_string(paid));
    // Without cashAnim the texts stay as they are and the video button is not switched off. The
    // caller has paid by then.
    if (!cashAnim) return;
    auto* anim = cashAnim->GetComponent<GetRewardAnim>();
    // The count-up starts when the fly-in's animTime is over, or after no wait if there is no
    // fly-in.
    const float wait = anim ? anim->animTime : 0;
    if (anim) anim->PlayAnim();
    Ref<RewardResponses> self(this);
    Tween::DelayedCall(wait, [self, r, rTo, t, tTo] {
        if (!self) return;
        SoundGroups::Play("Buy");
        if (self->TargetText) {
            SoundGroups::Play("GetReward");
            // The reward rolls for 2 s and the total for 1 s. Each one calls ToggleWatchAdButton
            // at its end; a second call only sets the same off states again.
            self->StartCoroutine(self->DoAnim(self->TargetText, r, rTo, 2, [self] {
                if (self) self->ToggleWatchAdButton();
            }));
        }
        if (self->TargetTotalText && t) {
            self->StartCoroutine(self->DoAnim(self->TargetTotalText, *t, tTo, 1, [self] {
                if (self) self->ToggleWatchAdButton();
            }));
        }
        if (self->TargetMultiText) {
            const std::string& s = self->TargetMultiText->text();
            // Drops the leading character, doubles the rest and puts an "x" in front, so "x2"
            // becomes "x4". The empty check is needed because substr(1) throws on an empty string.
            if (auto n = WholeNumber(s.empty() ? "" : s.substr(1), self.get())) self->TargetMultiText->SetText("x" + std::to_string(*n * 2));
        }
    }, true)->SetTarget(gameObject());
}

// Writes a straight-line count from one number to the other, one step a frame; time is a divisor
// and must be above 0. From 100 to 200 in 2 s, the text shows 125 at 0.5 s. With the scale at 0 it
// counts on unscaled time, so the roll goes on during a pause.
Routine RewardResponses::DoAnim(Ref<Text> numberText, int from, int to, float time, std::function<void()> callback) {
    float elapsed = 0;
    while (elapsed <= time) {
        elapsed += TimeManager::scale() != 0 ? Time::deltaTime() : Time::unscaledDeltaTime();
        if (numberText) numberText->SetText(std::to_string(Whole(elapsed / time * (to - from) + from)));
        co_await NextFrame{};
    }
    // The last step rarely falls exactly on time, so the end value is written outright. The
    // callback runs even if the text was destroyed meanwhile.
    if (numberText) numberText->SetText(std::to_string(to));
    if (callback) callback();
}

// The video button may be driven by either component on this object, so both are looked for. The
// component is disabled and its button object toggled off.
void RewardResponses::ToggleWatchAdButton() {
    if (auto* get = GetComponent<WatchAdGetReward>()) {
        get->SetEnabled(false);
        if (get->watchAdButton) WatchAdButtonWithTwoStates::ToggleActive(get->watchAdButton->gameObject(), false);
    }
    if (auto* two = GetComponent<WatchAdButtonWithTwoStates>()) {
        two->SetEnabled(false);
        WatchAdButtonWithTwoStates::ToggleActive(two->availableObject.get(), false);
    }
}

void RewardResponses::Reflect(TypeInfo<RewardResponses>& t) {
    t.field("cashAnim", &RewardResponses::cashAnim)
        .field("cashAnimText", &RewardResponses::cashAnimText)
        .field("TargetText", &RewardResponses::TargetText)
        .field("TargetTotalText", &RewardResponses::TargetTotalText)
        .field("TargetMultiText", &RewardResponses::TargetMultiText)
        .method("CoinReward", &RewardResponses::CoinReward)
        .method("CoinRewardCountWithAnim", &RewardResponses::CoinRewardCountWithAnim)
        .method("CoinRewardWithAnim", &RewardResponses::CoinRewardWithAnim);
}

ENGINE_COMPONENT(RewardResponses)

// --- RewardMoneyScript --------------------------------------------------------------------------

void RewardMoneyScript::RewardMoney(int num) {
    Pay(num);
    if (!showMoney) return;
    showMoney->SetText("+" + std::to_string(num));
    // The object is switched on first, then its tweens are prepared and started 0.1 s later. Each
    // delayed call keeps its own Ref, since a tween may be gone by then.
    showMoney->gameObject()->SetActive(true);
    for (UITween* tween : showMoney->gameObject()->GetComponents<UITween>()) {
        tween->SetShow();
        Ref<UITween> tw(tween);
        Tween::DelayedCall(0.1f, [tw] {
            if (tw) tw->Show();
        }, true)->SetTarget(tween->gameObject());
    }
}

void RewardMoneyScript::LevelRewardMultiply() {
    if (doubled) return;
    doubled = true;
    // Calling an empty std::function throws, so an unset tally counts as 0 coins.
    const int n = levelCoinTally ? levelCoinTally() : 0;
    if (Oextrat) {
        // Both counters grow by the level's coins. With a tally of 30, a counter at 30 goes to 60
        // and one at 80 goes to 110, while the payout below is the 30 alone.
        const int total = n + Oextrat->GetNume();
        Oextrat->ChangeNum(total, nullptr, false, -1);
        Log::Info("额外奖励1：" + std::to_string(total));
    }
    if (Totaltext) {
        const int total = n + Totaltext->GetNume();
        Totaltext->ChangeNum(total, nullptr, false, -1);
        Log::Info("额外奖励2：" + std::to_string(total));
    }
    RewardMoney(n);
    // Hides the button by scale, which leaves its object active.
    transform()->SetLocalScale({0, 0, 0});
}

void RewardMoneyScript::Reflect(TypeInfo<RewardMoneyScript>& t) {
    t.field("showMoney", &RewardMoneyScript::showMoney)
        .field("Extratext", &RewardMoneyScript::Extratext)
        .field("Oextrat", &RewardMoneyScript::Oextrat)
        .field("Totaltext", &RewardMoneyScript::Totaltext)
        .method("RewardMoney", &RewardMoneyScript::RewardMoney)
        .method("LevelRewardMultiply", &RewardMoneyScript::LevelRewardMultiply);
}

ENGINE_COMPONENT(RewardMoneyScript)
