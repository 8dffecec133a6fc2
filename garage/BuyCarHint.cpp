/*
 * Drives the hint from frame to frame while its rule is armed. Start asks the rule and calls
 * StartHint; Update then compares the garage's index with the last one seen and calls CloseHint at
 * each change. CloseHint either ends the hint and disarms the rule, or leaves it running for the
 * next turn.
 */
#include "garage/BuyCarHint.h"

#include "core/main/BuyCarHintRule.h"
#include "core/main/Main.h"
#include "core/records/CarRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "garage/Garage.h"
#include "ui/tween/UITween.h"

using namespace engine;

bool BuyCarHint::CheckContentCondition() { return BuyCarHintRule::CheckContentCondition(); }

void BuyCarHint::OpenHint() { BuyCarHintRule::OpenHint(); }

void BuyCarHint::Start() {
    if (!garage) garage = Garage::single;
    if (!BuyCarHintRule::IsArmed()) return;
    StartHint();
}

void BuyCarHint::Update() {
    // Each turn of the carousel (a drag or a tapped cell) asks again whether the vehicle on show
    // can be bought now.
    if (!shown_ || !garage) return;
    if (seenCar_ == kUnseen) seenCar_ = garage->nowCar;  // the carousel as the garage opened it
    if (garage->nowCar == seenCar_) return;
    seenCar_ = garage->nowCar;
    CloseHint();
}

void BuyCarHint::StartHint() {
    isStart = true;
    shown_ = true;
    // Left unset so that Update takes the opening vehicle as its baseline; only a later change
    // counts as a turn.
    seenCar_ = kUnseen;
    GameObject* hand = CheckDir() ? RighthandAnimation.get() : LefthandAnimation.get();
    if (hand) hand->SetActive(true);
}

// The key's last character is read as a digit, so "car1" gives 1 and only an index below 1 points
// right. Without a garage the answer is false, which picks the left hand.
bool BuyCarHint::CheckDir() const {
    const int hintIndex = HINTCARKEY.empty() ? 0 : HINTCARKEY.back() - '0';
    return garage && garage->nowCar < hintIndex;
}

bool BuyCarHint::CheckCarMoney() const {
    auto car = garage ? garage->GetNowCar() : nullptr;
    return car && !car->isunlcok() && car->unLockItem() && Main::CheckEnoughtMoney(car->unLockItem());
}

void BuyCarHint::CloseHint() {
    if (CheckCarMoney()) {
        if (isStart && lockAnimation) {
            isStart = false;
            lockAnimation->SetShow();
            lockAnimation->transform()->SetLocalScale(Vector3::one());
            lockAnimation->showLoopTime = -1;
            lockAnimation->Show();
        }
        BuyCarHintRule::Disarm();
        shown_ = false;
        if (LefthandAnimation) LefthandAnimation->SetActive(false);
        if (RighthandAnimation) RighthandAnimation->SetActive(false);
    } else {
        // Not affordable yet: shown_ and the armed rule are left alone, so Update asks again at
        // the next turn.
        isStart = true;
        Log::Info("关闭动画1");
        if (lockAnimation) {
            lockAnimation->showLoopTime = 1;
            lockAnimation->SetShow();
            lockAnimation->transform()->SetLocalScale(Vector3::one());
        }
    }
}

void BuyCarHint::Reflect(TypeInfo<BuyCarHint>& t) {
    t.field("garage", &BuyCarHint::garage)
        .field("LefthandAnimation", &BuyCarHint::LefthandAnimation)
        .field("RighthandAnimation", &BuyCarHint::RighthandAnimation)
        .field("lockAnimation", &BuyCarHint::lockAnimation)
        .field("isStart", &BuyCarHint::isStart)
        .method("StartHint", &BuyCarHint::StartHint)
        .method("CloseHint", &BuyCarHint::CloseHint);
}

ENGINE_COMPONENT(BuyCarHint)
