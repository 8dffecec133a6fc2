/*
 * Checks the one in-action flag that the requests of ServerConnector share, and the settings it
 * accepts. A request that takes part in the check sets the flag when it starts, is told to wait if
 * it was already set, and clears it when it ends by a reply, a time-out or a stop. StallFlagPath
 * keeps a flag request under way for as long as a test needs, while Outcome counts the callbacks.
 * The remaining tests show that refused settings make a request fail before anything is sent.
 */
#include <atomic>

#include "tests/promotion/PromotionServerFixture.h"

using namespace PromotSystem;
using namespace promotion_test;
using Platform = PromotPlatformType;

namespace {

// The callbacks report into the given Outcome, so it has to outlive the routine made here.
engine::Routine Flag(Outcome& o) {
    return ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android,
                                                  o.Succeed<PromotResponseBodyPromotFlag>(), o.Fail());
}

// Told to the failure callback, although the request goes out all the same.
const std::string kWait = PromotDebug::WaitForLastOneRequest;

class PromotionBusyTest : public PromotionServerTest {
protected:
    // The flag path never answers; every other path answers at once.
    void StallFlagPath() {
        // The stall sits in the handler, so the request has fully arrived and is recorded, and
        // only its answer is held back.
        SetReply([this](const httplib::Request& req, httplib::Response& res) {
            if (req.path == "/game/promote/enable") server.Stall();
            res.set_content(R"({"code":"0000","msg":"ok"})", "application/json");
        });
    }
    // Waits until at least n requests have arrived. Tests use it to be sure a stalled request is
    // really out before they act on it.
    bool ServerGot(size_t n) {
        return RunUntil([&] { return ReceivedRequests().size() >= n; });
    }
};

TEST_F(PromotionBusyTest, SecondFlagRequestIsToldToWaitAndStillSent) {
    Outcome first, second;
    auto t1 = Start(Flag(first));
    // The flag is set by the time Start returns, which is why the second request can find it set
    // without a frame in between.
    EXPECT_TRUE(ServerConnector::inActioning());
    auto t2 = Start(Flag(second));
    // At once, before anything came back.
    EXPECT_EQ(second.failures, std::vector<std::string>{kWait});
    EXPECT_TRUE(first.failures.empty());

    ASSERT_TRUE(Finish(t1));
    ASSERT_TRUE(Finish(t2));
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes, 1);  // its own outcome arrives as well
    // Still the single notice: a request that was told to wait calls both callbacks, failure at
    // its start and success at its end.
    EXPECT_EQ(second.failures, std::vector<std::string>{kWait});
    EXPECT_EQ(ReceivedRequests().size(), 2u);
    // Both requests have ended, so nothing may leave the flag set.
    EXPECT_FALSE(ServerConnector::inActioning());
}

