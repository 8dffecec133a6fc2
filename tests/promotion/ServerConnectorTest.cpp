/*
 * Checks ServerConnector against a local test server, from the bytes of a request to the callback
 * that ends it. A request function only builds a routine; Start sends it and Finish runs it until
 * it has ended, after which Outcome and the recorded requests can be read. The reply then passes
 * the HTTP status, the JSON reader, the code "0000" and the repair of names before success is
 * called, and a miss at one of the first three ends in one failure text. Further tests cover
 * transport errors, callbacks that throw or are missing, and the debug log.
 */
#include "tests/promotion/PromotionServerFixture.h"

#include "engine/core/Log.h"

using namespace PromotSystem;
using namespace promotion_test;
using Platform = PromotPlatformType;
using Type = PromotResourceType;

namespace {

// The list is shared, not copied into the request, so a caller that keeps the pointer can still
// add ids to it.
SharedIdList Ids(std::vector<std::string> ids) { return std::make_shared<std::vector<std::string>>(std::move(ids)); }

// --- what goes on the wire ---

struct WireCase {
    const char* name;
    // The request is built inside the test from its own Outcome, because the table exists before
    // any test object does.
    std::function<engine::Routine(Outcome&)> request;
    std::string path;
    std::string body;
    // Without this gtest would print the raw bytes of the struct when a case fails.
    friend void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }
};

class PromotionWireTest : public PromotionServerTest, public ::testing::WithParamInterface<WireCase> {};

// The body is compared as exact text, so the order of the members and the absence of blanks
// between them are part of the check.
TEST_P(PromotionWireTest, SendsCompactBodySignedToItsPath) {
    Outcome outcome;
    auto task = Start(GetParam().request(outcome));
    ASSERT_TRUE(Finish(task));
    // Shows the failure text, if there is one, so that a broken case explains itself.
    EXPECT_EQ(outcome.successes, 1) << (outcome.failures.empty() ? "" : outcome.failures[0]);
    auto got = ReceivedRequests();
    ASSERT_EQ(got.size(), 1u);
    // The recorded path stands without its query, which is checked on its own below.
    EXPECT_EQ(got[0].path, GetParam().path);
    EXPECT_EQ(got[0].body, GetParam().body);
    // The query is exactly these three keys in this order.
    EXPECT_TRUE(got[0].query.starts_with("?timestamp=")) << got[0].query;
    EXPECT_NE(got[0].query.find("&sign="), std::string::npos);
    // The key closes the query, so nothing follows it.
    EXPECT_TRUE(got[0].query.ends_with(std::string("&appkey=") + kAppKey)) << got[0].query;
}

