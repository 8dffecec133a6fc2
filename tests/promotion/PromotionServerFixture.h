/*
 * Gives promotion tests a running HTTPS server, a connector configured to talk to it, and a frame
 * loop that drives requests to their end. A test derives from PromotionServerTest, scripts an
 * answer with SetReply, starts a routine with Start, pumps it with Finish or RunUntil, and then
 * looks at its Outcome and at ReceivedRequests. Requests are served on another thread while the
 * test runs frames, so the scripted reply and the list of requests are shared under one mutex.
 * Requests are recorded before they are checked, so refused ones appear in the list too.
 */
#pragma once
// A local promotion server: checks path, app key, time stamp and signature the
// way the publisher's server does, then answers with the test's scripted reply.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "engine/time/Routine.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/protocol/ServerConnector.h"
#include "tests/support/TestHttpsServer.h"

namespace promotion_test {

inline constexpr char kAppKey[] = "0123456789abcdef0123456789abcdef";
inline constexpr char kSecret[] = "5ec7e75ec7e75ec7e75ec7e75ec7e75e";  // made up for these tests

inline const std::vector<std::string>& AllPaths() {
    // SetUp registers a POST handler for each of these, so a path left out here never reaches
    // Serve.
    static const std::vector<std::string> paths = {
        "/game/promote/enable",  "/game/promote/active/list", "/game/promote/inactive/list", "/game/resource/list",
        "/statistic/resource/show", "/statistic/resource/click", "/statistic/game/start"};
    return paths;
}

// The server's side of the signature, for ASCII bodies: blanks out, bytes sorted, SHA-1 hex.
inline std::string ServerSign(const std::string& stamp, const std::string& body) {
    // The order of the parts doesn't matter, since all bytes are sorted together. Only spaces are
    // dropped: the bodies "b a" and "ab" sign alike, but a tab or line break still counts.
    std::string text = stamp + body + kSecret + kAppKey;
    std::erase(text, ' ');
    std::sort(text.begin(), text.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // EVP_Digest sets n to the digest length, 20 bytes for SHA-1, which gives 40 hex digits.
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha1(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < n; ++i) {
        static const char* d = "0123456789abcdef";
        // High half first: the byte 0xA5 becomes "a5".
        hex += d[digest[i] >> 4];
        hex += d[digest[i] & 15];
    }
    return hex;
}

// `query` keeps its leading '?', and is empty when the request had none.
struct Received {
    std::string path, body, query;
};

// Callbacks of one request, as seen by the caller.
struct Outcome {
    std::vector<std::string> failures;
    int successes = 0;

    // The callbacks made here and in Succeed point back to this object, so it must stay in place
    // until the request has ended.
    PromotSystem::ServerConnector::Failure Fail() {
        return [this](const std::string& text) { failures.push_back(text); };
    }
    template <class T>
    PromotSystem::ServerConnector::Success<T> Succeed(T* keep = nullptr) {
        // `keep` may be null when only the count matters; otherwise it holds the record of the
        // latest success and must outlive the request.
        return [this, keep](const T& record) {
            ++successes;
            if (keep) *keep = record;
        };
    }
};

class PromotionServerTest : public ::testing::Test {
protected:
    using Reply = std::function<void(const httplib::Request&, httplib::Response&)>;

    void SetUp() override {
        for (const auto& path : AllPaths())
            server.http().Post(path, [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        server.Start();
        engine::Http::SetCaFile(server.caFile().string());
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs against
        // an unconfigured connector.
        ASSERT_TRUE(PromotSystem::ServerConnector::Configure(server.base(), kAppKey, kSecret));
        PromotSystem::ServerConnector::SetInActioning(false);
        PromotSystem::ServerConnector::SetDeviceIdSource([] { return std::string("device-1"); });
        engine::HttpOptions options;
        options.timeoutSeconds = 20;
        // 1 << 20 is 1,048,576 bytes, so a test of the size limit needs a reply larger than that.
        options.maxResponseBytes = 1 << 20;
        PromotSystem::ServerConnector::SetHttpOptions(options);
        SetReply(Json(R"({"code":"0000","msg":"ok"})"));
    }
    void TearDown() override {
        engine::Routines::Reset();
        server.Stop();
        engine::Http::SetCaFile("");
        PromotSystem::PromotDebug::SetDebug(false);
    }

    static Reply Json(std::string body, int status = 200) {
        // The body and status are captured by value because the reply runs later, after this call
        // has returned.
        return [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        };
    }
    void SetReply(Reply reply) {
        // Can be called between requests of one test; a request that has already copied its reply
        // still answers with the old one.
        std::lock_guard lock(mutex);
        reply_ = std::move(reply);
    }
    std::vector<Received> ReceivedRequests() {
        std::lock_guard lock(mutex);
        return received_;
    }

    // Starts the task as the manager would (it runs up to its first wait at once).
    static engine::RoutineHandle Start(engine::Routine task) { return engine::Routines::Start(nullptr, std::move(task)); }

    // Runs frames until the condition holds; false if it never does.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        // The steady clock keeps the deadline right even if the system time changes. The condition
        // is tested before the first frame, so one that already holds returns true without running
        // any.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::MainThread::RunPollers();
            engine::Routines::Tick(engine::ResumePhase::Update);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Returns false if the routine is still running when RunUntil's default 20 seconds are over,
    // so callers should check the result.
    static bool Finish(const engine::RoutineHandle& task) {
        return RunUntil([&] { return !task.IsRunning(); });
    }

    testsupport::TestHttpsServer server;
    std::mutex mutex;

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            // The lock covers only the recording and the copy of the reply. The reply runs after
            // it is released, so a slow one doesn't block the test thread, and one that calls
            // SetReply doesn't deadlock.
            std::lock_guard lock(mutex);
            // Without a '?' find gives npos, which min cuts to the length, so substr yields an
            // empty string. "/a?x=1" yields "?x=1".
            auto query = req.target.substr(std::min(req.target.find('?'), req.target.size()));
            received_.push_back({req.path, req.body, query});
            reply = reply_;
        }
        std::string stamp = req.get_param_value("timestamp");
        // Starts far outside the accepted range, so a missing or unreadable stamp, which makes
        // stoll throw, ends in the 401 below.
        long long age = 1 << 30;
        try {
            age = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count() - std::stoll(stamp);
        } catch (...) {
        }
        // The stamp is in seconds and may be off by 300 either way: 300 passes, 301 does not. A
        // refused request never reaches the scripted reply.
        if (req.get_param_value("appkey") != kAppKey || age < -300 || age > 300 ||
            req.get_param_value("sign") != ServerSign(stamp, req.body)) {
            res.status = 401;
            res.set_content(R"({"code":"4001","msg":"bad signature"})", "application/json");
            return;
        }
        reply(req, res);
    }

    // Both members below are guarded by `mutex`.
    Reply reply_;
    std::vector<Received> received_;
};

}  // namespace promotion_test
