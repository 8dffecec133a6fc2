#pragma once
// The one way the garage, its unlock panel and the item shop sell something: nothing owned is sold
// again, a sold-out price is refused, the price shown is the price charged, and the payment, the
// stock and what it buys are saved as one batch.
#include <functional>
#include <memory>
#include <string>

class UnLockItemRecord;

namespace Purchase {

enum class Result { Bought, Owned, SoldOut, NoPrice, NotEnoughCoins, NotSaved };

// Makes the records of the bought thing owned, inside the purchase's batch; false undoes it all.
using Grant = std::function<bool()>;

// Charges `coins` (the price on show) and takes one of `stock`'s count when given; `what` names the
// thing in the log. "Buy" sounds with the payment when `sound`.
Result ByCoins(int coins, const std::shared_ptr<UnLockItemRecord>& stock, bool owned, const Grant& grant, bool sound,
               const std::string& what);
// The same with an unlock item's own price and stock; no item is no price.
Result ByCoins(const std::shared_ptr<UnLockItemRecord>& price, bool owned, const Grant& grant, bool sound,
               const std::string& what);
// Earned by a rewarded video: no coins, no stock, the records saved as one batch.
Result ByVideo(bool owned, const Grant& grant, const std::string& what);

// Called between the sets of a purchase; tests stop the process there.
inline std::function<void()> midPurchaseForTesting;

}  // namespace Purchase
