#pragma once
#include <string>

namespace PromotSystem {

// Travels as a number: decimal text in requests, an integer in replies.
enum class PromotResourceType : int {
    Icon = 0,
    InterstitialHouseAd = 1,
    RectangleHouseAd = 2,
    FullScreenHouseAd = 3,
    ShortVideo = 4,
};

// "Icon", "ShortVideo", ...; a value the game does not know prints as its number.
inline std::string ToString(PromotResourceType type) {
    switch (type) {
        case PromotResourceType::Icon: return "Icon";
        case PromotResourceType::InterstitialHouseAd: return "InterstitialHouseAd";
        case PromotResourceType::RectangleHouseAd: return "RectangleHouseAd";
        case PromotResourceType::FullScreenHouseAd: return "FullScreenHouseAd";
        case PromotResourceType::ShortVideo: return "ShortVideo";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace PromotSystem
