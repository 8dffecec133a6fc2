/*
 * Turns words, single texts and counted texts into analytics events. The item and unlock loggers
 * only choose the words; LogEventName joins them with spaces and LogEventHit makes the final name,
 * trimming it, replacing spaces with underscores and putting a header before a name that does not
 * start with a letter. Names then go to the service at once, or through a delayed routine when the
 * run has only just begun. Counted events first raise a number kept in prefs and then take the
 * same path.
 */
#include "services/analytics/AnalyticsEvent.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "services/analytics/AnalyticsServiceSington.h"

using engine::Log;
using engine::Prefs;

ENGINE_COMPONENT(AnalyticsEvent)

namespace {

// Length of the white-space character starting at s[i] (ASCII or UTF-8), 0 when there is none.
size_t WhiteAt(std::string_view s, size_t i) {
    // Reading past the end gives 0, which matches no case below, so a sequence cut off at the end
    // of the text is not taken for white space.
    auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned char c = at(i);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && (at(i + 1) == 0x85 || at(i + 1) == 0xA0)) return 2;
    if (c == 0xE1 && at(i + 1) == 0x9A && at(i + 2) == 0x80) return 3;
    // The two lead bytes cover a whole block, so the third byte decides: 0x80 to 0x8A are the
    // spaces U+2000 to U+200A, while other bytes of the block, such as those of dashes and quotes,
    // must stay.
    if (c == 0xE2 && at(i + 1) == 0x80) {
        unsigned char d = at(i + 2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && at(i + 1) == 0x81 && at(i + 2) == 0x9F) return 3;
    if (c == 0xE3 && at(i + 1) == 0x80 && at(i + 2) == 0x80) return 3;
    return 0;
}

// Returns a view into the caller's text, valid only as long as that text lives. A text of nothing
// but white space comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty()) {
        size_t n = WhiteAt(s, 0);
        if (!n) break;
        s.remove_prefix(n);
    }
    for (bool trimmed = true; trimmed && !s.empty();) {
        trimmed = false;
        // UTF-8 cannot be stepped backwards by one fixed size, so lengths 1 to 3 are tried. One
        // counts only if the character starting there fills exactly the bytes that are left. Each
        // removal starts another round, until none fits.
        for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
            if (WhiteAt(s, s.size() - n) == n) {
                s.remove_suffix(n);
                trimmed = true;
                break;
            }
        }
    }
    return s;
}

// Joins with single spaces and leaves out empty words: "Car", "", "Show" gives "Car Show". An
// empty last word leaves a space at the end, which LogEventHit trims off.
template <class Words>
std::string Join(const Words& words) {
    std::string out;
    // The size is tested first because 0 - 1 would wrap round to the largest size_t.
    size_t i = 0, last = words.size() ? words.size() - 1 : 0;
    for (const auto& w : words) {
        if (!std::string_view(w).empty()) {
            out += w;
            if (i != last) out += ' ';
        }
        ++i;
    }
    return out;
}

// Only "{0}" is a placeholder; any other brace stays as written instead of breaking the event.
bool FillCount(std::string& text, int count) {
    static const std::string placeholder = "{0}";
    std::string value = std::to_string(count);
    bool found = false;
    // The search goes on behind the inserted number, so replaced text is not looked at again. With
    // count 3, "Level {0} of {0}" becomes "Level 3 of 3".
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
        found = true;
    }
    return found;
}

// The strings are taken by value because the routine goes on after its caller has returned;
// references would then point at dead strings.
engine::Routine SendLater(float delay, std::string name, std::string parameterName, std::int64_t value) {
    co_await engine::WaitForSecondsRealtime{delay};
    AnalyticsEvent::LogToAnalyticsService(name, parameterName, value);
}

}  // namespace

// A braced list of words picks this overload over the vector one. The views need to live only for
// the call, since the words are joined into a new string straight away.
void AnalyticsEvent::LogEventName(std::initializer_list<std::string_view> words) {
    LogEventHit(InfoBuilder(words), "", 0);
}

void AnalyticsEvent::LogEventName(const std::vector<std::string>& words) { LogEventHit(InfoBuilder(words), "", 0); }

void AnalyticsEvent::LogEventName(const std::string& eventCategory) { LogEventHit(eventCategory, "", 0); }

