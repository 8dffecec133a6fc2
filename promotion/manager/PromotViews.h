#pragma once

namespace PromotSystem {

enum class PromotBannerPosition { Top = 0, Botton = 1 };
enum class PromotBannerType { SmartBanner = 0, Banner = 1 };

struct PromotBannerShowOptions {
    PromotBannerPosition Position = PromotBannerPosition::Top;
    PromotBannerType Size = PromotBannerType::Banner;
};

// The live house-ad views the manager keeps: house banner, house interstitial,
// full-screen house interstitial and the more-games window.
enum class PromotViewKind { Banner, Interstitial, FullScreenInterstitial, MoreGames };

// What the manager asks of the views. The view layer installs its own (views made
// from the templates named after their kinds); the default has no views, so every
// display request does nothing and nothing is ever on show.
class PromotViews {
public:
    virtual ~PromotViews() = default;
    // The view of that kind exists and is not destroyed.
    virtual bool IsLive(PromotViewKind) const { return false; }
    // Live and its object active itself.
    virtual bool IsActiveSelf(PromotViewKind) const { return false; }
    // Creates the view from its template when none is live, shows it and fills it with a game.
    virtual void Display(PromotViewKind) {}
    // Creates or activates the view without the fill check.
    virtual void CheckAndCreate(PromotViewKind) {}
    // Deactivates a live view.
    virtual void Hide(PromotViewKind) {}
    // Destroys a live view's object.
    virtual void Destroy(PromotViewKind) {}
    // Banner: displays it (creating it when needed) and lays it out at that position and size.
    virtual void LoadBanner(const PromotBannerShowOptions&) {}
    // Banner: takes the size and position and lays the live view out again.
    virtual void RelayoutBanner(const PromotBannerShowOptions&) {}
};

}  // namespace PromotSystem