// Numbers travel as text: platforms 0, 1 and 2, page 3 as "3", and resource types in the order
// given, so Icon, ShortVideo and InterstitialHouseAd become "0", "4" and "1". The statistics carry
// a device id, and the two kinds of click and impression events differ only in their path.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionWireTest,
    ::testing::Values(
        WireCase{"Flag",
                 [](Outcome& o) {
                     return ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android,
                                                                   o.Succeed<PromotResponseBodyPromotFlag>(), o.Fail());
                 },
                 "/game/promote/enable", R"({"bundle":"com.example.game","platform":"0"})"},
        // Blanks go out as they are; the signature is made without them.
        WireCase{"FlagWithBlanks",
                 [](Outcome& o) {
                     return ServerConnector::RequestGamePromotFlag("my  racing game", Platform::IOS,
                                                                   o.Succeed<PromotResponseBodyPromotFlag>(), o.Fail());
                 },
                 "/game/promote/enable", R"({"bundle":"my  racing game","platform":"1"})"},
        WireCase{"PromotedList",
                 [](Outcome& o) {
                     return ServerConnector::RequestPromotGameList(
                         "com.example.game", Platform::IOS, o.Succeed<PromotResponseBodyOnPromotGames>(), o.Fail(),
                         {Type::Icon, Type::ShortVideo, Type::InterstitialHouseAd});
                 },
                 "/game/promote/active/list",
                 R"({"bundle":"com.example.game","platform":"1","resource_type":["0","4","1"]})"},
        WireCase{"UnpromotedPage",
                 [](Outcome& o) {
                     return ServerConnector::RequestUnPromotGameList("com.example.game", Platform::Android_TapTap, 3,
                                                                     o.Succeed<PromotResponseBodyUnPromotGames>(),
                                                                     o.Fail(), {Type::RectangleHouseAd});
                 },
                 "/game/promote/inactive/list",
                 R"({"bundle":"com.example.game","platform":"2","resource_type":["2"],"page":"3"})"},
        WireCase{"Resources",
                 [](Outcome& o) {
                     // Shows both ways to name resource types: enumerators, which are turned into
                     // their numbers, and a ready list of texts, which goes out as it is.
                     return ServerConnector::RequestGamePromotResources(
                         o.Succeed<PromotResponseBodyAdditionPromotGames>(), o.Fail(),
                         {PromotRequestBodyGameResource("g1", std::vector{Type::Icon, Type::FullScreenHouseAd}),
                          PromotRequestBodyGameResource("g2", Ids({"3"}))});
                 },
                 "/game/resource/list",
                 R"({"game_ids":[{"game_id":"g1","resource_type":["0","3"]},{"game_id":"g2","resource_type":["3"]}]})"},
        WireCase{"GameStart",
                 [](Outcome& o) {
                     return ServerConnector::SendGameStartEvent("com.example.game", Platform::Android,
                                                                o.Succeed<PromotResponseBodyMessage>(), o.Fail(), false);
                 },
                 "/statistic/game/start", R"({"bundle":"com.example.game","platform":"0","device_id":"device-1"})"},
        WireCase{"Clicks",
                 [](Outcome& o) {
                     // A game without resource ids still goes out, with an empty list rather than
                     // a missing member.
                     return ServerConnector::SendClickEvenst(
                         o.Succeed<PromotResponseBodyMessage>(), o.Fail(), false,
                         {PromotEventBodyPromotIDs("g1", Ids({"r1", "r2"})), PromotEventBodyPromotIDs("g2", Ids({}))});
                 },
                 "/statistic/resource/click",
                 R"({"device_id":"device-1","info":[{"game_id":"g1","resource_ids":["r1","r2"]},{"game_id":"g2","resource_ids":[]}]})"},
        WireCase{"Impressions",
                 [](Outcome& o) {
                     return ServerConnector::SendDisplayedEvenst(o.Succeed<PromotResponseBodyMessage>(), o.Fail(),
                                                                 false, {PromotEventBodyPromotIDs("g3", Ids({"r9"}))});
                 },
                 "/statistic/resource/show", R"({"device_id":"device-1","info":[{"game_id":"g3","resource_ids":["r9"]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionServerTest, SharedIdListGoesOutAsItIsWhenSentAndOutlivesItsView) {
    auto viewIds = Ids({"r1"});
    std::vector<PromotEventBodyPromotIDs> entries{PromotEventBodyPromotIDs("g1", viewIds)};
    Outcome outcome;
    // Only creates the routine. The body is not written before it starts, so the id added below is
    // still included.
    auto task = ServerConnector::SendClickEvenst(outcome.Succeed<PromotResponseBodyMessage>(), outcome.Fail(), false,
                                                 entries);
    viewIds->push_back("r2");  // the view records another id before the send
    // Drops the view's own reference only; the entries hold the list as well, so its ids are still
    // there when the request is sent.
    viewIds.reset();           // and then goes away
    // Start takes the routine over, hence the move.
    ASSERT_TRUE(Finish(Start(std::move(task))));
    auto got = ReceivedRequests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"device_id":"device-1","info":[{"game_id":"g1","resource_ids":["r1","r2"]}]})");
}

// Creating a request must have no effect: it sends nothing, calls nothing back and does not set
// the in-action flag, even while another request runs from start to end.
TEST_F(PromotionServerTest, NothingIsSentBeforeTheTaskStarts) {
    Outcome idle, other;
    auto unstarted = ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android,
                                                            idle.Succeed<PromotResponseBodyPromotFlag>(), idle.Fail());
    ASSERT_TRUE(Finish(Start(ServerConnector::SendGameStartEvent(
        "com.example.game", Platform::Android, other.Succeed<PromotResponseBodyMessage>(), other.Fail(), false))));
    auto got = ReceivedRequests();
    ASSERT_EQ(got.size(), 1u);
    // The one request that arrived is the started event, not the flag request that was created
    // before it.
    EXPECT_EQ(got[0].path, "/statistic/game/start");
    EXPECT_EQ(idle.successes + idle.failures.size(), 0u);
    EXPECT_FALSE(ServerConnector::inActioning());
}

// --- replies to the flag request ---

struct FlagReply {
    const char* name;
    std::string body;
    // Most servers' plain success status; a row that gives another one tests the status check that
    // comes ahead of the JSON.
    int status = 200;
    std::string failure;  // empty: success expected
    friend void PrintTo(const FlagReply& c, std::ostream* os) { *os << c.name; }
};

