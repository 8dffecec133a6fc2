/*
 * Checks events that carry a running number. LogEventCount raises the count kept in Prefs under
 * the raw text, puts the new number into the text and sends the result as an event name. The table
 * covers how the name is formed, and the single tests cover what happens when the count can't be
 * read, raised or stored. In those failures nothing is sent, so the sent numbers and the stored
 * count stay in step.
 */
#include <ostream>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

using engine::LogLevel;
using engine::Prefs;

namespace {

class CountedEvents : public analyticstest::AnalyticsTest {};

// The text is both the event's pattern and its Prefs key. The label becomes part of the test's
// name, and lastSent is the name expected from the final call.
struct CountCase {
    const char* label;
    std::string text;
    int times;
    std::string lastSent;
};
// gtest finds this by argument lookup and prints the label in place of the struct's bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsCountTest : public analyticstest::AnalyticsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AnalyticsCountTest, SendsTheNewCountAndKeepsItUnderTheRawText) {
    PastHoldBack();
    for (int i = 0; i < GetParam().times; ++i) AnalyticsEvent::LogEventCount(GetParam().text);
    auto names = SentNames();
    // Fatal on purpose: back() on an empty list would be undefined.
    ASSERT_EQ(names.size(), static_cast<size_t>(GetParam().times));
    EXPECT_EQ(names.back(), GetParam().lastSent);
    EXPECT_EQ(Prefs::GetInt(GetParam().text, -1), GetParam().times);
}

// The number replaces every {0}, or is added after an underscore when there is none: OpenShop sent
// twice ends as OpenShop_2. Blanks turn into underscores only in the sent name, and a leading
// digit brings the Event_ prefix.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnalyticsCountTest,
    ::testing::Values(
        CountCase{"SplashThirdDisplay", "splashscreen display times {0}", 3, "splashscreen_display_times_3"},
        CountCase{"AfterMenuUnderscore", "splashscreen_house interstitial popup times {0}", 1,
                  "splashscreen_house_interstitial_popup_times_1"},
        CountCase{"NoPlaceholderAppendsTheCount", "OpenShop", 2, "OpenShop_2"},
        CountCase{"KeyWordStartingWithDigit", "2xCoins tap times {0}", 1, "Event_2xCoins_tap_times_1"},
        CountCase{"OtherBracesStayAsWritten", "bonus {1} times {0}", 1, "bonus_{1}_times_1"},
        CountCase{"EveryPlaceholderFilled", "ok {0} of {0}", 2, "ok_2_of_2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CountedEvents, TheTwoPartFormJoinsKeyAndTypeAndSkipsAnEmptyKey) {
    PastHoldBack();
    AnalyticsEvent::LogEventCount("", "tap times {0}");
    EXPECT_TRUE(SentNames().empty());
    // An empty key must not leave a count behind either.
    EXPECT_TRUE(Prefs::Keys().empty());

    AnalyticsEvent::LogEventCount("car1", "tap times {0}");
    EXPECT_EQ(SentNames(), std::vector<std::string>{"car1_tap_times_1"});
    // The stored key joins the parts with an underscore but keeps the blanks of the type text.
    EXPECT_EQ(Prefs::GetInt("car1_tap times {0}"), 1);
}

TEST_F(CountedEvents, CountsContinueAcrossRuns) {
    const auto file = dir / "save" / "prefs.db";
    const std::string text = "rating display times {0}";
    ASSERT_TRUE(Prefs::Open(file));
    PastHoldBack();
    AnalyticsEvent::LogEventCount(text);
    AnalyticsEvent::LogEventCount(text);
    // Closed before the world is reset, so that the second run has to read the count of 2 back
    // from the file.
    Prefs::Close();

    engine::GameLoop::ResetAll();  // a new run: fresh world, clock and service
    ASSERT_TRUE(Prefs::Open(file));
    PastHoldBack();
    AnalyticsEvent::LogEventCount(text);
    // The reset service has forgotten the first run's events, so only the third is listed.
    EXPECT_EQ(SentNames(), std::vector<std::string>{"rating_display_times_3"});
    EXPECT_EQ(Prefs::GetInt(text), 3);
}

TEST_F(CountedEvents, ACountThatCannotBeStoredIsNotSent) {
    PastHoldBack();
    const std::string text = "exit page display times {0}";
    AnalyticsEvent::LogEventCount(text);
    // The second call fails to store 2 and sends nothing. The third call then works from the
    // stored 1 and sends 2.
    Prefs::SetWriteFailureForTesting(true);
    AnalyticsEvent::LogEventCount(text);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "counted event not sent"));
    Prefs::SetWriteFailureForTesting(false);
    AnalyticsEvent::LogEventCount(text);
    // No number is sent twice and none is skipped.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"exit_page_display_times_1", "exit_page_display_times_2"}));
    EXPECT_EQ(Prefs::GetInt(text), 2);
}

TEST_F(CountedEvents, WithoutAStoreNothingIsCounted) {
    PastHoldBack();
    Prefs::Close();
    // -1 says that there is no count, which LogEventCount must not send as a number.
    EXPECT_EQ(AnalyticsEvent::AddAndGetCountValue("OpenShop"), -1);
    AnalyticsEvent::LogEventCount("OpenShop");
    EXPECT_TRUE(SentNames().empty());
}

TEST_F(CountedEvents, AKeyHoldingAnotherKindOfValueIsLeftAlone) {
    PastHoldBack();
    ASSERT_TRUE(Prefs::SetString("ratemeDisabled", "yes"));
    AnalyticsEvent::LogEventCount("ratemeDisabled");
    EXPECT_TRUE(SentNames().empty());
    // The text value has to survive, since writing a count would destroy a setting that shares the
    // key.
    EXPECT_EQ(Prefs::GetString("ratemeDisabled"), "yes");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds a value that is not a count"));
}

TEST_F(CountedEvents, ACountAtItsLargestStopsInsteadOfWrapping) {
    PastHoldBack();
    // The largest 32-bit signed value; adding one would overflow, so the event is dropped and the
    // value kept.
    ASSERT_TRUE(Prefs::SetInt("OpenShop", 2147483647));
    AnalyticsEvent::LogEventCount("OpenShop");
    EXPECT_TRUE(SentNames().empty());
    EXPECT_EQ(Prefs::GetInt("OpenShop"), 2147483647);
}

}  // namespace
