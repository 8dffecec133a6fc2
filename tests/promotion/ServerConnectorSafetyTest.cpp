/*
 * Checks what must not leave the program or be taken as a good reply: signed requests sent on to
 * another address, replies with bytes after or inside the JSON, and the app secret in logs or
 * child processes. RunFlag sends one flag request against whatever reply the test has set and
 * hands back the counted callbacks. The secret test needs no server and works on the process
 * environment instead, which it shares with the rest of the test program.
 */
#include <atomic>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "promotion/protocol/PromotServerSettings.h"
#include "tests/promotion/PromotionServerFixture.h"

using namespace PromotSystem;
using namespace promotion_test;

namespace {

class PromotionSafetyTest : public PromotionServerTest {
protected:
    // The Outcome is returned only after Finish, when the request has ended and no longer reports
    // into the local object.
    Outcome RunFlag() {
        Outcome outcome;
        auto task = Start(ServerConnector::RequestGamePromotFlag("com.example.game", PromotPlatformType::Android,
                                                                 outcome.Succeed<PromotResponseBodyPromotFlag>(),
                                                                 outcome.Fail()));
        EXPECT_TRUE(Finish(task));
        return outcome;
    }
};

TEST_F(PromotionSafetyTest, SignedRequestFollowsNoRedirectToAnotherSchemeOrHost) {
    // A plain-HTTP peer on the loopback that would see the signed query and body.
    httplib::Server plain;
    std::atomic<int> plainHits{0};
    // The pattern takes every path, so a followed redirect would be counted whatever address it
    // asked for.
    plain.Post(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content(R"({"code":"0000","msg":"ok"})", "application/json");
    });
    // Binding comes first, so the port is known before the thread starts and can be written into
    // the redirect.
    int plainPort = plain.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop is called, hence the separate thread. The loop after it waits
    // until the server runs, so that zero hits cannot come from a server that was not up yet.
    std::thread plainThread([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The first target changes the scheme. The second leads to the same test server but names it
    // localhost, which already counts as another host.
    for (std::string target : {"http://127.0.0.1:" + std::to_string(plainPort) + "/game/promote/enable",
                               "https://localhost:" + std::to_string(server.port()) + "/game/promote/enable"}) {
        SetReply([target](const httplib::Request& req, httplib::Response& res) {
            // Status 307 asks the client to repeat the same method and body, so a followed
            // redirect would pass on the complete signed request.
            res.status = 307;
            res.set_header("Location", target + "?" + req.target.substr(req.target.find('?') + 1));
        });
        auto outcome = RunFlag();
        EXPECT_EQ(outcome.successes, 0) << target;
        ASSERT_EQ(outcome.failures.size(), 1u) << target;
        EXPECT_NE(outcome.failures[0].find("Redirect to another address refused"), std::string::npos)
            << outcome.failures[0];
    }
    EXPECT_EQ(plainHits, 0);
    // Stop makes the listening call return; joining without it would wait forever.
    plain.stop();
    plainThread.join();

    // The same server is fine: the request is repeated there, signature and all.
    std::atomic<int> hops{0};
    SetReply([&](const httplib::Request& req, httplib::Response& res) {
        // Only the first request is redirected; the repeated one gets the reply, so there is no
        // loop.
        if (hops++ == 0) {
            res.status = 307;
            res.set_header("Location", server.url(req.target));
            return;
        }
        res.set_content(R"({"code":"0000","msg":"ok","enable_promote_other":true})", "application/json");
    });
    auto outcome = RunFlag();
    EXPECT_EQ(outcome.successes, 1);
    // One request for each of the two refused targets, then the redirected one and its repetition.
    EXPECT_EQ(ReceivedRequests().size(), 4u);
}

// The NUL byte is added as a character, since a C string would end at it. In the first body a
// reader that stops there would see a complete success reply, and in the third the byte splits the
// code itself.
TEST_F(PromotionSafetyTest, ReplyWithNulByteOrTrailingGarbageIsRefused) {
    for (std::string body : {std::string(R"({"code":"0000","msg":"ok"})") + '\0' + "{\"code\":\"9\"}",
                             std::string(R"({"code":"0000","msg":"ok"} trailing)"),
                             std::string("{\"code\":\"00") + '\0' + "00\"}"}) {
        SetReply(Json(body));
        auto outcome = RunFlag();
        EXPECT_EQ(outcome.successes, 0) << body.size();
        EXPECT_EQ(outcome.failures.size(), 1u) << body.size();
    }
}

TEST_F(PromotionSafetyTest, StatisticsCarryTheDeviceIdByDefault) {
    // Without a source of its own the connector falls back to the identifier of the device.
    ServerConnector::SetDeviceIdSource(nullptr);
    Outcome outcome;
    auto task = Start(ServerConnector::SendGameStartEvent("b", PromotPlatformType::Android,
                                                          outcome.Succeed<PromotResponseBodyMessage>(), outcome.Fail(),
                                                          false));
    ASSERT_TRUE(Finish(task));
    auto got = ReceivedRequests();
    ASSERT_EQ(got.size(), 1u);
    std::string id = engine::Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(got[0].body.find("\"device_id\":\"" + id + "\""), std::string::npos) << got[0].body;
}

TEST(PromotionSecret, IsCheckedForItsFormAndHiddenFromChildPrograms) {
    auto folder = testsupport::MakeTempFolder("promotion-secret");
    // The last value has 31 digits and a blank, so its length of 32 is right and only the check of
    // each character can refuse it.
    for (auto [secret, accepted] : {std::pair{"00112233445566778899aabbccddeeff", true},
                                    std::pair{"00112233445566778899AABBCCDDEEFF", false},
                                    std::pair{"short", false}, std::pair{"00112233445566778899aabbccddeef ", false}}) {
        ::setenv(PromotServerSettings::kSecretVariable, secret, 1);
        engine::Log::Capture log;
        // The test writes no settings file, so an accepted secret can come only from the variable.
        auto s = PromotServerSettings::Load(folder / "none.json", folder);
        EXPECT_EQ(s.appSecret, accepted ? secret : "") << secret;
        // Holds for refused values too: a message may say that the secret is malformed but must
        // not quote it.
        for (const auto& e : log.Entries()) {
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
        }
        for (const auto& entry : engine::Application::ChildEnvironment())
            EXPECT_FALSE(entry.starts_with(std::string(PromotServerSettings::kSecretVariable) + "=")) << entry;
    }
    bool othersKept = false;
    // Shows that the secret was filtered out of an otherwise inherited environment, not that the
    // environment was emptied.
    for (const auto& entry : engine::Application::ChildEnvironment()) othersKept |= entry.starts_with("PATH=");
    EXPECT_TRUE(othersKept);
    EXPECT_EQ(std::getenv(PromotServerSettings::kSecretVariable), nullptr) << "taken out of the environment";
    engine::Application::ForgetEnvironmentSecrets();
    std::filesystem::remove_all(folder);
}

}  // namespace