void AnalyticsEvent::LogEventHit(const std::string& eventName, const std::string& parameterName,
                                 std::int64_t parameterValue) {
    // Trimming comes before the replacement; otherwise outer spaces would become underscores and
    // stay. " Show Menu " ends up as "Show_Menu". Only the plain space is replaced, so a tab
    // inside the name remains.
    std::string name(Trim(eventName));
    for (char& c : name)
        if (c == ' ') c = '_';
    float now = engine::Time::realtimeSinceStartup();
    if (name.empty()) {
        Log::Error("Error Empty Event Name. " + engine::NumberText(now));
        return;
    }
    // The name is known not to be empty here, which front() requires. "3 Stars" has become
    // "3_Stars" and now turns into "Event_3_Stars"; a leading underscore or a non-English letter
    // gets the header too.
    if (eventStartLetters.find(name.front()) == std::string::npos) {
        Log::Error("Event Name Start with letter, change from " + name + " to " + eventStartHeader + name + " --> " +
                   engine::NumberText(now));
        name = eventStartHeader + name;
    }
    if (now >= kEarliestSendTime) {
        LogToAnalyticsService(name, parameterName, parameterValue);
        return;
    }
    // Sington() makes the starter when there is none, so asking here also sees to it that one
    // exists before the event is held.
    if (!AnalyticsServiceSington::Sington()) {
        Log::Error("AnalyticsEvent: the analytics starter is missing; event dropped: " + name);
        return;
    }
    // The service must not be fed this early in a run; hold the event until shortly after.
    float delay = kHeldBackSendTime - now;
    Log::Error(" delay " + engine::NumberText(delay) + "s action bacause too early whill cause crash" + engine::NumberText(now));
    engine::Routines::Start(nullptr, SendLater(delay, name, parameterName, parameterValue));
}

void AnalyticsEvent::LogToAnalyticsService(const std::string& eventName, const std::string& parameterName,
                                           std::int64_t parameterValue) {
    // An empty parameter name means an event without a parameter; the value is then ignored.
    if (parameterName.empty()) engine::AnalyticsService::LogEvent(eventName);
    else engine::AnalyticsService::LogEvent(eventName, parameterName, parameterValue);
}

void AnalyticsEvent::LogEventCount(const std::string& eventName) {
    if (eventName.empty()) return;
    // The count is raised and stored before the event is sent, under the text as given,
    // placeholder included. The third "Level {0} Start" is therefore sent as "Level_3_Start", and
    // the third "Play", having no placeholder, as "Play_3".
    int count = AddAndGetCountValue(eventName);
    if (count < 0) {
        // Sending a count that was not stored would report the same number again next time.
        Log::Error("AnalyticsEvent: counted event not sent, its count was not stored: " + eventName);
        return;
    }
    std::string text = eventName;
    if (!FillCount(text, count)) text += " " + std::to_string(count);
    LogEventName(text);
}

void AnalyticsEvent::LogEventCount(const std::string& itemKey, const std::string& eventType) {
    if (itemKey.empty()) return;
    // The joined text is both the prefs key and the event name: "Car" and "Show" count under
    // "Car_Show" and first send "Car_Show_1".
    LogEventCount(itemKey + "_" + eventType);
}

int AnalyticsEvent::AddAndGetCountValue(const std::string& countPrefsKey) {
    if (countPrefsKey.empty()) {
        Log::Error("AnalyticsEvent: a count needs a key");
        return -1;
    }
    // An int reads back the same whatever the default; anything else under the key is not ours.
    if (Prefs::HasKey(countPrefsKey) && Prefs::GetInt(countPrefsKey, -1) != Prefs::GetInt(countPrefsKey, 0)) {
        Log::Error("AnalyticsEvent: \"" + countPrefsKey + "\" holds a value that is not a count; left as it is");
        return -1;
    }
    // A missing key reads as 0, so the first count is 1.
    int current = Prefs::GetInt(countPrefsKey, 0);
    // Adding 1 to INT_MAX would be signed overflow, which is undefined, so counting stops here.
    if (current == INT_MAX) {
        Log::Error("AnalyticsEvent: the count of \"" + countPrefsKey + "\" is at its largest");
        return -1;
    }
    int next = current + 1;
    if (!Prefs::SetInt(countPrefsKey, next)) {
        Log::Error("AnalyticsEvent: cannot store the count of \"" + countPrefsKey + "\"");
        return -1;
    }
    return next;
}

std::string AnalyticsEvent::GetFullAnalyticsKeyName(const std::string& menuAnalyticsName,
                                                    const std::string& itemAnalyticsKey) {
    return menuAnalyticsName + " " + itemAnalyticsKey;
}

