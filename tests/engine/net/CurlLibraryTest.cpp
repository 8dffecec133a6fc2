#include "engine/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestHttpsServer.h"

namespace {

constexpr double kCurlLibraryWait = 20;  // safety net only

class CurlLibraryTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Start();
        engine::Http::SetCaFile(server.caFile().string());
    }
    void TearDown() override {
        engine::CurlLibrary::SetLibraryNameForTesting("");
        server.Stop();
        engine::Http::SetCaFile("");
        EngineTest::TearDown();
    }
    // A finished GET of /hello and whether its callback ran.
    std::pair<std::shared_ptr<engine::HttpRequest>, bool> Hello() {
        auto req = engine::Http::Get(server.url("/hello"));
        bool called = false;
        req->onComplete = [&](engine::HttpRequest&) { called = true; };
        EXPECT_TRUE(engine::Http::WaitForTesting(req, kCurlLibraryWait));
        return {req, called};
    }
    testsupport::TestHttpsServer server;
};

// A missing libcurl, or a library without a function the engine calls: one log line, every
// request then fails through its callback as an unreachable server does, and the real library
// serves again afterwards.
TEST_F(CurlLibraryTest, AMissingLibraryOrFunctionFailsRequestsNotTheGame) {
    struct Case {
        std::string file;
        std::string named;  // what the log line must name
    };
    const std::vector<Case> cases = {
        {"libcurl-missing.so.4", "libcurl-missing.so.4"},
        {"libc.so.6", "libc.so.6 has no curl_"},
    };
    ASSERT_TRUE(Hello().first->succeeded());  // whatever ran before, the client is live now
    for (const Case& c : cases) {
        engine::CurlLibrary::SetLibraryNameForTesting(c.file);
        engine::Log::Capture log;
        for (int i = 0; i < 2; ++i) {
            auto [req, called] = Hello();
            EXPECT_TRUE(called) << c.file;
            EXPECT_FALSE(req->succeeded()) << c.file;
            EXPECT_EQ(req->status(), 0) << c.file;
            EXPECT_NE(req->error().find("HTTP is not available"), std::string::npos) << req->error();
        }
        size_t lines = 0;
        for (const auto& e : log.Entries())
            if (e.message.find("libcurl is not available") != std::string::npos) {
                ++lines;
                EXPECT_NE(e.message.find(c.named), std::string::npos) << e.message;
            }
        EXPECT_EQ(lines, 1u) << c.file;
    }
    engine::GameLoop::ResetAll();  // the engine's reset puts libcurl back
    EXPECT_EQ(engine::CurlLibrary::LibraryName(), "libcurl.so.4");
    auto [req, called] = Hello();
    EXPECT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), "hello");
}

}  // namespace
