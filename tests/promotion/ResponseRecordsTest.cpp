/*
 * Checks how the text of a server reply becomes a record, and how records are repaired, searched
 * and turned into display text, all without a server. JsonCustom::ToObject only reads: names
 * arrive as sent, and CheckAndFixNullError has to be called afterwards to restore ampersands and
 * drop null games. Tests that expect log lines create their Log::Capture before the call that
 * writes them. The last test covers the state queries of GetGameInfoRequest.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "promotion/protocol/GetGameInfoRequest.h"
#include "promotion/protocol/JsonCustom.h"
#include "promotion/protocol/PromotResponseBodyMessage.h"
#include "tests/support/BuildKind.h"

using namespace PromotSystem;

namespace {

// A failed read is reported without ending the test, because gtest's fatal ASSERT macros need a
// function that returns void. The caller then goes on with an empty record, whose lists have no
// element to index.
PromotResponseBodyOnPromotGames ReadList(const std::string& json) {
    bool ok = false;
    auto record = JsonCustom::ToObject<PromotResponseBodyOnPromotGames>(json, ok);
    EXPECT_TRUE(ok) << json;
    return record.value_or(PromotResponseBodyOnPromotGames{});
}

TEST(PromotionReplies, MembersReadByNameUnknownIgnoredMissingDefault) {
    // One reply mixes the cases: unknown members at the top level and inside a game, msg ahead of
    // code, a null name, and no ext_games at all.
    auto list = ReadList(R"({"msg":"ok","extra":{"x":[1,2]},"code":"0000","inner_games":[
        {"game_id":"g1","name":"Road &amp; Rally","price":"","url":"https://s/g1","interstitial":true,
         "install":"1000 - 5000","rating_value":4.25,"rating_count":"321","unknown":1,
         "resources":[{"resource_id":"r1","resource_type":4,"name":"v.mp4","size":"12","md5":"ab","url":"https://c/v"}]},
        {"game_id":"g2","name":null}]})");
    EXPECT_EQ(list.code, "0000");
    EXPECT_EQ(list.msg, "ok");
    ASSERT_EQ(list.inner_games.size(), 2u);
    EXPECT_TRUE(list.ext_games.empty());
    auto& g1 = *list.inner_games[0];
    EXPECT_EQ(g1.name, "Road &amp; Rally");  // repaired only by CheckAndFixNullError
    EXPECT_TRUE(g1.interstitial);
    EXPECT_DOUBLE_EQ(g1.rating_value, 4.25);
    ASSERT_EQ(g1.resources.size(), 1u);
    // The reply carries the type as the number 4, which has to arrive as the enumerator with that
    // value.
    EXPECT_EQ(g1.resources[0]->resource_type, PromotResourceType::ShortVideo);
    EXPECT_EQ(g1.resources[0]->md5, "ab");
    auto& g2 = *list.inner_games[1];
    // A null name reads like a missing one and leaves the default empty text; it does not make the
    // reply unreadable.
    EXPECT_EQ(g2.name, "");
    EXPECT_FALSE(g2.interstitial);
    EXPECT_TRUE(g2.resources.empty());
}

// A long list must not stall the frame that reads it: reading grows with the reply's length, so
// the bound is far above the real time and far below what a read slowing with every entry takes.
TEST(PromotionReplies, AReplyListingAHundredThousandGamesIsReadAtOnce) {
    constexpr int kGames = 100000;
    std::string reply = R"({"code":"0000","inner_games":[)";
    // Only the first entry goes without a leading comma. The ids run from g0 to g99999, so the
    // last id checked below also shows that the order was kept.
    for (int i = 0; i < kGames; ++i) reply += (i ? R"(,{"game_id":"g)" : R"({"game_id":"g)") + std::to_string(i) + "\"}";
    reply += "]}";
    // The clock starts once the text is built, so that only the reading is measured.
    const auto start = std::chrono::steady_clock::now();
    auto list = ReadList(reply);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(list.inner_games.size(), static_cast<size_t>(kGames));
    EXPECT_EQ(list.inner_games.back()->game_id, "g99999");
    // Sanitizers slow the code down several times over, so such a build gets ten seconds in place
    // of one.
    EXPECT_LT(seconds, testsupport::kSanitizerBuild ? 10.0 : 1.0);
}

TEST(PromotionReplies, RepairFixesEveryAmpersandOfEveryList) {
    auto list = ReadList(R"({"code":"0000",
        "inner_games":[{"game_id":"a","name":"A &amp; B &amp; C"}],
        "ext_games":[{"game_id":"b","name":"&amp;amp;"},{"game_id":"c","name":""}]})");
    // Reading alone leaves the entities in place; this call goes through both inner_games and
    // ext_games.
    list.CheckAndFixNullError();
    EXPECT_EQ(list.inner_games[0]->name, "A & B & C");
    EXPECT_EQ(list.ext_games[0]->name, "&amp;");  // one pass, as written
    EXPECT_EQ(list.ext_games[1]->name, "");

    PromotResponseBodyUnPromotGames page;
    // The null game must be removed, not merely skipped: the list shrinks from two entries to one
    // and the real game moves from index 1 to index 0.
    page.games = {nullptr, std::make_shared<PromotResponseBodyGameInfoAndResource>()};
    page.games[1]->name = "X &amp; Y";
    page.CheckAndFixNullError();
    ASSERT_EQ(page.games.size(), 1u);
    EXPECT_EQ(page.games[0]->name, "X & Y");
}

// The name becomes part of the gtest test name, so it has to be unique within the table and made
// of letters, digits or underscores.
struct BadReply {
    const char* name;
    std::string json;
    friend void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }
};

class PromotionUnreadableReply : public ::testing::TestWithParam<BadReply> {};

TEST_P(PromotionUnreadableReply, GivesNothingAndLogsWhy) {
    engine::Log::Capture log;
    // Starts as true so that the check below proves ToObject itself reports the failure.
    bool ok = true;
    auto record = JsonCustom::ToObject<PromotResponseBodyPromotFlag>(GetParam().json, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(record.has_value());
    // The message holds the full type name and the whole reply text. For the Empty case nothing
    // stands between "Error:" and " -> Exception:".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "JsonTo PromotSystem::PromotResponseBodyPromotFlag Error:" +
                                                          GetParam().json + " -> Exception:"));
}

// The first four cases are not a complete JSON object: Array is valid JSON of the wrong kind, and
// Truncated lacks its closing brace. The last two are proper objects with a member of the wrong
// type, which shows that "yes" is not converted to a bool nor 0 to text.
INSTANTIATE_TEST_SUITE_P(Promotion, PromotionUnreadableReply,
                         ::testing::Values(BadReply{"Empty", ""}, BadReply{"NotJson", "<html>busy</html>"},
                                           BadReply{"Array", "[{\"code\":\"0000\"}]"},
                                           BadReply{"Truncated", "{\"code\":\"0000\""},
                                           BadReply{"FlagAsText", R"({"code":"0000","enable_promote_other":"yes"})"},
                                           BadReply{"CodeAsNumber", R"({"code":0})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bad element makes the whole reply unreadable, however deep it lies: a number where a game
// belongs, an object where the list belongs, or a fractional resource_type two lists down.
TEST(PromotionReplies, ListOfNonObjectsIsUnreadable) {
    engine::Log::Capture log;
    bool ok = true;
    EXPECT_FALSE(JsonCustom::ToObject<PromotResponseBodyUnPromotGames>(R"({"code":"0000","games":[1]})", ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(JsonCustom::ToObject<PromotResponseBodyUnPromotGames>(R"({"code":"0000","games":{}})", ok));
    EXPECT_FALSE(
        JsonCustom::ToObject<PromotResponseBodyAdditionPromotGames>(R"({"results":[{"resources":[{"resource_type":1.5}]}]})", ok));
}

TEST(PromotionReplies, TextForms) {
    PromotResponseBodyMessage m;
    m.code = "2001";
    m.msg = "no game";
    EXPECT_EQ(m.ToString(), "ResponeState:{2001,no game}");

    PromotResponseBodyGameInfoAndResource g;
    g.game_id = "g1";
    g.name = "Road";
    g.url = "https://s/g1";
    // Naming the base class in the call bypasses virtual dispatch, so this is the base text
    // without the number of resources.
    EXPECT_EQ(g.PromotResponseBodyGameInfo::ToString(), "g1, Road, https://s/g1");
    auto r = std::make_shared<PromotResponseBodyResourceInfo>();
    r->resource_id = "r1";
    r->resource_type = PromotResourceType::InterstitialHouseAd;
    r->name = "p.png";
    r->size = "99";
    r->url = "https://c/p";
    // The same record is listed twice on purpose; the number at the end of the text counts
    // entries, not distinct resources.
    g.resources = {r, r};
    // Called through a base reference, ToString must still reach the derived version, which adds "
    // 2" for the two entries.
    const PromotResponseBodyGameInfo& base = g;
    EXPECT_EQ(base.ToString(), "g1, Road, https://s/g1 2");
    EXPECT_EQ(r->ToString(), "(r1,InterstitialHouseAd,https://c/p)");
    EXPECT_EQ(r->Info(), "(p.png,99,InterstitialHouseAd)");
    // 9 matches no named type, so the text falls back to the number itself.
    r->resource_type = static_cast<PromotResourceType>(9);
    EXPECT_EQ(r->Info(), "(p.png,99,9)");
}

// One row holds the four raw members of a game and the four results expected from them.
struct ShowCase {
    double rating;
    std::string count, install, price;
    std::string ratingText, countText, installText;
    bool free;
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.ratingText << c.installText; }
};

class PromotionShowStrings : public ::testing::TestWithParam<ShowCase> {};

// All four results come from the same record, so a row also shows that a missing price or rating
// does not disturb the other texts.
TEST_P(PromotionShowStrings, FormatForViews) {
    const auto& c = GetParam();
    PromotResponseBodyGameInfo g;
    g.rating_value = c.rating;
    g.rating_count = c.count;
    g.install = c.install;
    g.price = c.price;
    EXPECT_EQ(g.GetRatingValueShowString(), c.ratingText);
    EXPECT_EQ(g.GetRatingCountShowString(), c.countText);
    EXPECT_EQ(g.GetInstallCountShowString(), c.installText);
    EXPECT_EQ(g.IsFreeDownload(), c.free);
}

// 4.25 is exact in binary and so a true tie: it has to round up to 4.3, where printf with its
// usual rounding gives 4.2. The install text keeps what stands before the first dash, without
// blanks, so " 100 -500-900" becomes "(100)". An empty count gives empty text, while "0" still
// gives "(0)". An empty price means free.
INSTANTIATE_TEST_SUITE_P(Promotion, PromotionShowStrings,
                         ::testing::Values(ShowCase{0, "", "", "", "(0.0)", "", "", true},
                                           ShowCase{4.56, "1200", "5000000", "$0.99", "(4.6)", "(1200)", "(5000000)", false},
                                           ShowCase{4.25, "7", "1000 - 5000", "", "(4.3)", "(7)", "(1000)", true},
                                           ShowCase{5, "0", " 100 -500-900", "", "(5.0)", "(0)", "(100)", true}));

TEST(PromotionReplies, GetResourceFindsFirstOfTypeAndLogsAsAsked) {
    PromotResponseBodyGameInfoAndResource g;
    g.name = "Road";
    {
        // This capture lives in its own block, so the one used further down starts without the
        // line logged here.
        engine::Log::Capture log;
        // The second argument is false, yet the empty list is logged all the same; the argument
        // governs only the message for a type not found in a filled list.
        EXPECT_EQ(g.GetResource(PromotResourceType::Icon, false), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Road Empty Resource List, Require Icon -> Time:"));
    }
    // Two icons follow a video, so getting "b" shows that the search goes by type and stops at the
    // first match.
    for (auto [id, type] : {std::pair{"a", PromotResourceType::ShortVideo}, std::pair{"b", PromotResourceType::Icon},
                            std::pair{"c", PromotResourceType::Icon}}) {
        auto r = std::make_shared<PromotResponseBodyResourceInfo>();
        r->resource_id = id;
        r->resource_type = type;
        g.resources.push_back(r);
    }
    engine::Log::Capture log;
    ASSERT_NE(g.GetResource(PromotResourceType::Icon, true), nullptr);
    EXPECT_EQ(g.GetResource(PromotResourceType::Icon, true)->resource_id, "b");
    EXPECT_EQ(g.GetResource(PromotResourceType::RectangleHouseAd, false), nullptr);
    // Has to come before the next lookup, which does log. Up to here there were two hits and one
    // miss that was not to be logged.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(g.GetResource(PromotResourceType::RectangleHouseAd, true), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Road Not Find Target Resource type RectangleHouseAd"));
}

// The type is a plain int so that the table shows the same number that starts the expected file
// name.
struct CacheNameCase {
    const char* name;
    int type;
    std::string id, fileName, expected;
    friend void PrintTo(const CacheNameCase& c, std::ostream* os) { *os << c.name; }
};

class PromotionCacheFileName : public ::testing::TestWithParam<CacheNameCase> {};

// The name is put together from the type number, an underscore, the resource id and the tail of
// the server's name, so resources of different type or id do not share a file through a common
// name.
TEST_P(PromotionCacheFileName, IsTypeIdAndTheNameFromItsLastDot) {
    PromotResponseBodyResourceInfo r;
    r.resource_type = static_cast<PromotResourceType>(GetParam().type);
    r.resource_id = GetParam().id;
    r.name = GetParam().fileName;
    EXPECT_EQ(r.GetCacheFileName(), GetParam().expected);
}

// For type 1, id r9 and "banner.v2.png" the tail from the last dot is ".png", giving "1_r9.png".
// Without a dot the whole name is the tail, as in "4_r1clip". For "a./../../etc" the tail is
// "./etc", whose slash makes the result empty; a slash in a name without a dot is refused in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionCacheFileName,
    ::testing::Values(CacheNameCase{"Extension", 1, "r9", "banner.v2.png", "1_r9.png"},
                      CacheNameCase{"NoDot", 4, "r1", "clip", "4_r1clip"},
                      CacheNameCase{"EmptyName", 0, "r2", "", "0_r2"},
                      // Server text that could lead outside the cache folder names no file.
                      CacheNameCase{"PathInId", 0, "../../x", "a.png", ""},
                      CacheNameCase{"PathInName", 2, "r3", "a./../../etc", ""},
                      CacheNameCase{"Separators", 3, "a\\b", "x.j pg", ""},
                      CacheNameCase{"SeparatorInDotlessName", 2, "r4", "a/b", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionGameInfoRequest, DoneAndRequestingFollowState) {
    using S = PromotResourceInfoLoaderState;
    struct Row {
        S state;
        bool done, requesting;
    };
    // Success is the only state that counts as done. Failed is neither done nor requesting, and a
    // delayed request counts as requesting just like one under way.
    for (auto row : {Row{S::None, false, false}, Row{S::InRequesting, false, true}, Row{S::Success, true, false},
                     Row{S::Failed, false, false}, Row{S::DelayInRequesting, false, true}}) {
        GetGameInfoRequest request;
        request.state = row.state;
        EXPECT_EQ(request.isDone(), row.done) << static_cast<int>(row.state);
        EXPECT_EQ(request.InRequesting(), row.requesting) << static_cast<int>(row.state);
    }
}

}  // namespace
