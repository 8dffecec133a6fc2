#pragma once
#include <string>

#include "engine/core/GameObject.h"

// The garage's buy-car hint. The win panel arms it when a locked vehicle has become affordable;
// the garage side (hands pointing at the carousel) comes with the garage screen.
class BuyCarHint : public engine::Behaviour {
public:
    static inline const std::string BuyHint = "buycarHint";
    static inline const std::string HINTCARKEY = "car1";
    bool isStart = true;

    // Some locked vehicle's coin price is covered by the balance.
    static bool CheckContentCondition();
    static void OpenHint();

    static void Reflect(engine::TypeInfo<BuyCarHint>& t);
};