class PromotionFlagReplyTest : public PromotionServerTest, public ::testing::WithParamInterface<FlagReply> {};

// Whatever the reply, exactly one callback is called once, and the flag is set from Start until
// the request has ended.
TEST_P(PromotionFlagReplyTest, EndsInOneCallback) {
    const auto& c = GetParam();
    SetReply(Json(c.body, c.status));
    Outcome outcome;
    PromotResponseBodyPromotFlag flag;
    auto task = Start(ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android,
                                                             outcome.Succeed(&flag), outcome.Fail()));
    EXPECT_TRUE(ServerConnector::inActioning());
    ASSERT_TRUE(Finish(task));
    EXPECT_FALSE(ServerConnector::inActioning());
    if (c.failure.empty()) {
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_TRUE(outcome.failures.empty());
    } else {
        EXPECT_EQ(outcome.successes, 0);
        // The whole list is compared, so a second failure call would be noticed as well as a wrong
        // text.
        EXPECT_EQ(outcome.failures, std::vector<std::string>{c.failure});
    }
}

// A reply in XML with an error status: it cannot be read as JSON and has to reach the caller
// unchanged in the failure text.
const std::string kExpired = "<Error><Code>AccessDenied</Code><Expires>2024-01-01T00:00:00Z</Expires></Error>";

INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionFlagReplyTest,
    ::testing::Values(
        FlagReply{"Success", R"({"code":"0000","msg":"ok","enable_promote_other":true})", 200, ""},
        FlagReply{"Code2001", R"({"code":"2001","msg":"no such game"})", 200,
                  R"( www.Text {"code":"2001","msg":"no such game"})"},
        FlagReply{"NoCode", R"({"msg":"ok","enable_promote_other":true})", 200,
                  R"( www.Text {"msg":"ok","enable_promote_other":true})"},
        FlagReply{"EmptyText", "", 200, " www.Text "},
        FlagReply{"NotJson", "<html>Bad Gateway</html>", 200, " www.Text <html>Bad Gateway</html>"},
        FlagReply{"WrongType", R"({"code":"0000","enable_promote_other":1})", 200,
                  R"( www.Text {"code":"0000","enable_promote_other":1})"},
        FlagReply{"Expired403", kExpired, 403, "www.Error:HTTP 403 www.Text " + kExpired},
        // An error status is a failure even with a success code inside.
        FlagReply{"ServerError", R"({"code":"0000"})", 500, R"(www.Error:HTTP 500 www.Text {"code":"0000"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionServerTest, FlagSuccessCarriesRecord) {
    // The unknown member at the end must not keep the others from being read.
    SetReply(Json(R"({"code":"0000","msg":"ok","enable_promote_other":true,"account_url":"https://store/dev",
                     "game_url":"https://store/app","later":"ignored"})"));
    Outcome outcome;
    PromotResponseBodyPromotFlag flag;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android,
                                                                    outcome.Succeed(&flag), outcome.Fail()))));
    EXPECT_TRUE(flag.enable_promote_other);
    EXPECT_EQ(flag.account_url, "https://store/dev");
    EXPECT_EQ(flag.game_url, "https://store/app");
    // The text of the record comes from code and msg alone; the addresses do not appear in it.
    EXPECT_EQ(flag.ToString(), "ResponeState:{0000,ok}");
}

// The failure callback gets only the reply text, so the log is the place that tells which record
// type could not be read.
TEST_F(PromotionServerTest, UnreadableReplyLogsTypeAndText) {
    SetReply(Json("not json"));
    engine::Log::Capture log;
    Outcome outcome;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag(
        "com.example.game", Platform::Android, outcome.Succeed<PromotResponseBodyPromotFlag>(), outcome.Fail()))));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "JsonTo PromotSystem::PromotResponseBodyPromotFlag Error:not json -> Exception:"));
}

// --- list replies ---

TEST_F(PromotionServerTest, ListWithoutMembersGivesEmptyLists) {
    // A success code is enough: the missing lists mean no games, not a broken reply.
    SetReply(Json(R"({"code":"0000","msg":"ok"})"));
    Outcome outcome;
    PromotResponseBodyOnPromotGames list;
    list.inner_games.push_back(nullptr);  // must be replaced by the reply's (empty) lists
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestPromotGameList("com.example.game", Platform::Android,
                                                                    outcome.Succeed(&list), outcome.Fail(), {Type::Icon}))));
    ASSERT_EQ(outcome.successes, 1);
    EXPECT_TRUE(list.inner_games.empty());
    EXPECT_TRUE(list.ext_games.empty());
}

