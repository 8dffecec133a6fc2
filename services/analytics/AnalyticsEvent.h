/*
 * Declares the component and the static functions through which game code reports events. Callers
 * pick one of the item or unlock functions, or combine the word constants themselves, and the
 * words come together in LogEventName and LogEventHit. An instance adds only a key word and a
 * switch, which LogAnalyticsEvent and the CheckLogEvent guard respect; the static senders know
 * nothing of either. Counted events also keep a number in prefs.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The game's way into analytics: builds event names from words or counted texts, normalises them
// and hands them to the analytics service. Components that report under their own key word carry
// one of these; everything else is static.
class AnalyticsEvent : public engine::Behaviour {
public:
    // None of this class's methods reads it, so a caller who wants it in the event name must pass
    // it among the words.
    std::string analyticsKeyWord;
    // Silences LogAnalyticsEvent and the CheckLogEvent that takes a component. The static senders
    // go ahead whatever it says.
    bool sendAnalyticsEvnet = true;

    // Put before a name whose first character is not in eventStartLetters. It has to start with
    // one of those letters itself, or the corrected name would break the same rule.
    static inline const std::string eventStartHeader = "Event_";
    static inline const std::string eventStartLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Words callers build names from.
    static inline const std::string _unlock = "Unlock";
    // The texts, not the constant names, end up in the reported events. Changing one changes the
    // event name, and a counted event built from it starts again at 1 because its prefs key
    // changes too.
    static inline const std::string _upgrade = "Upgrade";
    static inline const std::string _vehicle = "Vehicle";
    static inline const std::string _map = "Map";
    static inline const std::string _paint = "Paint";
    static inline const std::string _wheel = "Wheel";
    static inline const std::string _gameMode = "GameMode";
    static inline const std::string _unlockVehicle = "UnlockVehicle";
    // The text says Map, in line with _map, although the constant says scene.
    static inline const std::string _unlockScene = "UnlockMap";
    static inline const std::string _unlockPaint = "UnlockPaint";
    static inline const std::string _unlockWheel = "UnlockWheel";
    static inline const std::string _unlockGameMode = "UnlockGameMode";
    static inline const std::string _upgradeVehicle = "UpgradeVehicle";
    // Spaces inside a word are fine: LogEventHit turns them into underscores, so this is sent as
    // "Free_Coins".
    static inline const std::string _freeCoin = "Free Coins";
    static inline const std::string _addOil = "Add Oil";
    static inline const std::string _flyGift = "Fly Gift";
    static inline const std::string _clicked = "Clicked";
    static inline const std::string _success = "Success";
    static inline const std::string _coins = "Coins";
    static inline const std::string _watchAd = "Watch Ad";
    static inline const std::string _gold = "Gold";
    static inline const std::string _by = "By";
    static inline const std::string _byCoins = "ByCoins";
    // Only the inner space becomes an underscore, giving "ByWatch_Ad".
    static inline const std::string _byWatchAd = "ByWatch Ad";
    static inline const std::string _byGold = "ByGold";
    static inline const std::string _show = "Show";
    static inline const std::string _showMenu = "Show Menu";
    static inline const std::string _showButton = "Show Button";
    static inline const std::string _inGamePlay = "InGamePlay";
    static inline const std::string _houseAdBaner = "HouseAdBanner";
    static inline const std::string _houseAdNewsPanel = "HouseAdNewsPanel";
    static inline const std::string _houseAdInterstitial = "HouseAdInterstitial";

    // Events asked for before this much real time since start-up are held back...
    static constexpr float kEarliestSendTime = 10.0f;
    // ...and sent at this time.
    static constexpr float kHeldBackSendTime = 11.0f;

    // Sending.
    static void LogEventName(std::initializer_list<std::string_view> words);
    // For word lists put together at run time; the words are joined just as in the braced form.
    static void LogEventName(const std::vector<std::string>& words);
    // Takes the finished text as one name, without joining anything.
    static void LogEventName(const std::string& eventCategory);
    // The LogEventName overloads all end here, where the name is cleaned up and early events are
    // held back. An empty name is logged as an error and dropped.
    static void LogEventHit(const std::string& eventName, const std::string& parameterName,
                            std::int64_t parameterValue);
    // Hands the name over as it is, without trimming, header or early hold. Use LogEventHit unless
    // the name is already in its final form and the run is old enough.
    static void LogToAnalyticsService(const std::string& eventName, const std::string& parameterName,
                                      std::int64_t parameterValue);

    // Counted events: the count lives in prefs under the raw text and never resets.
    static void LogEventCount(const std::string& eventName);
    // Does nothing when itemKey is empty; an empty eventType is accepted and leaves an underscore
    // at the end of the key.
    static void LogEventCount(const std::string& itemKey, const std::string& eventType);
    // The new count, or -1 (logged) when it could not be stored.
    static int AddAndGetCountValue(const std::string& countPrefsKey);

    // Only builds the text and sends nothing. The space between the two parts becomes an
    // underscore once the text is logged.
    static std::string GetFullAnalyticsKeyName(const std::string& menuAnalyticsName,
                                               const std::string& itemAnalyticsKey);
    static std::string InfoBuilder(std::initializer_list<std::string_view> words);
    static std::string InfoBuilder(const std::vector<std::string>& words);

    // Item events.
    static void LogItemShowEvent(const std::string& itemType);
    // The item type leads, then the keyword, and the action comes last: "Shop" and "Car" give
    // "Shop_Car_Show". An empty keyword drops out without leaving a double underscore.
    static void LogItemShowEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemShowMenuEvent(const std::string& itemType);
    static void LogItemShowMenuEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemClickEvent(const std::string& itemType);
    static void LogItemClickEvent(const std::string& itemType, const std::string& keyword);
    // The button type goes between keyword and action, as in "Shop_Car_Buy_Clicked".
    static void LogItemClickEvent(const std::string& itemType, const std::string& keyword,
                                  const std::string& buttonType);
    static void LogItemSuccessEvent(const std::string& itemType);
    static void LogItemSuccessEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                    const std::string& buttonType);
    static void LogUnlockItemShowMenuEvent(const std::string& itemType);
    static void LogUnlockItemShowMenuEvent(const std::string& itemType, const std::string& keyword);
    // The unlock type says how the item is opened, for instance _byCoins: "Map" then gives
    // "Unlock_Map_ByCoins_Clicked". In the overload with three arguments the keyword stands before
    // it.
    static void LogUnlockItemClickEvent(const std::string& itemType, const std::string& unlockType);
    static void LogUnlockItemClickEvent(const std::string& itemType, const std::string& keyword,
                                        const std::string& unlockType);
    static void LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& unlockType);
    static void LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                          const std::string& unlockType);
    // Adds GameMode after Unlock by itself, so the caller passes only the mode's keyword: "Race"
    // with _byCoins gives "Unlock_GameMode_Race_ByCoins_Clicked".
    static void LogUnlockGameModeClick(const std::string& keyword, const std::string& unlockType);
    static void LogUnlockGameModeSuccess(const std::string& keyword, const std::string& unlockType);
    static void LogUnlockGameModeShowMenu(const std::string& keyword, const std::string& unlockType);

    // Per component and guards.
    void LogAnalyticsEvent(const std::string& eventCategory);
    // Lets a caller put the building of names into the function, so that work is skipped when
    // reporting is off.
    static void CheckLogEvent(bool sendAnalyticsEvnet, const std::function<void()>& analyticsEvent);
    // A null or destroyed component counts as switched off, so callers need no test of their own.
    static void CheckLogEvent(const AnalyticsEvent* item, const std::function<void()>& analyticsEvent);

    // Debugging: one error line per name the analytics service predefines.
    static void LogSampleAnalytics();

    // The quoted names are what the members are registered under. Renaming a C++ member does not
    // change them, and anything that looks a member up by name depends on the quoted spelling.
    static void Reflect(engine::TypeInfo<AnalyticsEvent>& t) {
        t.field("analyticsKeyWord", &AnalyticsEvent::analyticsKeyWord)
            .field("sendAnalyticsEvnet", &AnalyticsEvent::sendAnalyticsEvnet)
            .method("LogAnalyticsEvent", &AnalyticsEvent::LogAnalyticsEvent);
    }
};
