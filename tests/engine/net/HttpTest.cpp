/*
 * Runs the HTTP client against a local HTTPS server and checks replies, failures, cancelling,
 * coroutine waiting and downloads to disk. The base fixture registers the routes, starts the
 * server and makes the client trust its certificate; a test then creates a request, attaches a
 * callback if it needs one, and polls through Finished until the request is done. Two outcomes are
 * kept apart throughout: a server reply with an error status keeps its status and text, while a
 * request that fails without a usable reply has status 0 and only an error message. The download
 * fixture adds a temporary folder, so leftover files can be detected.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "engine/time/Routine.h"
#include "tests/support/TestHttpsServer.h"

using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;

namespace {

constexpr double kWait = 20;  // safety net only; requests finish far sooner

// Reads in binary mode so that the bytes are compared unchanged. A file that cannot be opened
// gives an empty string, which then fails the comparison with the expected content.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.http();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on the server's threads while the test reads these fields on its
                // own, so both sides take the mutex.
                std::lock_guard lock(mutex);
                contentType = req.get_header_value("Content-Type");
                custom = req.get_header_value("X-Custom");
            }
            res.set_content(req.body, "application/octet-stream");
        });
        s.Get("/expired", [](const httplib::Request&, httplib::Response& res) {
            res.status = 403;
            res.set_content("<Error><Code>AccessDenied</Code><Expires>soon</Expires></Error>", "application/xml");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(256 * 1024, 'x'), "application/octet-stream");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the cap must hold while the body streams in.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes sent so far: 16 chunks of 16 KiB reach 256 KiB, and
                // the next call ends the body.
                if (offset >= 256 * 1024) {
                    sink.done();
                    return true;
                }
                std::string chunk(16 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Holds its reply back, which gives the timeout and cancel tests a request that is still
        // waiting.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.Stall();
            res.set_content("late", "text/plain");
        });
        s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        server.Start();
        Http::SetCaFile(server.caFile().string());
    }
    void TearDown() override {
        server.Stop();
        Http::SetCaFile("");
        // Drops routines a test may have left waiting, so they do not run in a later test.
        engine::Routines::Reset();
    }

    // Polls until the request is done or kWait runs out, then returns it whether it succeeded or
    // not, so failure tests can use it too. It uses EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    static std::shared_ptr<HttpRequest> Finished(std::shared_ptr<HttpRequest> req) {
        EXPECT_TRUE(Http::WaitForTesting(req, kWait));
        return req;
    }

    testsupport::TestHttpsServer server;
    std::mutex mutex;
    std::string contentType, custom;
};

// The callback is attached after Get, which works because completion is delivered while the main
// thread polls, not from inside Get. The request passed to it must be the same object the caller
// holds.
TEST_F(HttpTest, GetDeliversBodyOnceOnTheMainThread) {
    auto req = Http::Get(server.url("/hello"));
    int calls = 0;
    bool onMain = false;
    req->onComplete = [&](HttpRequest& r) {
        ++calls;
        onMain = engine::MainThread::IsMainThread();
        EXPECT_EQ(&r, req.get());
    };
    Finished(req);
    // More polling must not call back again.
    Finished(Http::Get(server.url("/hello")));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(req->succeeded());
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "hello world");
}

TEST_F(HttpTest, PostSendsBodyBytesAndHeaders) {
    // The length is given because the body contains a zero byte, where construction from a plain C
    // string would stop. Seven characters of JSON, the zero and 0xff make 9 bytes, so the last one
    // is at index 8.
    std::string body("{\"a\":1}\0\xff", 9);
    auto req = Finished(Http::Post(server.url("/echo"), body,
                                   {{"Content-Type", "application/json"}, {"X-Custom", "v 1"}}));
    ASSERT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), body);
    ASSERT_EQ(req->bytes().size(), 9u);
    EXPECT_EQ(req->bytes()[8], 0xff);
    std::lock_guard lock(mutex);
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(custom, "v 1");
}

TEST_F(HttpTest, RedirectWithinHttpsIsFollowed) {
    auto req = Finished(Http::Get(server.url("/to-hello")));
    EXPECT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), "hello world");
}

// A 403 is still a reply: the request counts as failed, but its status and body stay readable, so
// callers can look into the error page.
TEST_F(HttpTest, HttpErrorKeepsStatusAndReplyText) {
    auto req = Finished(Http::Get(server.url("/expired")));
    EXPECT_EQ(req->status(), 403);
    EXPECT_EQ(req->error(), "HTTP 403");
    EXPECT_NE(req->text().find("<Expires>"), std::string::npos);
}

// One request that must fail without a usable reply, with the limits it runs under. The defaults
// are generous, a cap of 64 MiB (64 << 20 bytes) and 30 seconds, so a row sets only the limit it
// is about.
struct FailureCase {
    const char* name;
    std::string url;        // "/path" means on the test server
    std::string errorPart;  // expected inside error()
    std::size_t cap = 64u << 20;
    double timeout = 30;
    bool httpsOnly = false;
    // Lets gtest print the row's name as the parameter value instead of dumping the bytes of the
    // struct.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsWithoutReply) {
    const auto& c = GetParam();
    HttpOptions options;
    options.maxResponseBytes = c.cap;
    options.timeoutSeconds = c.timeout;
    options.httpsOnly = c.httpsOnly;
    // Server paths are completed here rather than in the table, because the table is built without
    // access to the fixture's server.
    std::string url = c.url.starts_with("/") ? server.url(c.url) : c.url;
    auto req = Http::Get(url, {}, options);
    bool called = false;
    req->onComplete = [&](HttpRequest&) { called = true; };
    Finished(req);
    EXPECT_TRUE(called);
    EXPECT_FALSE(req->succeeded());
    // The status is 0 even where the server did answer, as with the size cap and the refused
    // redirects: part of a reply counts as none, and its text is dropped too.
    EXPECT_EQ(req->status(), 0);
    EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");
}

// The size cap is tried with a length known up front and with a streamed body, since the second
// can be caught only while data arrives. The redirect rows start from an allowed https address, so
// they check that the scheme limits also hold for the redirect target. The last row needs no
// listener on port 9, as the scheme alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpFailureTest,
    ::testing::Values(FailureCase{"FtpScheme", "ftp://127.0.0.1/x", "Unsupported URL scheme \"ftp\""},
                      FailureCase{"FileScheme", "file:///etc/hostname", "Unsupported URL scheme \"file\""},
                      FailureCase{"NoScheme", "127.0.0.1/hello", "Unsupported URL"},
                      FailureCase{"RedirectToFtp", "/to-ftp", "Protocol \"ftp\" not supported"},
                      FailureCase{"RedirectToFile", "/to-file", "Protocol \"file\" not supported"},
                      FailureCase{"SizeCapWithLength", "/big", "Response too large (more than 1000 bytes)", 1000},
                      FailureCase{"SizeCapChunked", "/big-chunked", "Response too large (more than 1000 bytes)", 1000},
                      FailureCase{"Timeout", "/stall", "timed out", 64u << 20, 1.0},
                      FailureCase{"PlainHttpWhenHttpsOnly", "http://127.0.0.1:9/x",
                                  "Unsupported URL scheme \"http\" (only https is allowed)", 64u << 20, 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, UntrustedCertificateIsRefused) {
    auto other = testsupport::MakeTempFolder("untrusted-ca");
    testsupport::WriteSelfSignedCertificate(other / "cert.pem", other / "key.pem");
    // Replaces the trusted certificate with an unrelated one, so the server's own no longer
    // verifies. The folder may be removed only after the request has finished, because the client
    // needs the file while connecting.
    Http::SetCaFile((other / "cert.pem").string());
    auto req = Finished(Http::Get(server.url("/hello")));
    std::filesystem::remove_all(other);
    EXPECT_EQ(req->status(), 0);
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");
}

// A line break inside the value would end the header and make "X-Evil: 1" a header of its own, so
// the request must be refused instead of sent.
TEST_F(HttpTest, HeaderWithLineBreakIsRefused) {
    auto req = Finished(Http::Post(server.url("/echo"), "x", {{"X-Custom", "a\r\nX-Evil: 1"}}));
    EXPECT_EQ(req->status(), 0);
    EXPECT_NE(req->error().find("Invalid HTTP header"), std::string::npos);
}

TEST_F(HttpTest, CancelEndsAtOnceAndNeverCallsBack) {
    auto stalled = Http::Get(server.url("/stall"));
    bool called = false;
    stalled->onComplete = [&](HttpRequest&) { called = true; };
    // Polls once so the request can get under way before it is cancelled.
    engine::MainThread::RunPollers();
    stalled->Cancel();
    // Checked with no polling in between: Cancel itself marks the request done and sets its error.
    EXPECT_TRUE(stalled->isDone());
    EXPECT_EQ(stalled->error(), "Cancelled");
    EXPECT_EQ(stalled->status(), 0);
    // Later requests run normally and the cancelled one stays silent.
    auto next = Finished(Http::Get(server.url("/hello")));
    EXPECT_TRUE(next->succeeded());
    EXPECT_FALSE(called);
    stalled->Cancel();  // twice is harmless
    EXPECT_EQ(stalled->error(), "Cancelled");
}

// Cancelling one request and starting another from inside a callback changes the set of running
// requests while completions are being delivered. Delivery must cope with that, and the request
// started there must still finish normally.
TEST_F(HttpTest, CallbackMayStartAndCancelOtherRequests) {
    auto stalled = Http::Get(server.url("/stall"));
    std::shared_ptr<HttpRequest> chained;
    auto first = Http::Get(server.url("/hello"));
    first->onComplete = [&](HttpRequest&) {
        stalled->Cancel();
        chained = Http::Get(server.url("/hello"));
    };
    Finished(first);
    // The callback fills chained, so it must be checked before Finished uses it.
    ASSERT_TRUE(chained);
    EXPECT_TRUE(Finished(chained)->succeeded());
    EXPECT_EQ(stalled->error(), "Cancelled");
}

TEST_F(HttpTest, RoutineAwaitsRequest) {
    std::string seen;
    auto req = Http::Get(server.url("/hello"));
    // The lambda captures nothing on purpose of lifetime: a coroutine copies its parameters into
    // its own frame, but captures would stay in the lambda object. The request is held by shared
    // pointer, and the string outlives the routine.
    auto routine = [](std::shared_ptr<HttpRequest> r, std::string* out) -> engine::Routine {
        co_await r;
        *out = r->text();
    };
    engine::Routines::Start(nullptr, routine(req, &seen));
    EXPECT_EQ(seen, "");
    Finished(req);
    // Gives the routine its turn to resume after the request is done; until the request finished,
    // it stayed at co_await and the string was empty.
    engine::Routines::Tick(engine::ResumePhase::Update);
    EXPECT_EQ(seen, "hello world");
}

class HttpDownloadTest : public HttpTest {
protected:
    void SetUp() override {
        // The server comes up before the folder is made, and TearDown goes the other way round.
        HttpTest::SetUp();
        folder = testsupport::MakeTempFolder("download");
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        HttpTest::TearDown();
    }
    // Everything in the folder but the given file: leftovers of temporary files.
    std::vector<std::string> Others(const std::string& keep) const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename() != keep) names.push_back(e.path().filename().string());
        return names;
    }
    std::filesystem::path folder;
};

TEST_F(HttpDownloadTest, SuccessReplacesTargetFile) {
    auto target = folder / "hello.txt";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the download starts.
    std::ofstream(target) << "old";
    auto req = Finished(Http::Download(server.url("/hello"), target));
    ASSERT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(ReadFile(target), "hello world");
    // The body went to the file, so a successful download leaves text() empty.
    EXPECT_EQ(req->text(), "");
    EXPECT_TRUE(Others("hello.txt").empty());
}

// One download that must fail, either through an error status or through the size cap in the
// middle of the body.
struct DownloadFailure {
    const char* name;
    std::string path;
    std::string errorPart;
    std::size_t cap = 64u << 20;
    friend void PrintTo(const DownloadFailure& c, std::ostream* os) { *os << c.name; }
};

class HttpDownloadFailureTest : public HttpDownloadTest, public ::testing::WithParamInterface<DownloadFailure> {};

TEST_P(HttpDownloadFailureTest, KeepsOldFileAndLeavesNoTemporary) {
    const auto& c = GetParam();
    auto target = folder / "file.bin";
    std::ofstream(target) << "old";
    HttpOptions options;
    options.maxResponseBytes = c.cap;
    auto req = Finished(Http::Download(server.url(c.path), target, options));
    EXPECT_FALSE(req->succeeded());
    EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << req->error();
    // The target may be replaced only after complete success, so a failed download must leave the
    // previous content and no partial file beside it.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(Others("file.bin").empty());
}

INSTANTIATE_TEST_SUITE_P(Http, HttpDownloadFailureTest,
                         ::testing::Values(DownloadFailure{"HttpError", "/expired", "HTTP 403"},
                                           DownloadFailure{"SizeCap", "/big-chunked", "Response too large", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body of an error reply goes to text() instead of the target, so an error page never ends up
// saved as "x.png".
TEST_F(HttpDownloadTest, ErrorPageTextIsReadable) {
    auto req = Finished(Http::Download(server.url("/expired"), folder / "x.png"));
    EXPECT_EQ(req->status(), 403);
    EXPECT_NE(req->text().find("<Expires>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.png"));
}

TEST_F(HttpDownloadTest, CancelRemovesTemporaryFile) {
    auto req = Http::Download(server.url("/stall"), folder / "late.txt");
    engine::MainThread::RunPollers();
    req->Cancel();
    // Holds right after Cancel with no further polling, so the temporary file must be removed by
    // Cancel itself.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Missing parent folders are not created; the request fails with status 0 and an error naming the
// download file as the problem.
TEST_F(HttpDownloadTest, MissingFolderFailsClearly) {
    auto req = Finished(Http::Download(server.url("/hello"), folder / "no" / "such" / "x.txt"));
    EXPECT_EQ(req->status(), 0);
    EXPECT_NE(req->error().find("Cannot create download file"), std::string::npos) << req->error();
}

}  // namespace