std::string AnalyticsEvent::InfoBuilder(std::initializer_list<std::string_view> words) { return Join(words); }

std::string AnalyticsEvent::InfoBuilder(const std::vector<std::string>& words) { return Join(words); }

// The loggers from here on differ only in their words and their order, which make up the reported
// name. For "Shop" this one sends "Shop_Show".
void AnalyticsEvent::LogItemShowEvent(const std::string& itemType) { LogEventName({itemType, _show}); }

void AnalyticsEvent::LogItemShowEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _show});
}

void AnalyticsEvent::LogItemShowMenuEvent(const std::string& itemType) { LogEventName({itemType, _showMenu}); }

void AnalyticsEvent::LogItemShowMenuEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _showMenu});
}

void AnalyticsEvent::LogItemClickEvent(const std::string& itemType) { LogEventName({itemType, _clicked}); }

void AnalyticsEvent::LogItemClickEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _clicked});
}

void AnalyticsEvent::LogItemClickEvent(const std::string& itemType, const std::string& keyword,
                                       const std::string& buttonType) {
    LogEventName({itemType, keyword, buttonType, _clicked});
}

void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType) { LogEventName({itemType, _success}); }

void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _success});
}

void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                         const std::string& buttonType) {
    LogEventName({itemType, keyword, buttonType, _success});
}

// The unlock loggers put Unlock first, so "Map" gives "Unlock_Map_Show_Menu".
void AnalyticsEvent::LogUnlockItemShowMenuEvent(const std::string& itemType) {
    LogEventName({_unlock, itemType, _showMenu});
}

void AnalyticsEvent::LogUnlockItemShowMenuEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({_unlock, itemType, keyword, _showMenu});
}

void AnalyticsEvent::LogUnlockItemClickEvent(const std::string& itemType, const std::string& unlockType) {
    LogEventName({_unlock, itemType, unlockType, _clicked});
}

void AnalyticsEvent::LogUnlockItemClickEvent(const std::string& itemType, const std::string& keyword,
                                             const std::string& unlockType) {
    LogEventName({_unlock, itemType, keyword, unlockType, _clicked});
}

void AnalyticsEvent::LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& unlockType) {
    LogEventName({_unlock, itemType, unlockType, _success});
}

void AnalyticsEvent::LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                               const std::string& unlockType) {
    LogEventName({_unlock, itemType, keyword, unlockType, _success});
}

void AnalyticsEvent::LogUnlockGameModeClick(const std::string& keyword, const std::string& unlockType) {
    LogEventName({_unlock, _gameMode, keyword, unlockType, _clicked});
}

void AnalyticsEvent::LogUnlockGameModeSuccess(const std::string& keyword, const std::string& unlockType) {
    LogEventName({_unlock, _gameMode, keyword, unlockType, _success});
}

void AnalyticsEvent::LogUnlockGameModeShowMenu(const std::string& keyword, const std::string& unlockType) {
    // The keyword follows GameMode without a separator and no Unlock word leads: "Race" and
    // "ByCoins" give "GameModeRace_ByCoins_Show_Menu".
    std::string mode = _gameMode + keyword;
    LogEventName({mode, unlockType, _showMenu});
}

void AnalyticsEvent::LogAnalyticsEvent(const std::string& eventCategory) {
    if (sendAnalyticsEvnet) LogEventName(eventCategory);
}

void AnalyticsEvent::CheckLogEvent(bool sendAnalyticsEvnet, const std::function<void()>& analyticsEvent) {
    if (sendAnalyticsEvnet && analyticsEvent) analyticsEvent();
}

void AnalyticsEvent::CheckLogEvent(const AnalyticsEvent* item, const std::function<void()>& analyticsEvent) {
    // The null test must come first and IsAlive before the flag is read. An empty function is
    // skipped because calling one would throw.
    if (item && item->IsAlive() && analyticsEvent && item->sendAnalyticsEvnet) analyticsEvent();
}

void AnalyticsEvent::LogSampleAnalytics() {
    static const std::string colon = "\xEF\xBC\x9A";  // full-width colon
    using engine::AnalyticsService;
    // The loop takes the addresses of the three lists to avoid copying them. The names go out as
    // errors, on the same channel as the other messages here.
    for (const auto* list : {&AnalyticsService::PredefinedParameters(), &AnalyticsService::PredefinedUserProperties(),
                             &AnalyticsService::PredefinedEvents()})
        for (const auto& n : *list) Log::Error(std::string(n.constant) + colon + n.value);
}