// Here the connector itself runs the repair, on both lists, before it calls success; the caller
// never has to do it.
TEST_F(PromotionServerTest, ListRepairsNamesAndMissingResources) {
    // The second game has no resources member and must end up with an empty list that can be
    // walked without a check.
    SetReply(Json(R"({"code":"0000","msg":"ok",
        "inner_games":[{"game_id":"g1","name":"Cops &amp; Robbers","resources":[{"resource_id":"r1","resource_type":0}]}],
        "ext_games":[{"game_id":"g2","name":"Sun &amp; Sand &amp; Speed"}]})"));
    Outcome outcome;
    PromotResponseBodyOnPromotGames list;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestPromotGameList("com.example.game", Platform::Android,
                                                                    outcome.Succeed(&list), outcome.Fail(), {Type::Icon}))));
    ASSERT_EQ(list.inner_games.size(), 1u);
    ASSERT_EQ(list.ext_games.size(), 1u);
    EXPECT_EQ(list.inner_games[0]->name, "Cops & Robbers");
    EXPECT_EQ(list.inner_games[0]->resources.size(), 1u);
    EXPECT_EQ(list.ext_games[0]->name, "Sun & Sand & Speed");
    EXPECT_TRUE(list.ext_games[0]->resources.empty());
}

// The reply is well formed and even holds a game, yet only the code decides. The list is not
// handed over, and the failure text returns the reply in full.
TEST_F(PromotionServerTest, ListWithOtherCodeFailsEvenWhenComplete) {
    std::string body = R"({"code":"3001","msg":"later","inner_games":[{"game_id":"g1"}],"ext_games":[]})";
    SetReply(Json(body));
    Outcome outcome;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestPromotGameList(
        "com.example.game", Platform::Android, outcome.Succeed<PromotResponseBodyOnPromotGames>(), outcome.Fail(),
        {Type::Icon}))));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{" www.Text " + body});
}

// A page past the last game is a normal answer, so a caller finds the end by the empty list and
// not by a failure.
TEST_F(PromotionServerTest, EmptyPageIsASuccess) {
    SetReply(Json(R"({"code":"0000","msg":"ok","games":[]})"));
    Outcome outcome;
    PromotResponseBodyUnPromotGames page;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestUnPromotGameList(
        "com.example.game", Platform::Android, 7, outcome.Succeed(&page), outcome.Fail(), {Type::Icon}))));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(page.games.empty());
}

// The games of this reply lie in results, a third kind of list that needs the same repair. It also
// shows that a reply without msg can succeed.
TEST_F(PromotionServerTest, ResourceReplyIsRepairedToo) {
    SetReply(Json(R"({"code":"0000","results":[{"game_id":"g5","name":"A &amp; B"}]})"));
    Outcome outcome;
    PromotResponseBodyAdditionPromotGames extra;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotResources(
        outcome.Succeed(&extra), outcome.Fail(), {PromotRequestBodyGameResource("g5", std::vector{Type::Icon})}))));
    ASSERT_EQ(extra.results.size(), 1u);
    EXPECT_EQ(extra.results[0]->name, "A & B");
    EXPECT_TRUE(extra.results[0]->resources.empty());
}

// --- no usable reply ---