TEST_F(PromotionBusyTest, OnlyRequestsWithTheCheckSeeOrSetTheFlag) {
    StallFlagPath();
    Outcome flag;
    // Stays under way through all the rows below, so they run beside a real open request.
    auto stalled = Start(Flag(flag));
    ASSERT_TRUE(ServerGot(1));

    struct Row {
        const char* name;
        std::function<engine::Routine(Outcome&)> request;
        // True for requests that take part in the check: they get the wait notice and clear the
        // flag when they end.
        bool told;
    };
    std::vector<Row> rows = {
        {"list", [](Outcome& o) {
             return ServerConnector::RequestPromotGameList("b", Platform::Android,
                                                           o.Succeed<PromotResponseBodyOnPromotGames>(), o.Fail(), {});
         }, false},
        {"resources", [](Outcome& o) {
             return ServerConnector::RequestGamePromotResources(o.Succeed<PromotResponseBodyAdditionPromotGames>(),
                                                                o.Fail(), {});
         }, false},
        {"start unchecked", [](Outcome& o) {
             return ServerConnector::SendGameStartEvent("b", Platform::Android, o.Succeed<PromotResponseBodyMessage>(),
                                                        o.Fail(), false);
         }, false},
        {"clicks checked", [](Outcome& o) {
             return ServerConnector::SendClickEvenst(o.Succeed<PromotResponseBodyMessage>(), o.Fail(), true, {});
         }, true},
        {"page", [](Outcome& o) {
             return ServerConnector::RequestUnPromotGameList("b", Platform::Android, 1,
                                                             o.Succeed<PromotResponseBodyUnPromotGames>(), o.Fail(), {});
         }, true},
    };
    for (auto& row : rows) {
        // Set by hand for each row, because a checked request clears it on ending. Without this
        // the page row, which follows the checked clicks, would find it clear and get no notice.
        ServerConnector::SetInActioning(true);
        Outcome o;
        auto task = Start(row.request(o));
        EXPECT_EQ(o.failures, row.told ? std::vector<std::string>{kWait} : std::vector<std::string>{}) << row.name;
        ASSERT_TRUE(Finish(task)) << row.name;
        // The notice does not replace the outcome: a row that was told to wait still succeeds
        // once.
        EXPECT_EQ(o.successes, 1) << row.name;
        // Checked requests clear the flag when they end; the others leave it alone.
        EXPECT_EQ(ServerConnector::inActioning(), !row.told) << row.name;
    }
    // The rows must not have ended or answered the stalled request, which has called neither
    // callback.
    EXPECT_EQ(flag.successes + flag.failures.size(), 0u);
}

TEST_F(PromotionBusyTest, StalledReplyFailsAfterTimeOutAndClearsFlag) {
    // Changes a copy of the current options, so everything but the time limit stays as the fixture
    // left it.
    auto options = ServerConnector::GetHttpOptions();
    options.timeoutSeconds = 1;
    ServerConnector::SetHttpOptions(options);
    StallFlagPath();
    Outcome outcome;
    auto task = Start(Flag(outcome));
    ASSERT_TRUE(Finish(task));
    ASSERT_EQ(outcome.failures.size(), 1u);
    const std::string& text = outcome.failures[0];
    EXPECT_TRUE(text.starts_with("www.Error:")) << text;
    EXPECT_NE(text.find("timed out"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" www.Text ")) << text;
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(ServerConnector::inActioning());
}

TEST_F(PromotionBusyTest, StoppedTaskClearsFlagAndNeverCallsBack) {
    StallFlagPath();
    Outcome stopped;
    auto task = Start(Flag(stopped));
    ASSERT_TRUE(ServerGot(1));
    EXPECT_TRUE(ServerConnector::inActioning());
    // The flag has to be clear as soon as Stop returns, without another frame; otherwise the next
    // checked request would be told to wait for one that no longer exists.
    task.Stop();
    EXPECT_FALSE(ServerConnector::inActioning());

    // Later work runs normally; the stopped request stays silent.
    Outcome later;
    ASSERT_TRUE(Finish(Start(ServerConnector::SendGameStartEvent(
        "b", Platform::Android, later.Succeed<PromotResponseBodyMessage>(), later.Fail(), false))));
    EXPECT_EQ(later.successes, 1);
    // Checked after a later request has run to its end, which gives a late callback of the stopped
    // one time to show up.
    EXPECT_EQ(stopped.successes + stopped.failures.size(), 0u);
}

// The flag has to be cleared before the success callback runs. If it were cleared afterwards, the
// follow-up started in the callback would be told to wait, and the ending first request would then
// wipe the flag of the follow-up.
TEST_F(PromotionBusyTest, RequestStartedFromCallbackKeepsItsFlag) {
    std::atomic<int> served{0};
    SetReply([&](const httplib::Request&, httplib::Response& res) {
        // The first request is answered and later ones hang, so the follow-up is certain to be
        // under way when the flag is checked.
        if (served++ > 0) server.Stall();
        res.set_content(R"({"code":"0000"})", "application/json");
    });
    Outcome retry;
    // Kept outside the callback so that the follow-up can still be checked and stopped after the
    // callback has returned.
    engine::RoutineHandle retryTask;
    auto first = Start(ServerConnector::RequestGamePromotFlag(
        "com.example.game", Platform::Android,
        [&](const PromotResponseBodyPromotFlag&) { retryTask = Start(Flag(retry)); }, nullptr));
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(retryTask.IsRunning());
    EXPECT_TRUE(ServerConnector::inActioning());  // the follow-up is still under way
    EXPECT_TRUE(retry.failures.empty());          // and was not told to wait
    retryTask.Stop();
    EXPECT_FALSE(ServerConnector::inActioning());
}

