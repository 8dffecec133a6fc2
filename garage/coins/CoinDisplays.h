#pragma once
// The coin counters and the reward fly-ins. The counters poll the balance and never store it;
// the fly-ins only show a copy of a reward text rising and flying into the coin counter.
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "ui/numbers/NumberShowWithAnim.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class TextChangeAnimation;

// The balance, rolled by the number display, looked at every 0.5 s.
class moneyShow : public NumberShowWithAnim {
public:
    enum class moneyType { money = 0 };
    moneyType _moneyType = moneyType::money;
    engine::Routine DoUpdate() override;
    static void Reflect(engine::TypeInfo<moneyShow>& t);
};

// The balance on a plain text, rolled in 0.5 s when it changes; polled on real time.
class Coins : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    float checkTime = 0.5f;
    float nowTime = 0;
    int nowMoney = 0;
    engine::Ref<TextChangeAnimation> textAnim;

    void FreashCoins();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<Coins>& t);

private:
    void ShowNow();
};

// A copy of the reward text rises, flies into the coin counter's marker and fades (real time).
class GetRewardAnim : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetText;
    float animTime = 2;
    float moveUpDistance = 40;
    float moveUpTimePecent = 0.5f;
    float disappearTimepesent = 0.1f;
    engine::Ease loopType = engine::Ease::OutExpo;

    float RiseTime() const { return animTime * moveUpTimePecent; }
    float FlightTime() const { return animTime * (1 - moveUpTimePecent - disappearTimepesent); }
    float FadeTime() const { return animTime * disappearTimepesent; }
    void PlayAnim();
    // The copy of the last PlayAnim, while it lives.
    engine::Ref<engine::GameObject> lastCopy;
    static void Reflect(engine::TypeInfo<GetRewardAnim>& t);

private:
    void Anim2(engine::Ref<engine::Transform> copy);
    void Anim3(engine::Ref<engine::Transform> copy);
};

// The same three phases in world space, one copy at a time.
class FlyingMoney : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetText;
    float animTime = 2;
    engine::Ref<engine::Transform> _targetObj;
    float moveUpDistance = 20;
    float moveUpTimePecent = 0.4f;
    float disappearTimepesent = 0.1f;
    engine::Ease loopType = engine::Ease::OutExpo;

    void PlayAnim();
    static void Reflect(engine::TypeInfo<FlyingMoney>& t);

private:
    void Anim2();
    void Anim3();
};
