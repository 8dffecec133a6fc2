/*
 * Rolls the coin balance on two kinds of counter and flies a copy of a reward text to the money
 * marker. Both counters read the balance through one helper: moneyShow from a coroutine loop,
 * Coins from Update against a stored time. A fly-in is a rise, a flight and a fade, chained
 * through tween completion callbacks. Nothing here pays coins, so a fly-in that is skipped or cut
 * short leaves the balance as it was. The callbacks hold Ref handles and test them, because the
 * component or the copy may be gone by the time a tween completes.
 */
#include "garage/coins/CoinDisplays.h"

#include "core/main/Main.h"
#include "core/time/TimeManager.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "ui/dialogs/FinalPosition.h"
#include "ui/numbers/TextChangeAnimation.h"

using namespace engine;

namespace {
// Gives 0 while there is no Main instance, so a counter can already be shown then.
int Balance() { return Main::Sington() ? Main::Sington()->GetUserData()->money() : 0; }

// A live copy of the reward text beside it, for the fly-in.
Transform* CopyOf(Transform* original) {
    GameObject* go = Instantiate(original->gameObject(), original->parent(), true);
    if (!go) return nullptr;
    go->transform()->SetPositionAndRotation(original->position(), original->rotation());
    // The original may be hidden or scaled. The copy is switched on and set to scale 1 whatever
    // state the original is in.
    go->SetActive(true);
    go->transform()->SetLocalScale({1, 1, 1});
    return go->transform();
}

// Takes the copy's alpha from its current value to 0 over the given time, then destroys its
// object. The alpha goes through a CanvasGroup, which covers the object and its children together.
void FadeAndDestroy(Ref<Transform> copy, float time) {
    if (!copy) return;
    auto* group = copy->gameObject()->GetComponent<CanvasGroup>();
    if (!group) group = copy->gameObject()->AddComponent<CanvasGroup>();
    Ref<CanvasGroup> g(group);
    Tween::To([g] { return g ? g->alpha() : 0.0f; }, [g](float a) { if (g) g->SetAlpha(a); }, 0.0f, time)
        ->SetUpdate(true)
        ->SetTarget(copy->gameObject())
        ->OnComplete([copy] {
            if (copy) Destroy(copy->gameObject());
        });
}
}  // namespace

// --- moneyShow ----------------------------------------------------------------------------------

Routine moneyShow::DoUpdate() {
    for (;;) {
        FreashCoins(Balance());
        // The scale is looked at again on each pass. While it is 0 the loop waits in real seconds,
        // so the balance is still polled when game time stands still.
        if (TimeManager::scale() != 0) co_await WaitForSeconds{0.5f};
        else co_await WaitUtil::WaitForRealSeconds{0.5f};
    }
}

void moneyShow::Reflect(TypeInfo<moneyShow>& t) { t.base<NumberShowWithAnim>(); }

ENGINE_COMPONENT(moneyShow)

// --- Coins --------------------------------------------------------------------------------------

void Coins::ShowNow() {
    // Writes the balance without a roll and records it in nowMoney, so the next poll sees no
    // difference and starts no animation for it.
    if (!text) text = GetComponent<Text>();
    nowMoney = Balance();
    if (text) text->SetText(std::to_string(nowMoney));
}

void Coins::Start() { nowTime = Time::realtimeSinceStartup(); }
void Coins::OnEnable() { ShowNow(); }
void Coins::OnDisable() { ShowNow(); }

void Coins::Update() {
    const float now = Time::realtimeSinceStartup();
    if (now > nowTime + checkTime) {
        // Counts on from the current time and not from the planned one, so a long gap between
        // frames leads to one check and not to a series of them.
        nowTime = now;
        FreashCoins();
    }
}

void Coins::FreashCoins() {
    if (!text) text = GetComponent<Text>();
    const int balance = Balance();
    // Returns before nowMoney is touched. With no text to show it on, a change therefore stays
    // pending and is picked up by a later poll.
    if (balance == nowMoney || !text) return;
    nowMoney = balance;
    if (!textAnim) {
        textAnim = text->gameObject()->GetComponent<TextChangeAnimation>();
        if (!textAnim) textAnim = text->gameObject()->AddComponent<TextChangeAnimation>();
    }
    textAnim->ChangeNum(nowMoney, nullptr, false, 0.5f);
}

// nowTime, nowMoney and textAnim are left out because the code fills them while running.
void Coins::Reflect(TypeInfo<Coins>& t) {
    t.field("text", &Coins::text)
        .field("checkTime", &Coins::checkTime)
        .method("FreashCoins", &Coins::FreashCoins);
}

ENGINE_COMPONENT(Coins)

// --- GetRewardAnim ------------------------------------------------------------------------------