// The reason is the part of the failure text that follows "Promotion server not configured: ".
struct ConfigCase {
    const char* name;
    std::string host;  // "@" stands for the test server's https address
    std::string key, secret, reason;
    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class PromotionNotConfiguredTest : public PromotionServerTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(PromotionNotConfiguredTest, FailsAtOnceWithoutSending) {
    const auto& c = GetParam();
    std::string host = c.host == "@" ? server.base() : c.host;
    // Same machine and port as the test server but with the plain scheme, so the scheme is the one
    // thing that can be refused.
    if (host == "http@") host = "http://127.0.0.1:" + std::to_string(server.port());
    EXPECT_FALSE(ServerConnector::Configure(host, c.key, c.secret));
    // Refused settings leave no address at all, not even the one that was in use before.
    EXPECT_EQ(ServerConnector::address(), "");
    Outcome outcome;
    auto task = Start(Flag(outcome));
    // The routine ends within Start, so the failure has already been delivered when the next check
    // runs.
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(outcome.failures,
              std::vector<std::string>{"www.Error:Promotion server not configured: " + c.reason + " www.Text "});
    EXPECT_FALSE(ServerConnector::inActioning());
    // Nothing reached the server: a quick check with a good set-up afterwards sees one request only.
    ASSERT_TRUE(ServerConnector::Configure(server.base(), kAppKey, kSecret));
    Outcome good;
    ASSERT_TRUE(Finish(Start(Flag(good))));
    EXPECT_EQ(ReceivedRequests().size(), 1u);
}

// KeyNotHex has the right length and differs only by its upper-case letters. KeyWithQuery holds
// "&x=1", which would add a parameter of its own, since the key is written into the query.
// HostWithPath would turn the request path into a part of its own query.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionNotConfiguredTest,
    ::testing::Values(ConfigCase{"NoHost", "", kAppKey, kSecret, "no host"},
                      ConfigCase{"PlainHttp", "http@", kAppKey, kSecret, "the host must be an https address"},
                      ConfigCase{"HostWithPath", "https://127.0.0.1/evil?x=", kAppKey, kSecret,
                                 "the host \"127.0.0.1/evil?x=\" is not a host name with an optional port"},
                      ConfigCase{"KeyNotHex", "@", "0123456789ABCDEF0123456789ABCDEF", kSecret,
                                 "the app key is not 32 lower-case hexadecimal digits"},
                      ConfigCase{"KeyWithQuery", "@", "0123456789abcdef0123456789a&x=1", kSecret,
                                 "the app key is not 32 lower-case hexadecimal digits"},
                      ConfigCase{"NoSecret", "@", kAppKey, "", "no app secret"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a port 8090 is added, and a given port such as 9443 is kept. A missing scheme becomes
// https, an upper-case one is accepted and written in lower case, and a single closing slash is
// dropped.
TEST(PromotionAddress, HostFormsGiveHttpsBaseAddress) {
    struct Row {
        std::string host, address;
    };
    for (const auto& row : {Row{"promo.example.com", "https://promo.example.com:8090"},
                            Row{"https://promo.example.com", "https://promo.example.com:8090"},
                            Row{"https://promo.example.com/", "https://promo.example.com:8090"},
                            Row{"HTTPS://127.0.0.1:9443", "https://127.0.0.1:9443"}}) {
        ASSERT_TRUE(ServerConnector::Configure(row.host, kAppKey, kSecret)) << row.host;
        EXPECT_EQ(ServerConnector::address(), row.address);
    }
}

}  // namespace