TEST_F(PromotionServerTest, TransportFailuresArriveAsHttpErrors) {
    // A certificate the test server does not use. Trusting it in place of the right one makes the
    // server's own certificate unknown.
    auto other = testsupport::MakeTempFolder("other-ca");
    testsupport::WriteSelfSignedCertificate(other / "cert.pem", other / "key.pem");
    struct Row {
        const char* name;
        // Breaks one thing just before the request of its row.
        std::function<void()> setup;
        // Only the beginning is compared, since the rest of the text is worded by the HTTP layer
        // and can vary.
        std::string errorStart;
    };
    std::vector<Row> rows = {
        {"untrusted certificate", [&] { engine::Http::SetCaFile((other / "cert.pem").string()); },
         "www.Error:SSL certificate problem"},
        {"unreachable server", [&] { ServerConnector::Configure("https://127.0.0.1:1", kAppKey, kSecret); },
         "www.Error:"},
        {"reply too large",
         [&] {
             // The clean-up at the end of each round does not put back the size limit or the long
             // reply, so this row has to stay last.
             auto options = ServerConnector::GetHttpOptions();
             options.maxResponseBytes = 64;
             ServerConnector::SetHttpOptions(options);
             // The reply is 124 bytes long, 22 before the run of x, 100 of them and 2 after, which
             // is well above the limit of 64.
             SetReply(Json(R"({"code":"0000","msg":")" + std::string(100, 'x') + "\"}"));
         },
         "www.Error:Response too large (more than 64 bytes)"},
    };
    for (auto& row : rows) {
        row.setup();
        Outcome outcome;
        ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag(
            "com.example.game", Platform::Android, outcome.Succeed<PromotResponseBodyPromotFlag>(), outcome.Fail()))))
            << row.name;
        EXPECT_EQ(outcome.successes, 0) << row.name;
        ASSERT_EQ(outcome.failures.size(), 1u) << row.name;
        EXPECT_TRUE(outcome.failures[0].starts_with(row.errorStart)) << outcome.failures[0];
        // Nothing of a reply is handed on, not even the part received before the limit was
        // reached.
        EXPECT_TRUE(outcome.failures[0].ends_with(" www.Text ")) << outcome.failures[0];
        EXPECT_FALSE(ServerConnector::inActioning()) << row.name;
        // Back to the trusted, reachable server for the next row.
        engine::Http::SetCaFile(server.caFile().string());
        ServerConnector::Configure(server.base(), kAppKey, kSecret);
    }
    // The certificate is no longer in use, because the last round has already set the server's own
    // one again.
    std::filesystem::remove_all(other);
}

// --- callbacks that misbehave ---

TEST_F(PromotionServerTest, ThrowingOrMissingSuccessCallbackIsLoggedNotFailed) {
    for (bool missing : {false, true}) {
        engine::Log::Capture log;
        Outcome outcome;
        // Left empty for the missing case, which stands for a caller that passed no callback.
        ServerConnector::Success<PromotResponseBodyPromotFlag> success;
        if (!missing) success = [](const PromotResponseBodyPromotFlag&) { throw std::runtime_error("boom"); };
        ASSERT_TRUE(Finish(Start(
            ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android, success, outcome.Fail()))));
        // The exchange itself succeeded, so an error in the caller's own code must not be reported
        // as a failed request.
        EXPECT_TRUE(outcome.failures.empty());
        // Ends at "timestamp=" because the value behind it changes with each request.
        std::string prefix = "End Connect:" + server.url("/game/promote/enable?timestamp=");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, prefix));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 missing ? " success callback Error:no success callback" : " success callback Error:boom"));
        // The flag has to be cleared even when the callback throws, or later checked requests
        // would be told to wait.
        EXPECT_FALSE(ServerConnector::inActioning());
    }
}

TEST_F(PromotionServerTest, ThrowingOrMissingFailureCallbackIsHarmless) {
    // A code other than "0000" leads to the failure callback, the one under test here.
    SetReply(Json(R"({"code":"2001"})"));
    engine::Log::Capture log;
    ServerConnector::Failure throwing = [](const std::string&) { throw std::runtime_error("bad handler"); };
    // The missing success callback does not matter, as this reply never gets that far.
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android, nullptr, throwing))));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Connect " + server.url("/game/promote/enable?timestamp=")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ", Exception:bad handler"));
    // With no failure callback either, the request still has to end normally and clear the flag.
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag("com.example.game", Platform::Android, nullptr, nullptr))));
    EXPECT_FALSE(ServerConnector::inActioning());
}

TEST_F(PromotionServerTest, DebugLogShowsTrafficButNeverTheSecret) {
    // Turns on the traffic messages that the checks below look for.
    PromotDebug::SetDebug(true);
    engine::Log::Capture log;
    Outcome outcome;
    ASSERT_TRUE(Finish(Start(ServerConnector::RequestGamePromotFlag(
        "com.example.game", Platform::Android, outcome.Succeed<PromotResponseBodyPromotFlag>(), outcome.Fail()))));
    // The path is followed directly by the time, so this line shows the address without its signed
    // query.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Start Connect:" + server.url("/game/promote/enable -> Time:")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"(Start Connect Body:{"bundle":"com.example.game","platform":"0"})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"( -> Result Text:{"code":"0000","msg":"ok"})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, server.url("/game/promote/enable Use Time:")));
    // Goes through all captured messages, of whatever level, and not just the four looked for
    // above.
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find(kSecret), std::string::npos) << e.message;
    }
}

}  // namespace
