/*
 * Checks how raw texts and word lists become the event names that reach the service. A name is
 * trimmed, its blanks become underscores, and a first character other than an ASCII letter brings
 * the Event_ prefix; a name with nothing left is dropped with an error line. The word helpers only
 * join their words and then pass through the same steps, so their table compares the final names.
 * The remaining tests cover parameters, the per-component switch and the sample list.
 */
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

using engine::AnalyticsService;
using engine::LogLevel;

namespace {

class EventNames : public analyticstest::AnalyticsTest {};

// One raw name with both of its results: what is sent and what is logged. A case can have both, as
// a prefixed name is sent and reported.
struct NameCase {
    const char* label;
    std::string raw;
    std::optional<std::string> sent;  // none: nothing reaches the service
    std::string errorLine;            // part of the error line expected, empty for none
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsNameTest : public analyticstest::AnalyticsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AnalyticsNameTest, NormalisesBeforeSending) {
    PastHoldBack();
    // With an empty parameter name the event carries the name alone.
    AnalyticsEvent::LogEventHit(GetParam().raw, "", 0);
    if (GetParam().sent) {
        // Comparing the whole list also catches an event that was sent twice.
        EXPECT_EQ(SentNames(), std::vector<std::string>{*GetParam().sent});
    } else {
        EXPECT_TRUE(SentNames().empty());
    }
    if (GetParam().errorLine.empty()) {
        // The empty text is part of any line, so this demands that no error was logged at all.
        EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    } else {
        EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().errorLine));
    }
}

// The order of the steps shows in the digit case: "3rd Car tap times 2" first becomes
// 3rd_Car_tap_times_2, and only then gets its prefix, as the error line quotes the underscored
// form. Blanks are replaced one for one, so two give two underscores. Tabs are trimmed at the ends
// but stay inside, and a letter outside ASCII does not count as a letter at the start.
INSTANTIATE_TEST_SUITE_P(
    Names, AnalyticsNameTest,
    ::testing::Values(
        NameCase{"BlanksAroundAndInside", "  Show Menu  ", "Show_Menu", ""},
        NameCase{"EveryBlankCounts", "a  b", "a__b", ""},
        NameCase{"StartsWithDigit", "3rd Car tap times 2", "Event_3rd_Car_tap_times_2",
                 "Event Name Start with letter, change from 3rd_Car_tap_times_2 to Event_3rd_Car_tap_times_2 --> 10"},
        NameCase{"StartsWithUnderscore", "_hidden", "Event__hidden", "change from _hidden to Event__hidden"},
        NameCase{"StartsWithHyphen", "-dash", "Event_-dash", "change from -dash"},
        NameCase{"StartsWithLetterOutsideAscii", "\xC3\x84rger", "Event_\xC3\x84rger", "change from"},
        NameCase{"OtherCharactersStay", "house-ad: page 2", "house-ad:_page_2", ""},
        NameCase{"OnlyBlanksBecomeUnderscores", "\tTabbed\tname\n", "Tabbed\tname", ""},
        NameCase{"WideWhiteSpaceTrimmed", "\xC2\xA0Wide\xE3\x80\x80", "Wide", ""},
        NameCase{"TrailingBlankOfJoinedWords", "Unlock ", "Unlock", ""},
        NameCase{"Empty", "", std::nullopt, "Error Empty Event Name. 10"},
        NameCase{"OnlyWhiteSpace", " \t ", std::nullopt, "Error Empty Event Name. "}),
    [](const auto& info) { return std::string(info.param.label); });

