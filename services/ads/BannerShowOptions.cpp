/*
 * Gives banner positions and sizes as text, with BOTTOM and Banner as the fallbacks.
 */
#include "services/ads/BannerShowOptions.h"


std::string BannerPositionName(AdNetworkBannerPosition position) {
    return position == AdNetworkBannerPosition::TOP ? "TOP" : "BOTTOM";
}

std::string BannerSizeName(PromotBannerType size) {
    return size == PromotBannerType::SmartBanner ? "SmartBanner" : "Banner";
}