void GetRewardAnim::PlayAnim() {
    if (!targetText) return;
    Transform* copy = CopyOf(targetText.get());
    if (!copy) return;
    lastCopy = copy->gameObject();
    Ref<Transform> c(copy);
    Ref<GetRewardAnim> self(this);
    const float y = copy->localPosition().y;
    // Rises in local space. With the default values the 2 s split into 1 s of rise, 0.8 s of
    // flight and 0.2 s of fade, so the whole run lasts animTime.
    Tween::LocalMoveY(copy, y + moveUpDistance, RiseTime())->SetUpdate(true)->SetTarget(copy->gameObject())->OnComplete(
        [self, c] {
            if (self) self->Anim2(c);
            else if (c) Destroy(c->gameObject());
        });
}

void GetRewardAnim::Anim2(Ref<Transform> copy) {
    if (!copy) return;
    FinalPosition* marker = FinalPosition::GetFinalPosition(FinalPosition::PositionType::Money);
    // Without a money marker the flight is skipped and the copy fades where its rise ended.
    if (!marker) return Anim3(copy);
    Log::Info("//////finalPosition:" + marker->gameObject()->name);
    copy->SetParent(marker->transform(), true);
    Ref<GetRewardAnim> self(this);
    Tween::Move(copy.get(), marker->transform()->position(), FlightTime())
        ->SetEase(loopType)
        ->SetUpdate(true)
        ->SetTarget(copy->gameObject())
        ->OnComplete([self, copy] {
            if (self) self->Anim3(copy);
            else if (copy) Destroy(copy->gameObject());
        });
}

void GetRewardAnim::Anim3(Ref<Transform> copy) { FadeAndDestroy(copy, FadeTime()); }

void GetRewardAnim::Reflect(TypeInfo<GetRewardAnim>& t) {
    t.field("targetText", &GetRewardAnim::targetText)
        .field("animTime", &GetRewardAnim::animTime)
        .field("moveUpDistance", &GetRewardAnim::moveUpDistance)
        .field("moveUpTimePecent", &GetRewardAnim::moveUpTimePecent)
        .field("disappearTimepesent", &GetRewardAnim::disappearTimepesent)
        .field("loopType", &GetRewardAnim::loopType)
        .method("PlayAnim", &GetRewardAnim::PlayAnim);
}

ENGINE_COMPONENT(GetRewardAnim)

// --- FlyingMoney --------------------------------------------------------------------------------

void FlyingMoney::PlayAnim() {
    if (!targetText) return;
    Transform* copy = CopyOf(targetText.get());
    if (!copy) return;
    // One fly-in at a time: the copy it replaces would otherwise stay on screen for good.
    if (_targetObj) Destroy(_targetObj->gameObject());
    _targetObj = copy;
    Ref<FlyingMoney> self(this);
    // Rises in world space, unlike GetRewardAnim. The defaults give 0.8 s of rise, 1 s of flight
    // and 0.2 s of fade.
    Tween::MoveY(copy, copy->position().y + moveUpDistance, animTime * moveUpTimePecent)
        ->SetUpdate(true)
        ->SetTarget(copy->gameObject())
        ->OnComplete([self] {
            if (self) self->Anim2();
        });
}

void FlyingMoney::Anim2() {
    if (!_targetObj) return;
    FinalPosition* marker = FinalPosition::GetFinalPosition(FinalPosition::PositionType::Money);
    if (!marker) return Anim3();
    _targetObj->SetParent(marker->transform(), true);
    Ref<FlyingMoney> self(this);
    Tween::Move(_targetObj.get(), marker->transform()->position(), animTime * (1 - moveUpTimePecent - disappearTimepesent))
        ->SetEase(loopType)
        ->SetUpdate(true)
        ->SetTarget(_targetObj->gameObject())
        ->OnComplete([self] {
            if (self) self->Anim3();
        });
}

void FlyingMoney::Anim3() {
    if (!_targetObj) return;
    // Has to be read before FadeAndDestroy, which adds a group when there is none and would make
    // this true in both cases. It picks the fade's share of animTime: disappearTimepesent with a
    // group, a fixed tenth without.
    const bool hadGroup = _targetObj->gameObject()->GetComponent<CanvasGroup>() != nullptr;
    FadeAndDestroy(_targetObj, animTime * (hadGroup ? disappearTimepesent : 0.1f));
}

void FlyingMoney::Reflect(TypeInfo<FlyingMoney>& t) {
    t.field("targetText", &FlyingMoney::targetText)
        .field("animTime", &FlyingMoney::animTime)
        .field("moveUpDistance", &FlyingMoney::moveUpDistance)
        .field("moveUpTimePecent", &FlyingMoney::moveUpTimePecent)
        .field("disappearTimepesent", &FlyingMoney::disappearTimepesent)
        .field("loopType", &FlyingMoney::loopType)
        .method("PlayAnim", &FlyingMoney::PlayAnim);
}

ENGINE_COMPONENT(FlyingMoney)
