/*
 * Checks how requests to the promotion server are signed, from the bare digest up to the finished
 * url. The digest drops blanks and sorts the characters before hashing, and the later tests build
 * on that: the sign is such a digest over a stamp, a body and configured values, and the url
 * carries stamp and sign as query parameters. The configured values are static state of the
 * connector, so the tests that sign call Configure first.
 */
#include <gtest/gtest.h>

#include "promotion/protocol/ServerConnector.h"

using PromotSystem::ServerConnector;

namespace {

struct DigestCase {
    const char* name;
    std::string input;
    std::string sha1;  // of the blank-free, code-unit-sorted UTF-8 text
    // GoogleTest finds this overload by argument-dependent lookup and prints the short name in
    // place of the raw UTF-8 bytes of the input.
    friend void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.name; }
};

class SignatureDigestTest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(SignatureDigestTest, MatchesKnownDigest) {
    EXPECT_EQ(ServerConnector::GetSHA1(GetParam().input), GetParam().sha1);
}

// The lambda at the end turns each case name into a part of the test name, so a new case needs a
// unique name made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Promotion, SignatureDigestTest,
    ::testing::Values(
        DigestCase{"Empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // Blanks are dropped, so "b a" signs as "ab".
        DigestCase{"BlankDropped", "b a", "da23614e02469a0d7c7bd1bdab5c9c474b1904dc"},
        DigestCase{"SortedPlain", "ab", "da23614e02469a0d7c7bd1bdab5c9c474b1904dc"},
        // Tabs and line breaks stay.
        DigestCase{"TabKept", "a\tb", "ce16bb056c0d6a9a91f3bdea3537ebc6958f8c06"},
        DigestCase{"LineBreakKept", "a\nb c", "9fc6f43eb1f4b7f3b56ba3e305d3276940616735"},
        DigestCase{"Latin", "z\xc3\xa9 a", "af19aec41219b429e62a40aae9f60619eff13e26"},
        DigestCase{"Cjk", "x\xe4\xb8\xad a", "abc215c16e37eeb8277ce75d2b8b56e249f0f5c9"},
        DigestCase{"OneEmoji", "\xf0\x9f\x98\x80", "9c533688a979a858cbd6a43c9f91aba624651f18"},
        // Sorting by 16-bit units puts an emoji's surrogates before U+FF01.
        DigestCase{"SurrogatesSortBeforeHighBmp", "\xef\xbc\x81\xf0\x9f\x98\x80",
                   "4e19bcc67a0360ae68db8c6ee85d0fac1a4b1f09"},
        // Two emoji: the sort splits their pairs; lone halves become U+FFFD.
        DigestCase{"SplitSurrogates", "\xf0\x9f\x98\x80\xf0\x9f\x98\x81", "dd5098b85f2b1fe5179188703409f3bcef8ef82e"},
        DigestCase{"FlagBody", "{\"bundle\":\"com.example.game\",\"platform\":\"0\"}",
                   "e94efc3e9e9b0b01fb42ef7a259dc7c33aa40dff"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionSignature, CharacterOrderDoesNotMatter) {
    // Both texts hold the same ten characters, four of them quotes, so they are equal once sorted.
    EXPECT_EQ(ServerConnector::GetSHA1("{\"a\":\"xy\"}"), ServerConnector::GetSHA1("}{\"y\":\"xa\""));
    // One more y changes the digest: order is ignored, but the number of each character counts.
    EXPECT_NE(ServerConnector::GetSHA1("{\"a\":\"xy\"}"), ServerConnector::GetSHA1("{\"a\":\"xyy\"}"));
}

TEST(PromotionSignature, SignMixesStampBodySecretAndKey) {
    ASSERT_TRUE(ServerConnector::Configure("https://127.0.0.1:1", "0123456789abcdef0123456789abcdef",
                                           "5ec7e75ec7e75ec7e75ec7e75ec7e75e"));
    std::string body = "{\"bundle\":\"com.example.game\",\"platform\":\"0\"}";
    EXPECT_EQ(ServerConnector::GetSign("1700000000", body), "cdf0e93b126e57b5a4a46b0538c097bfbeca6ba2");
    // Swapping the arguments gives the same sign, because stamp and body end up in one sorted
    // text.
    EXPECT_EQ(ServerConnector::GetSign(body, "1700000000"), "cdf0e93b126e57b5a4a46b0538c097bfbeca6ba2");
}

TEST(PromotionSignature, SignedUrlCarriesStampSignAndKey) {
    ASSERT_TRUE(ServerConnector::Configure("https://127.0.0.1:1", "0123456789abcdef0123456789abcdef",
                                           "5ec7e75ec7e75ec7e75ec7e75ec7e75e"));
    std::string url = "https://127.0.0.1:1/game/promote/enable";
    PromotSystem::PromotRequestBodyGameKey record("com.example.game", PromotSystem::PromotPlatformType::Android);
    // The call rewrites url in place and returns the body that was signed, so the plain address is
    // not left in url afterwards.
    std::string body = ServerConnector::SignConnectUrl(url, record);
    EXPECT_EQ(body, "{\"bundle\":\"com.example.game\",\"platform\":\"0\"}");

    const std::string head = "https://127.0.0.1:1/game/promote/enable?timestamp=";
    ASSERT_EQ(url.substr(0, head.size()), head);
    auto signAt = url.find("&sign=");
    auto keyAt = url.find("&appkey=");
    ASSERT_NE(signAt, std::string::npos);
    ASSERT_NE(keyAt, std::string::npos);
    std::string stamp = url.substr(head.size(), signAt - head.size());
    // The 6 is the length of "&sign=", so the slice runs from just behind it up to "&appkey=".
    std::string sign = url.substr(signAt + 6, keyAt - signAt - 6);
    // Recomputing the sign from the stamp found in the url spares the test a fixed clock.
    EXPECT_EQ(sign, ServerConnector::GetSign(stamp, body));
    EXPECT_EQ(url.substr(keyAt), "&appkey=0123456789abcdef0123456789abcdef");
}

TEST(PromotionSignature, TimeStampIsTruncatedWholeSeconds) {
    using namespace std::chrono;
    system_clock::time_point second(seconds(1700000000));
    EXPECT_EQ(ServerConnector::GetTimeStamp(second), "1700000000");
    // Rounding to the nearest second would give 1700000001 here; the 900 ms must be cut off.
    EXPECT_EQ(ServerConnector::GetTimeStamp(second + milliseconds(900)), "1700000000");
    EXPECT_EQ(ServerConnector::GetTimeStamp(second + milliseconds(1000)), "1700000001");
}

}  // namespace
