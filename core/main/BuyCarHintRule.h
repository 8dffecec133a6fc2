#pragma once
#include <string>

// The stored arming of the garage's buy-car hint, shared by the win panel (which arms it) and
// the garage (which shows and closes it).
struct BuyCarHintRule {
    // Preference: 1 = show the hint on the next garage visit.
    static inline const std::string BuyHint = "buycarHint";

    // Some locked vehicle's coin price is covered by the balance.
    static bool CheckContentCondition();
    static void OpenHint();
    static bool IsArmed();
    static void Disarm();
};
