/*
 * Holds the bus names as compile-time constants, so that posters and observers share one spelling.
 * PostNotification uses the name twice, first as the key into the observer table and then as the
 * method name given to SendMessage. A constant's text, the registration and the reflected handler
 * name must therefore change together. A mismatch doesn't stop the build: an unknown key is only
 * logged, and a missing handler is tolerated because delivery doesn't require a receiver.
 */
#pragma once
#include <string_view>

// Names the game posts and observes on the notification bus. Handlers are methods of
// exactly these names; names set on components or in graphs come from the data.
struct NotificationNames {
    // Level rules (driving).
    static constexpr std::string_view GoodAdd = "GoodAdd";
    static constexpr std::string_view BusPeopleGoInOver = "BusPeopleGoInOver";
    static constexpr std::string_view GoodChange = "GoodChange";
    static constexpr std::string_view MissionComplete = "MissionComplete";
    static constexpr std::string_view EatStar = "EatStar";
    static constexpr std::string_view EatCash = "EatCash";
    static constexpr std::string_view EatNos = "EatNos";
    static constexpr std::string_view OutSide = "OutSide";
    static constexpr std::string_view ParkComplete = "ParkComplete";
    static constexpr std::string_view CarGetHurt = "CarGetHurt";
    static constexpr std::string_view NiceLand = "NiceLand";
    static constexpr std::string_view GameFail = "GameFail";
    // Stunts and cameras.
    static constexpr std::string_view CheckStuntCondition = "CheckStuntCondition";
    static constexpr std::string_view TriggerEnterStuntArea = "TriggerEnterStuntArea";
    static constexpr std::string_view TriggerExitStuntArea = "TriggerExitStuntArea";
    static constexpr std::string_view IncreaseNosValueOffset = "IncreaseNosValueOffset";
    static constexpr std::string_view DecreaseNosValueOffset = "DecreaseNosValueOffset";
    static constexpr std::string_view ShakeCamera = "ShakeCamera";
    static constexpr std::string_view DeathCamera = "DeathCamera";
    // Unlike the names above, these two start with a lower-case letter. The table compares names
    // byte by byte, so "ForwardFlip" would be a different notification.
    static constexpr std::string_view forwardFlip = "forwardFlip";
    static constexpr std::string_view backwardFlip = "backwardFlip";
    // Controls and vehicles.
    static constexpr std::string_view FreashCtrl = "FreashCtrl";
    static constexpr std::string_view RideCar = "RideCar";  // also the table key of RideCar and UnRideCar
    static constexpr std::string_view UnRideCar = "UnRideCar";
    // Garage and menus.
    static constexpr std::string_view ChangeColor = "ChangeColor";
    static constexpr std::string_view ChangeWheel = "ChangeWheel";
    static constexpr std::string_view ChangeBoard = "ChangeBoard";
    static constexpr std::string_view ResetCamera = "ResetCamera";
    // Both "Freash" and "Fresh" occur among these names, and they are distinct keys. Making the
    // spelling uniform here alone would cut the constant off from handlers and data that still use
    // the old text.
    static constexpr std::string_view FreashPartyBusSurface = "FreashPartyBusSurface";
    static constexpr std::string_view FreshRedPointSymbol = "FreshRedPointSymbol";
    static constexpr std::string_view FreshCheckState = "FreshCheckState";
    static constexpr std::string_view PlayFire = "PlayFire";
    static constexpr std::string_view SetAllUnchoosed = "SetAllUnchoosed";
    static constexpr std::string_view FreashSceneChoose = "FreashSceneChoose";
    static constexpr std::string_view FreshSceneData = "FreshSceneData";
    static constexpr std::string_view FreashInfo = "FreashInfo";
};
