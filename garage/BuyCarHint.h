#pragma once
#include <string>

#include "engine/core/GameObject.h"

class Garage;
class UITween;

// The garage half of the buy-car hint: after a won level left a locked vehicle affordable, a hand
// points along the vehicle carousel; reaching an affordable locked vehicle sets its lock pulsing
// and puts the hint away for good.
class BuyCarHint : public engine::Behaviour {
public:
    static inline const std::string BuyHint = "buycarHint";
    static inline const std::string HINTCARKEY = "car1";
    engine::Ref<Garage> garage;
    engine::Ref<engine::GameObject> LefthandAnimation;
    engine::Ref<engine::GameObject> RighthandAnimation;
    engine::Ref<UITween> lockAnimation;
    bool isStart = true;

    static bool CheckContentCondition();
    static void OpenHint();
    void StartHint();
    // The carousel stands before the hint vehicle: point right.
    bool CheckDir() const;
    // The vehicle on show is locked and the balance covers it.
    bool CheckCarMoney() const;
    void CloseHint();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<BuyCarHint>& t);

private:
    bool shown_ = false;
    static constexpr int kUnseen = -1;
    int seenCar_ = kUnseen;
};
