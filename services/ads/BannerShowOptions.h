/*
 * Pairs a banner's position with its size and translates both into the ad network service's own
 * enums. The stored values stay in the game's and the promotion side's terms; the two getters
 * convert on request, so one set of options can serve either kind of banner.
 */
#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AdNetworkService.h"
#include "promotion/manager/PromotViews.h"

// Numbering starts at 1. The conversions test for TOP alone, so a value of 0 would come out as the
// bottom position.
enum class AdNetworkBannerPosition { TOP = 1, BOTTOM = 2 };
using PromotSystem::PromotBannerType;
ENGINE_ENUM_NAMES(AdNetworkBannerPosition, {"TOP", AdNetworkBannerPosition::TOP},
                  {"BOTTOM", AdNetworkBannerPosition::BOTTOM})
ENGINE_ENUM_NAMES(PromotSystem::PromotBannerType, {"SmartBanner", PromotSystem::PromotBannerType::SmartBanner},
                  {"Banner", PromotSystem::PromotBannerType::Banner})

// Where a banner stands and how large it is.
struct BannerShowOptions {
    AdNetworkBannerPosition Position = AdNetworkBannerPosition::TOP;
    PromotBannerType Size = PromotBannerType::SmartBanner;

    BannerShowOptions() = default;
    BannerShowOptions(AdNetworkBannerPosition targetPosition, PromotBannerType targetSize)
        : Position(targetPosition), Size(targetSize) {}

    // A size other than SmartBanner becomes the plain banner.
    engine::AdBannerSize GetBannerSize() const {
        return Size == PromotBannerType::SmartBanner ? engine::AdBannerSize::Smart : engine::AdBannerSize::Banner;
    }
    engine::AdBannerPosition GetBannerPosition() const {
        return Position == AdNetworkBannerPosition::TOP ? engine::AdBannerPosition::Top : engine::AdBannerPosition::Bottom;
    }

    static void Reflect(engine::TypeInfo<BannerShowOptions>& t) {
        t.field("Position", &BannerShowOptions::Position).field("Size", &BannerShowOptions::Size);
    }
};

std::string BannerPositionName(AdNetworkBannerPosition position);
std::string BannerSizeName(PromotBannerType size);
