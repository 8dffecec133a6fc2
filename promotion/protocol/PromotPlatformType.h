#pragma once
#include <string>

namespace PromotSystem {

// Sent as the decimal text of the value in the member "platform".
enum class PromotPlatformType : int {
    Unknown = -1,
    Android = 0,
    IOS = 1,
    Android_TapTap = 2,
};

inline std::string ToWireText(PromotPlatformType platform) { return std::to_string(static_cast<int>(platform)); }

}  // namespace PromotSystem
