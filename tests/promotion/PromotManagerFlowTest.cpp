/*
 * Takes the manager through its flow against the local server: the flag, the game lists with
 * paging and replacement of installed games, readiness, the choice of a game, event batches and
 * banner locks. A case usually scripts the answers, creates a manager, steps frames until the work
 * is done and compares the manager's lists, the callbacks and the requests recorded by the server.
 * Timing matters in several cases, such as a view asking before the lists arrive or Init called
 * while a request is under way. The cases for the choice and the banner fill fields by hand and
 * step no frame, so each tests a decision without traffic.
 */
#include "tests/promotion/PromotManagerFixture.h"

#include <atomic>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

using namespace PromotSystem;
using namespace promotion_test;
using Type = PromotResourceType;

namespace {

class PromotFlowTest : public PromotManagerTest {};

// flagRequests counts the first request and its retry: 2 for an API failure code or an HTTP 500,
// and 1 for code 2001, which is not retried.
struct FlagCase {
    const char* name;
    PromotManagerTest::Route reply;
    size_t flagRequests;
    // gtest finds PrintTo by argument-dependent lookup and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

class PromotFlagTest : public PromotManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PromotFlagTest, FlagIsRetriedOnceExceptForCode2001) {
    Answer("/game/promote/enable", GetParam().reply);
    auto* m = MakeManager();
    Frames(1);
    ASSERT_TRUE(Settle());
    // Ten more frames after settling give a further retry or a list request the chance to show
    // itself.
    Frames(10);
    EXPECT_EQ(Requests("/game/promote/enable").size(), GetParam().flagRequests);
    EXPECT_EQ(Requests().size(), GetParam().flagRequests) << "nothing else goes out";
    EXPECT_FALSE(m->enablePromot());
    // If it stayed set after a failure, this shared flag would hold back later requests.
    EXPECT_FALSE(ServerConnector::inActioning()) << "the busy flag is released";
}

// The last argument names each generated test after its case; gtest accepts only letters, digits
// and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotFlagTest,
    ::testing::Values(FlagCase{"ServerCode", PromotManagerTest::Code("5000"), 2},
                      FlagCase{"HttpError", [](const httplib::Request&, httplib::Response& res) { res.status = 500; }, 2},
                      FlagCase{"Code2001", PromotManagerTest::Code("2001"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotFlowTest, ALongFailedReplyReachesTheLogClippedWithItsLength) {
    // An error page first, then (the flag is asked once more) a reply that is no JSON.
    auto asked = std::make_shared<std::atomic<int>>(0);
    Answer("/game/promote/enable", [asked](const httplib::Request&, httplib::Response& res) {
        // The increment yields the old count: 0 sends the page with status 500, and 1 sends it
        // with 200, where reading it as JSON fails. Both ways of failing thus have a long reply to
        // log.
        res.status = (*asked)++ == 0 ? 500 : 200;
        res.set_content(std::string(200'000, 'x'), "text/html");
    });
    // Captures from before the manager exists, so the first failure is caught as well.
    engine::Log::Capture log;
    MakeManager();
    Frames(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(*asked, 2);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2u);
    for (const auto& e : log.Entries()) {
        // Leaves 100 characters beyond the line limit. An entry longer than kMaxLogText must also
        // state the full length, so that a reader can tell it was cut.
        EXPECT_LT(e.message.size(), PromotDebug::kMaxLogLine + 100);
        if (e.message.size() > PromotDebug::kMaxLogText) {
            EXPECT_NE(e.message.find("bytes in all)"), std::string::npos) << e.message.substr(0, 80);
        }
    }
}

TEST_F(PromotFlowTest, DisabledPromotionStillSendsGameStartAndNothingElse) {
    Answer("/game/promote/enable", Ok({{"enable_promote_other", false}}));
    auto* m = MakeManager();
    Frames(1);
    ASSERT_TRUE(Settle());
    // Settling ends when nothing is running, so thirty more frames look for requests that would
    // start later.
    Frames(30);
    std::vector<std::string> paths;
    for (auto& r : Requests()) paths.push_back(r.path);
    // The comparison is exact and therefore also fixes the order: the flag first, then the start
    // event.
    EXPECT_EQ(paths, (std::vector<std::string>{"/game/promote/enable", "/statistic/game/start"}));
    EXPECT_FALSE(m->enablePromot());
    EXPECT_EQ(m->promotGamesCount(), 0);
    EXPECT_FALSE(m->hasLoadPromotGameList());
    EXPECT_FALSE(m->IsPromotBannerReady());
    EXPECT_FALSE(m->IsPromotInterstitialReady());
    // The start event carries this device's own id.
    auto start = Requests("/statistic/game/start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(Json::parse(start[0].body)["device_id"], engine::Device::deviceUniqueIdentifier());
}

TEST_F(PromotFlowTest, ListCullsInstalledGamesAndPagesReplaceThem) {
    // Set before the manager starts, so game b is already installed when the first list arrives.
    engine::Device::SetInstalledApps({"com.pub.b"});
    std::string icon = Png();
    Answer("/game/promote/active/list",
           Ok({{"inner_games", {Game("a", {Resource("ia", Type::Icon, icon)}), Game("b", {}, true)}},
               {"ext_games", {Game("c", {Resource("ic", Type::Icon, icon)}, true)}}}));
    Answer("/game/promote/inactive/list", [&](const httplib::Request& req, httplib::Response& res) {
        // Page 1 offers x and y, page 2 only z, and any other page is empty. Only one replacement
        // is needed, for b, and x as the first of page 1 takes the place.
        std::string page = Json::parse(req.body)["page"];
        Json games = Json::array();
        if (page == "1") games = {Game("x", {Resource("ix", Type::Icon, icon)}), Game("y", {Resource("iy", Type::Icon, icon)})};
        if (page == "2") games = {Game("z", {Resource("iz", Type::Icon, icon)})};
        // Ok only builds a route, so it is called right here to write the reply.
        Ok({{"games", games}})(req, res);
    });
    Answer("/game/resource/list", Ok({{"results", {Game("x", {Resource("ix", Type::Icon, icon), Resource("rx", Type::RectangleHouseAd, icon)})}}}));

    // This is the type asked for when a replacement's resources are fetched, the "0" in the body
    // compared below.
    auto* m = MakeManager([](PromotSystemManagers& m) { m.promotListResourceTypes = {Type::Icon}; });
    std::vector<std::vector<std::string>> promotedAnswers;
    auto* viewObject = engine::GameObject::Create("view");
    Frames(1);  // the manager starts
    // Asked while the lists are still under way, so the callback has to wait with the manager.
    m->GetPromotGameInfos(viewObject, [&](const PromotGameList* games) { promotedAnswers.push_back(Ids(*games)); });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(SettleDownloads(m));

    // a and c stay in their order, b is gone and x is added at the end.
    EXPECT_EQ(Ids(m->promotGames), (std::vector<std::string>{"a", "c", "x"}));
    EXPECT_EQ(m->promotGames.back()->resources.size(), 2u) << "the replacement takes the resources asked for";
    EXPECT_TRUE(m->promotGames_Installed.empty());
    EXPECT_EQ(Ids(m->unPromotGames), (std::vector<std::string>{"y"}));
    EXPECT_EQ(Ids(m->promotInterstitialGames), (std::vector<std::string>{"c"})) << "b was installed";
    EXPECT_EQ(m->unPromotGamesCurrentPage, 2);
    // Only y is left of page 1, but the page size remains 2, the number of games the server sent.
    EXPECT_EQ(m->unPromotGamesPageElementCount, 2);
    auto resources = Requests("/game/resource/list");
    ASSERT_EQ(resources.size(), 1u);
    // Comparing the whole text shows that just the one replacement and the one type are asked for,
    // with the type sent as a string.
    EXPECT_EQ(resources[0].body, R"({"game_ids":[{"game_id":"x","resource_type":["0"]}]})");
    // The view that asked early is answered once, when the replacement arrived.
    ASSERT_EQ(promotedAnswers.size(), 1u);
    EXPECT_EQ(promotedAnswers[0], (std::vector<std::string>{"a", "c", "x"}));
    EXPECT_TRUE(m->IsPromotBannerReady());

    // Changing scenes drops games installed meanwhile; the same scene name is no change.
    engine::Device::SetInstalledApps({"com.pub.b", "com.pub.a"});
    // Gives a cull without a scene change the chance to happen; a has to be listed still.
    Frames(2);
    EXPECT_EQ(m->promotGames.size(), 3u);
    engine::SceneManager::LoadSceneFromJson("Other", Json{{"objects", Json::array()}});
    Frames(2);
    EXPECT_EQ(Ids(m->promotGames), (std::vector<std::string>{"c", "x"}));
    // The ready list is kept apart from promotGames, so a has to leave it too, or a banner could
    // still offer an installed game.
    for (auto& g : m->promotBannerResourceReadyGames) {
        EXPECT_NE(g->game_id, "a");
    }

    // Everything installed: the lists are fetched again, keeping the flag.
    engine::Device::SetInstalledApps({"com.pub.a", "com.pub.b", "com.pub.c", "com.pub.x"});
    engine::SceneManager::LoadSceneFromJson("Third", Json{{"objects", Json::array()}});
    Frames(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Requests("/game/promote/active/list").size(), 2u);
    EXPECT_EQ(Requests("/game/promote/enable").size(), 1u);
}

TEST_F(PromotFlowTest, PageRequestsAreAnsweredInOrderAndEndWithEmptyListAndNull) {
    Answer("/game/promote/active/list", Ok({{"inner_games", {Game("a")}}}));
    std::vector<std::string> pagesAsked;
    Answer("/game/promote/inactive/list", [&](const httplib::Request& req, httplib::Response& res) {
        std::string page = Json::parse(req.body)["page"];
        {
            // Runs on a server thread. The fixture's mutex is free here because ServeApi releases
            // it before it calls the route.
            std::lock_guard lock(mutex);
            pagesAsked.push_back(page);
        }
        Json games = Json::array();
        if (page == "1") games = {Game("p1"), Game("p2")};
        if (page == "2") games = {Game("p3")};
        Ok({{"games", games}})(req, res);
    });
    auto* m = MakeManager([](PromotSystemManagers& m) { m.unPromotResourceTypes = {}; });
    Frames(1);
    ASSERT_TRUE(Settle());
    // Page 1 is in memory before any view asks, so the request from 0 below needs no further page.
    ASSERT_EQ(Ids(m->unPromotGames), (std::vector<std::string>{"p1", "p2"}));

    auto* view = engine::GameObject::Create("list");
    std::vector<std::string> answers;
    // Makes a callback that writes each answer as text: the ids of the games, or "end" for a null
    // list. who is captured by value because the outer lambda's parameter is gone when the
    // callback runs.
    auto record = [&](const char* who) {
        return [&answers, who](const PromotGameList* games) {
            std::string text = std::string(who) + ":";
            if (!games) text += "end";
            else for (auto& g : *games) text += g->game_id + " ";
            answers.push_back(text);
        };
    };
    m->GetUnPromotGameInfos(view, record("first"), 0);   // loaded: at once
    m->GetUnPromotGameInfos(view, record("second"), 2);  // needs page 2, then the end
    m->GetUnPromotGameInfos(view, record("never"), -1);  // a negative start waits for good
    ASSERT_TRUE(Settle());
    Frames(5);
    // Index 2 lies just past p1 and p2, so page 2 is fetched and gives p3. The same request is
    // then told of the end by a null list.
    EXPECT_EQ(answers, (std::vector<std::string>{"first:p1 p2 ", "second:p3 ", "second:end"}));
    EXPECT_TRUE(m->HasReachUnPromotListEnd());
    // Only the request with the start of -1 is left in the queue.
    EXPECT_EQ(m->cacheGetUnPromotGameInfosCallbacks.size(), 1u);
    // Past the end: an empty page, then the end mark, with no further request.
    answers.clear();
    size_t asked = Requests("/game/promote/inactive/list").size();
    // Five lies beyond the three known games. No frame is stepped before the check, so both
    // answers are given inside the call.
    m->GetUnPromotGameInfos(view, record("late"), 5);
    EXPECT_EQ(answers, (std::vector<std::string>{"late:", "late:end"}));
    EXPECT_EQ(Requests("/game/promote/inactive/list").size(), asked);
}

TEST_F(PromotFlowTest, AViewThatRestartsTheManagerFromItsCallbackEndsTheServing) {
    Answer("/game/promote/active/list", Ok({{"inner_games", {Game("a")}}}));
    Answer("/game/promote/inactive/list", Ok({{"games", {Game("p1"), Game("p2")}}}));
    auto* m = MakeManager([](PromotSystemManagers& m) { m.unPromotResourceTypes = {}; });
    Frames(1);
    auto* view = engine::GameObject::Create("list");
    int first = 0, second = 0;
    // Init is called from within the serving of waiting views and drops the requests being served,
    // so the serving must stop there and not go on to the second callback.
    m->GetUnPromotGameInfos(view, [&](const PromotGameList*) { ++first, m->Init(false); }, 0);
    m->GetUnPromotGameInfos(view, [&](const PromotGameList*) { ++second; }, 0);
    ASSERT_TRUE(RunUntil([&] { return first > 0; }));
    // Covers the fresh flow that Init began from the callback.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "Init dropped the waiting request";
    // The old and the new flow see the same page, so a leftover step of the old one would show
    // here as p1 and p2 listed twice.
    EXPECT_EQ(Ids(m->unPromotGames), (std::vector<std::string>{"p1", "p2"})) << "filled once, by the fresh flow";
}

TEST_F(PromotFlowTest, EmptyFirstPageAnswersWaitingViewsWithTheEnd) {
    // The inactive list keeps the fixture's empty answer, so its first page is already the end.
    Answer("/game/promote/active/list", Ok({{"inner_games", {Game("a")}}}));
    auto* m = MakeManager([](PromotSystemManagers& m) { m.unPromotResourceTypes = {}; });
    auto* view = engine::GameObject::Create("list");
    std::vector<std::string> answers;
    Frames(1);  // the manager starts
    m->GetUnPromotGameInfos(view, [&](const PromotGameList* games) {
        answers.push_back(games ? "games:" + std::to_string(games->size()) : "end");
    }, 0);
    ASSERT_TRUE(Settle());
    // An empty page gives no page size, and the count reads -1.
    EXPECT_EQ(m->unPromotGamesPageElementCount, -1);
    // A waiting view gets the same pair as a late one: an empty list, then null.
    EXPECT_EQ(answers, (std::vector<std::string>{"games:0", "end"}));
    EXPECT_TRUE(m->cacheGetUnPromotGameInfosCallbacks.empty());
}

TEST_F(PromotFlowTest, InstanceComesFromItsTemplateOncePerRun) {
    auto previousRoot = engine::Resources::Root();
    // The template is loaded from the game's own data. The old root is put back before the first
    // assertion, so a failure can't leave the changed root behind.
    engine::Resources::SetRoot(std::filesystem::path(GAME_SOURCE_DIR) / "data" / "Resources");
    auto* m = PromotSystemManagers::Instance();
    engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject()->name, "PromotSystemManagers");
    EXPECT_EQ(PromotSystemManagers::Instance(), m);
    engine::Destroy(m->gameObject());
    // A frame is stepped so that the destruction has taken effect before Instance is asked again.
    Frames(1);
    EXPECT_EQ(PromotSystemManagers::Instance(), nullptr) << "no second manager from the template";
    auto* placed = MakeManager();
    EXPECT_EQ(PromotSystemManagers::Instance(), placed) << "one placed in a scene is found";
}

TEST_F(PromotFlowTest, InitAbandonsARequestUnderWayAndItsBusyFlag) {
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    Answer("/game/promote/enable", [&](const httplib::Request& req, httplib::Response& res) {
        // Only the first request is held, since calls++ yields 0 just once; the one sent by Init
        // goes straight through.
        if (calls++ == 0)
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Ok({{"enable_promote_other", true}})(req, res);
    });
    auto* m = MakeManager();
    Frames(1);
    // Waits until the server holds the first request, so that Init really cuts into one under way.
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    engine::Log::Capture log;
    m->Init(true);  // the stalled request is dropped; the new one is not told to wait
    // Lets the stalled handler end; the run started by Init must be untouched by its late reply.
    release = true;
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m->enablePromot());
    // This text in the log would mean a flag request reported as failed, as happens if the dropped
    // one still held the busy flag.
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find("RequestPromotFlagFail"), std::string::npos) << e.message;
    }
    EXPECT_FALSE(ServerConnector::inActioning());
}

TEST_F(PromotFlowTest, ReadinessStartsDownloadsForTheFirstGamesOnly) {
    std::string png = Png();
    Json games = Json::array();
    // Seven games with an icon and a house ad each, of which only the first five get loaders: 5
    // for each type and not 7.
    for (int i = 0; i < 7; ++i) {
        std::string id = "g" + std::to_string(i);
        games.push_back(Game(id, {Resource("i" + id, Type::Icon, png), Resource("h" + id, Type::InterstitialHouseAd, png)}));
    }
    Answer("/game/promote/active/list", Ok({{"inner_games", games}}));
    auto* m = MakeManager([](PromotSystemManagers& m) { m.promotInterstitialResourceTypes = {Type::InterstitialHouseAd}; });
    Frames(1);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(PromotResourceInfoLoaderArray::GetLoaders(m->items, Type::Icon).size(), 5u);
    EXPECT_EQ(PromotResourceInfoLoaderArray::GetLoaders(m->items, Type::InterstitialHouseAd).size(), 5u);
    EXPECT_FALSE(m->requireAutoFreshResourceTypes.empty());
    // The refresh after the downloads rebuilds the ready lists from what is now on disk.
    m->promotBannerResourceReadyGames.clear();
    // A little over ten seconds is enough for the refresh to come round. It also clears the list
    // of types that finished downloads had asked to refresh.
    Seconds(10.5);
    EXPECT_EQ(Ids(m->promotBannerResourceReadyGames), (std::vector<std::string>{"g0", "g1", "g2", "g3", "g4"}));
    EXPECT_EQ(m->promotInterstitialResourceReadyGames.size(), 5u);
    EXPECT_TRUE(m->requireAutoFreshResourceTypes.empty());
    EXPECT_TRUE(m->IsPromotInterstitialReady());
    m->ShowInterstitialAds();
    EXPECT_TRUE(m->InShowingInterstitalTypePromotItem());

    // A freely configured item's types are sorted and its group is shared.
    std::vector<PromotResourceType> types{Type::ShortVideo, Type::Icon};
    PromotResourceReadyInfoPtr group;
    // Both arguments are variables because the call changes them: the types are sorted in place
    // and group is filled in.
    EXPECT_FALSE(m->IsPromotResourceReady(group, types)) << "no game has a video";
    EXPECT_EQ(types, (std::vector<PromotResourceType>{Type::Icon, Type::ShortVideo}));
    std::vector<PromotResourceType> same{Type::Icon, Type::ShortVideo};
    PromotResourceReadyInfoPtr other;
    m->IsPromotResourceReady(other, same);
    // Sorting makes ShortVideo, Icon and Icon, ShortVideo the same set, so the second item gets
    // the same group object and not one of its own.
    EXPECT_EQ(group, other);
    EXPECT_TRUE(m->IsPromotResourceReady(3, {Type::Icon}));
}

TEST_F(PromotFlowTest, ChoiceAvoidsTheShownGameUnlessItIsTheOnlyOne) {
    auto* m = MakeManager([](PromotSystemManagers& m) {
        // The flag and the games are set by hand and no frame is stepped, so no reply can replace
        // them.
        m.promotFlag.enable_promote_other = true;
        m.promotBannerResourceTypes = {};
    });
    for (const char* id : {"g0", "g1", "g2", "g3"}) {
        auto g = std::make_shared<PromotResponseBodyGameInfoAndResource>();
        g->game_id = id;
        m->promotGames.push_back(g);
    }
    PromotGameRecord shown = m->promotGames[0];
    std::map<std::string, int> picks;
    // With g0 shown, 3000 draws over the other three games give about 1000 each. The standard
    // deviation is the square root of 3000 * 1/3 * 2/3, about 26, so the tolerance of 150 is
    // nearly six of them and an even choice hardly ever fails.
    for (int i = 0; i < 3000; ++i) ++picks[m->GetPromotBannerInfo(shown)->game_id];
    // count() looks without inserting; operator[] would add g0 to the map.
    EXPECT_EQ(picks.count("g0"), 0u);
    for (const char* id : {"g1", "g2", "g3"}) {
        EXPECT_NEAR(picks[id], 1000, 150) << id;
    }

    // Leaves g0, the very game that is shown.
    m->promotGames.resize(1);
    EXPECT_EQ(m->GetPromotBannerInfo(shown), shown) << "the only game is given even when shown";
    m->promotGames.clear();
    EXPECT_EQ(m->GetPromotBannerInfo(nullptr), nullptr);
}

TEST_F(PromotFlowTest, StatisticsAreBatchedAndSentOncePerInterval) {
    auto* m = MakeManager([](PromotSystemManagers& m) { m.promotFlag.enable_promote_other = true; });
    Answer("/game/promote/enable", Ok({{"enable_promote_other", true}}));
    Frames(1);
    ASSERT_TRUE(Settle());
    PromotResponseBodyGameInfo game;
    game.game_id = "g";
    game.name = "G";
    // The ids are passed by shared pointer, which is what allows the null case below.
    auto ids = [](const char* id) { return std::make_shared<std::vector<std::string>>(std::vector<std::string>{id}); };
    auto clicks = [&] { return Requests("/statistic/resource/click"); };

    m->AddClickEvent(game, ids("r1"));
    m->AddClickEvent(game, ids("r2"));
    m->AddClickEvent(game, nullptr);  // no ids: nothing queued
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(clicks().empty()) << "nothing leaves in the first minute";
    EXPECT_EQ(m->currentClickEventIds.size(), 2u);

    // Moves past the first minute; the queued clicks are then sent with the next one added.
    Seconds(61);
    // A slow server: the batch stays in flight while newer clicks arrive.
    std::atomic<bool> release{false};
    std::atomic<int> failFirst{1};
    Answer("/statistic/resource/click", [&](const httplib::Request& req, httplib::Response& res) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // failFirst-- > 0 holds only for the first reply, going from 1 to 0, so every later one
        // succeeds.
        if (failFirst-- > 0) return Code("9999")(req, res);
        Ok({})(req, res);
    });
    // Joins r1 and r2 and sets off the send, so the first batch holds three records.
    m->AddClickEvent(game, ids("r3"));
    ASSERT_TRUE(RunUntil([&] { return clicks().size() == 1; }));
    // With no interval left, only the batch still in flight can hold r4 back.
    m->minSendEventOffsetTime = 0;
    m->AddClickEvent(game, ids("r4"));  // in flight: waits
    Frames(5);
    EXPECT_EQ(clicks().size(), 1u);
    release = true;
    ASSERT_TRUE(Settle());
    // That send failed: its records wait again, behind r4.
    EXPECT_EQ(m->currentClickEventIds.size(), 4u);
    // Adding a record is what triggers the next send; r5 goes out together with the four that
    // wait.
    m->AddClickEvent(game, ids("r5"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m->currentClickEventIds.empty());
    EXPECT_TRUE(m->inSendingClickEventIds.empty());
    auto sent = clicks();
    ASSERT_EQ(sent.size(), 2u);
    auto first = Json::parse(sent[0].body);
    auto second = Json::parse(sent[1].body);
    // The first batch is r1 to r3. The second is r4, the three returned records and r5, five in
    // all.
    EXPECT_EQ(first["info"].size(), 3u);
    EXPECT_EQ(second["info"].size(), 5u);
    EXPECT_EQ(second["device_id"], engine::Device::deviceUniqueIdentifier());
    m->AddClickEvent(game, ids("r6"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(clicks().size(), 3u);
    EXPECT_EQ(Json::parse(clicks()[2].body)["info"].size(), 1u) << "nothing is sent twice after a success";
}

TEST_F(PromotFlowTest, BannerRequestsFollowLockAndOptions) {
    auto* m = MakeManager([](PromotSystemManagers& m) {
        m.promotFlag.enable_promote_other = true;
        m.promotBannerResourceTypes = {};
    });
    // Set by hand so that the static lock functions below act on this manager.
    PromotSystemManagers::_instance = m;
    // One blank game is enough for a banner, as the list of required resource types is empty.
    m->promotGames.push_back(std::make_shared<PromotResponseBodyGameInfoAndResource>());
    PromotBannerShowOptions bottom{PromotBannerPosition::Botton, PromotBannerType::SmartBanner};
    m->ShowBannerAd(&bottom);
    m->ShowBannerAd(&bottom);
    // Two calls load the banner only once; asking again with it already live ends in a new layout,
    // not in a second load.
    EXPECT_EQ(views->calls, (std::vector<std::string>{"LoadBanner Botton,SmartBanner", "DisplayBanner",
                                                      "Relayout Botton,SmartBanner"}));
    EXPECT_TRUE(PromotSystemManagers::IsInShowingBanner());
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    // Each object holds its own lock. Releasing a changes nothing while b still holds one, and
    // only the last release brings the banner back.
    PromotSystemManagers::LockBanner(a);
    PromotSystemManagers::LockBanner(b);
    EXPECT_FALSE(PromotSystemManagers::IsInShowingBanner());
    // Cleared after locking, so only calls caused by the releases are compared.
    views->calls.clear();
    PromotSystemManagers::UnLockBanner(a);
    EXPECT_TRUE(views->calls.empty());
    PromotSystemManagers::UnLockBanner(b);
    // The banner returns with the options last asked for and is not loaded again.
    EXPECT_EQ(views->calls, (std::vector<std::string>{"DisplayBanner", "Relayout Botton,SmartBanner"}));
}

}  // namespace
