#pragma once
#include <string>

// Which bus a level may drive: only an owned one. A save that names a bus the player does not own
// (or no bus at all) drives the last owned bus of the garage's row instead, and says so in the log.
namespace CarOwnership {

// `asked` when it is an owned bus (or no bus of the game data); otherwise the last owned bus, or
// `asked` when none is owned.
std::string DrivableCar(const std::string& asked);

}  // namespace CarOwnership