// The call is stored as a function so that it runs inside the test, after the fixture is ready,
// and not while the table is being built.
struct WordsCase {
    const char* label;
    std::function<void()> send;
    std::string sent;
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsWordsTest : public analyticstest::AnalyticsTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(AnalyticsWordsTest, JoinsTheWordsInOrder) {
    PastHoldBack();
    GetParam().send();
    EXPECT_EQ(SentNames(), std::vector<std::string>{GetParam().sent});
}

using A = AnalyticsEvent;
// Empty words leave no double underscore, and the blank that trailing ones leave is trimmed before
// sending, so Garage stays Garage. The game mode's show-menu name runs GameMode and the mode
// together, while its click name separates them.
INSTANTIATE_TEST_SUITE_P(
    Words, AnalyticsWordsTest,
    ::testing::Values(
        WordsCase{"EmptyWordAddsNothing", [] { A::LogEventName({"Unlock", "K", "", "ByCoins", "Clicked"}); },
                  "Unlock_K_ByCoins_Clicked"},
        WordsCase{"TrailingEmptyWords", [] { A::LogEventName(std::vector<std::string>{"Garage", "", ""}); }, "Garage"},
        WordsCase{"ItemShow", [] { A::LogItemShowEvent("Car"); }, "Car_Show"},
        WordsCase{"ItemShowMenu", [] { A::LogItemShowMenuEvent("Car", "Red"); }, "Car_Red_Show_Menu"},
        WordsCase{"ItemClick", [] { A::LogItemClickEvent("Car", "Red", A::_byWatchAd); },
                  "Car_Red_ByWatch_Ad_Clicked"},
        WordsCase{"ItemSuccessWithoutKeyword", [] { A::LogItemSuccessEvent("Car", "", A::_byCoins); },
                  "Car_ByCoins_Success"},
        WordsCase{"UnlockShowMenu", [] { A::LogUnlockItemShowMenuEvent(A::_paint); }, "Unlock_Paint_Show_Menu"},
        WordsCase{"UnlockClick", [] { A::LogUnlockItemClickEvent(A::_wheel, A::_byGold); },
                  "Unlock_Wheel_ByGold_Clicked"},
        WordsCase{"UnlockSuccess", [] { A::LogUnlockItemSuccessEvent(A::_vehicle, "Bus", A::_byCoins); },
                  "Unlock_Vehicle_Bus_ByCoins_Success"},
        WordsCase{"GameModeClick", [] { A::LogUnlockGameModeClick("Stunt", A::_byWatchAd); },
                  "Unlock_GameMode_Stunt_ByWatch_Ad_Clicked"},
        WordsCase{"GameModeShowMenuJoinsWithoutBlank", [] { A::LogUnlockGameModeShowMenu("Stunt", A::_byCoins); },
                  "GameModeStunt_ByCoins_Show_Menu"},
        WordsCase{"DigitKeyword", [] { A::LogItemShowEvent("4x4", "Red"); }, "Event_4x4_Red_Show"},
        WordsCase{"MenuAndItemKey", [] { A::LogEventName(A::GetFullAnalyticsKeyName("exit page", "close")); },
                  "exit_page_close"}),
    [](const auto& info) { return std::string(info.param.label); });

// A word gets a blank after it whenever more entries follow, even if they are all empty: A with
// two empty words gives "A " with one blank. An empty word adds neither text nor blank, so one in
// front changes nothing.
TEST_F(EventNames, AJoinedListKeepsTheBlankAfterAWordFollowedOnlyByEmptyWords) {
    EXPECT_EQ(AnalyticsEvent::InfoBuilder({"A", "", ""}), "A ");
    EXPECT_EQ(AnalyticsEvent::InfoBuilder({"", "A"}), "A");
    EXPECT_EQ(AnalyticsEvent::InfoBuilder({}), "");
}

TEST_F(EventNames, TheParameterTravelsOnlyWithAName) {
    PastHoldBack();
    AnalyticsEvent::LogEventHit("Change Scene", "Count:", 3);
    AnalyticsEvent::LogEventHit("Typed", "", 7);
    const auto& events = AnalyticsService::Events();
    // Fatal, because the lines below index both events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Change_Scene");
    EXPECT_EQ(events[0].parameterName, "Count:");
    EXPECT_EQ(events[0].parameterValue, 3);
    EXPECT_EQ(events[1].parameterName, "");
    // The 7 was passed without a name, so it is dropped and the value reads 0.
    EXPECT_EQ(events[1].parameterValue, 0);
}

// The switch is tested along two paths: a message sent to the game object, and CheckLogEvent,
// which runs its function only for a component that exists and has the switch on. Of the five
// attempts only the two made while it was on arrive.
TEST_F(EventNames, AComponentReportsOnlyWhileItsSwitchIsOn) {
    PastHoldBack();
    engine::GameObject* go = engine::GameObject::Create("Shop");
    auto* reporter = go->AddComponent<AnalyticsEvent>();
    // The text is wrapped as std::string because std::any gives a value back only under its exact
    // type; a bare literal would be held as a const char*.
    go->SendMessage("LogAnalyticsEvent", std::any(std::string("Shop Open")));
    reporter->sendAnalyticsEvnet = false;
    go->SendMessage("LogAnalyticsEvent", std::any(std::string("Shop Closed")));
    AnalyticsEvent::CheckLogEvent(reporter, [] { AnalyticsEvent::LogEventName("Guarded"); });
    reporter->sendAnalyticsEvnet = true;
    AnalyticsEvent::CheckLogEvent(reporter, [] { AnalyticsEvent::LogEventName("Allowed"); });
    AnalyticsEvent::CheckLogEvent(nullptr, [] { AnalyticsEvent::LogEventName("NoItem"); });
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Shop_Open", "Allowed"}));
}

TEST_F(EventNames, TheSampleListWritesEachPredefinedNameWithAFullWidthColon) {
    AnalyticsEvent::LogSampleAnalytics();
    // The hex escape ends at the s, which is no hex digit. A name beginning with a to f would be
    // read into the escape and need a split literal.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UserPropertySignUpMethod\xEF\xBC\x9Asign_up_method"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EventLevelStart\xEF\xBC\x9Alevel_start"));
    // The list goes to the log alone, at error level, and not to the service.
    EXPECT_TRUE(SentNames().empty());
}

}  // namespace
