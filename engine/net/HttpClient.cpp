/*
 * Runs HTTP transfers on one curl multi handle without blocking the main thread. Start checks a
 * request, builds its easy handle and puts it in active; a request that fails on the way goes to
 * rejected instead. Poll moves the transfers forward, follows same-origin redirects by hand,
 * settles the finished ones and only then runs callbacks. A request therefore never completes
 * inside Start, which leaves the caller time to set onComplete. Each Transfer belongs to its
 * request, and Release frees what it holds on every way out.
 */
#include "engine/net/HttpClient.h"

#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace {

// Changes ASCII letters only, so the result doesn't depend on the process locale.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// Empty when the URL may be fetched, else why not.
std::string CheckScheme(const std::string& url, bool httpsOnly) {
    const char* allowed = httpsOnly ? "only https is allowed" : "only http and https are allowed";
    // A URL such as "example.com/a" is refused here, because libcurl would otherwise guess a
    // scheme for it.
    auto sep = url.find("://");
    if (sep == std::string::npos) return std::string("Unsupported URL (") + allowed + ")";
    std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "https" && (httpsOnly || scheme != "http"))
        return "Unsupported URL scheme \"" + scheme + "\" (" + allowed + ")";
    return {};
}

// A CR or LF in a value would end the header and begin another, and a zero byte would cut the line
// short when it is passed as a C string. Names must also be free of spaces, colons and non-ASCII
// bytes.
bool ValidHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == ':' || c >= 0x7f) return false;
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// "scheme://host:port" in lower case, the port filled in; empty when the URL cannot be read.
std::string Origin(const CurlApi* api, const std::string& url) {
    CURLU* u = api->curl_url();
    if (!u) return {};
    std::string origin;
    if (api->curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (api->curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            api->curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            api->curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
        api->curl_free(scheme);
        api->curl_free(host);
        api->curl_free(port);
    }
    api->curl_url_cleanup(u);
    return origin;
}

// Shared by libcurl's own following and by FollowSameOrigin, where five redirects are followed and
// the sixth is refused.
constexpr int kMaxRedirects = 5;

std::string TooLarge(std::size_t cap) {
    return "Response too large (more than " + std::to_string(cap) + " bytes)";
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    pollerId = MainThread::AddPoller([] { HttpClient::Get().Poll(); });
}

// The order matters: transfers must leave the multi handle before it is cleaned up, and the global
// clean-up comes last. A null api means no request ever got as far as setting libcurl up, so
// nothing remains to undo.
HttpClient::~HttpClient() {
    MainThread::RemovePoller(pollerId);
    for (auto& r : active)
        if (r->transfer_) Release(*r->transfer_, multi);
    active.clear();
    rejected.clear();
    if (!api) return;
    api->curl_multi_cleanup(multi);
    api->curl_global_cleanup();
}

bool HttpClient::Ready(std::string& why) {
    const CurlApi* loaded = CurlLibrary::Get();
    if (!loaded) {
        why = "HTTP is not available: " + CurlLibrary::error();
        return false;
    }
    // api is kept even if the multi handle could not be made, so the global set-up runs once and
    // later requests fail with the same message.
    if (!api) {
        // Once, on the thread that sends (the main thread), before any other call.
        api = loaded;
        api->curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = api->curl_multi_init();
    }
    if (!multi) why = "HTTP client could not start";
    return multi != nullptr;
}

// Each member is cleared once it is freed, so a second call does nothing. The easy handle goes
// before the header list, because libcurl uses that list without copying it. A temporary path
// still set here means the download was not stored, so its partial file is deleted.
void HttpClient::Release(HttpRequest::Transfer& t, CURLM* multi) {
    const CurlApi* api = t.api;
    if (t.easy) {
        api->curl_multi_remove_handle(multi, t.easy);
        api->curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        api->curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
    }
    if (!t.tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(t.tempPath, ec);
        t.tempPath.clear();
    }
}

// libcurl calls this for each piece of the body. Returning fewer bytes than were offered makes it
// abort the transfer, and tooLarge or fileError tells Finish the real reason.
size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpRequest::Transfer*>(user);
    const CurlApi* api = t.api;
    size_t len = size * count;
    // Subtracting from the cap avoids overflow, and the min keeps the difference from going below
    // zero. With a cap of 100 and 90 received, 10 remain, so a piece of 20 aborts.
    if (t.maxBytes > 0 && len > t.maxBytes - std::min(t.received, t.maxBytes)) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.received += len;
    if (t.file) {
        long code = 0;
        (api->curl_easy_getinfo)(t.easy, CURLINFO_RESPONSE_CODE, &code);
        // Error pages stay in memory so callers can read them; only good bodies reach the file
        // (with redirects followed by hand, not the redirect pages either).
        if (code < 300 || (code < 400 && !t.sameOriginOnly)) {
            if (std::fwrite(data, 1, len, t.file) != len) {
                t.fileError = std::string("Cannot write download file: ") + std::strerror(errno);
                return 0;
            }
            return len;
        }
    }
    t.body->append(data, len);
    return len;
}

// Doesn't complete the request at once: it waits in rejected until the next Poll, which reports it
// like any other outcome. Release also removes a download's temporary file if one was already
// created.
void HttpClient::Reject(const std::shared_ptr<HttpRequest>& request, std::string error) {
    if (request->transfer_) Release(*request->transfer_, multi);
    request->transfer_.reset();
    request->error_ = std::move(error);
    request->status_ = 0;
    request->body_.clear();
    rejected.push_back(request);
}

std::shared_ptr<HttpRequest> HttpClient::Start(Kind kind, const std::string& url, const std::string* body,
                                               const HttpHeaders& headers, const std::filesystem::path* path,
                                               const HttpOptions& options) {
    // The constructor is private and open to this struct as a friend, which std::make_shared could
    // not use.
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    if (auto why = CheckScheme(url, options.httpsOnly); !why.empty()) {
        Reject(request, why);
        return request;
    }
    // Scheme and headers are checked before Ready, so a request refused for either never causes
    // libcurl to be opened.
    for (auto& [name, value] : headers) {
        if (!ValidHeader(name, value)) {
            Reject(request, "Invalid HTTP header \"" + name + "\"");
            return request;
        }
    }

    if (std::string why; !Ready(why)) {
        Reject(request, why);
        return request;
    }
    request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    auto& t = *request->transfer_;
    t.api = api;
    t.maxBytes = options.maxResponseBytes;
    // Points into the request that owns this Transfer, so the string lives as long as the pointer
    // to it.
    t.body = &request->body_;
    t.easy = api->curl_easy_init();
    if (!t.easy) {
        Reject(request, "HTTP client could not create a transfer");
        return request;
    }

    if (kind == Kind::Download) {
        static unsigned counter = 0;
        t.finalPath = *path;
        // The temporary file sits beside its target so the final rename stays within one
        // directory. The process id and counter keep names apart: "a.bin" becomes something like
        // "a.bin.download-1234-1".
        t.tempPath = path->string() + ".download-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // The x flag makes fopen fail if the file already exists, so another download's file is
        // never overwritten.
        t.file = std::fopen(t.tempPath.c_str(), "wbx");
        if (!t.file) {
            t.tempPath.clear();  // not ours: never remove it
            Reject(request, "Cannot create download file for " + path->string() + ": " + std::strerror(errno));
            return request;
        }
    }

    CURL* e = t.easy;
    bool ok = true;
    // After the first failure the remaining options are skipped, and ok is tested once below.
    // setopt is variadic and converts nothing, so each value must already have the exact type
    // libcurl reads, hence 1L and the casts.
    auto set = [&](CURLoption opt, auto value) { ok = ok && (api->curl_easy_setopt)(e, opt, value) == CURLE_OK; };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(request.get()));
    set(CURLOPT_NOSIGNAL, 1L);
    // The same list limits redirects, so an https-only request can't be sent on to plain http.
    const char* protocols = options.httpsOnly ? "https" : "http,https";
    set(CURLOPT_PROTOCOLS_STR, protocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    if (options.sameOriginRedirectsOnly) {
        t.sameOriginOnly = true;
        t.origin = Origin(api, url);
        set(CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    }
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // A file set by the program wins over the environment variable; with neither, libcurl's
    // default store applies.
    if (!caFile.empty()) {
        set(CURLOPT_CAINFO, caFile.c_str());
    } else if (const char* bundle = std::getenv("CURL_CA_BUNDLE"); bundle && *bundle) {
        // The usual curl variable: a machine (or a test) that trusts its own authority.
        set(CURLOPT_CAINFO, bundle);
    }
    // Rounded up to at least 1 ms, because 0 means no time-out to libcurl: 0.0004 s would
    // otherwise wait without limit.
    if (options.timeoutSeconds > 0)
        set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(options.timeoutSeconds * 1000.0)));
    // Lets libcurl refuse a reply by its announced length; WriteBody counts the bytes of replies
    // that announce none.
    if (options.maxResponseBytes > 0)
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &HttpClient::WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));

    for (auto& [name, value] : headers) {
        // libcurl reads "Name:" with nothing after it as an order to drop that header. "Name;" is
        // its form for sending the header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = api->curl_slist_append(t.headers, line.c_str());
    }
    // The size is set before the body because COPYPOSTFIELDS copies that many bytes. Without it
    // the body would be measured as a C string and end at its first zero byte.
    if (kind == Kind::Post) {
        // No 100-continue round trip for bodies of any size.
        t.headers = api->curl_slist_append(t.headers, "Expect:");
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        set(CURLOPT_COPYPOSTFIELDS, body->data());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (t.headers) set(CURLOPT_HTTPHEADER, t.headers);

    if (!ok) {
        Reject(request, "HTTP client set-up failed (libcurl lacks a required option)");
        return request;
    }
    if (api->curl_multi_add_handle(multi, e) != CURLM_OK) {
        Reject(request, "HTTP client could not start the transfer");
        return request;
    }
    active.push_back(request);
    return request;
}

// done_ is set first so the callback sees a finished request. Moving the callback out frees its
// captures afterwards, even when it holds the request itself. An exception is logged and stops
// here, so the other requests of this poll are still reported.
void HttpClient::Complete(HttpRequest& request) {
    request.done_ = true;
    auto callback = std::move(request.onComplete);
    request.onComplete = nullptr;
    if (!callback) return;
    try {
        callback(request);
    } catch (const std::exception& ex) {
        Log::Error(std::string("HTTP completion callback failed: ") + ex.what());
    } catch (...) {
        Log::Error("HTTP completion callback failed");
    }
}

void HttpClient::Finish(HttpRequest& r, CURLcode result) {
    auto& t = *r.transfer_;
    long code = 0;
    (api->curl_easy_getinfo)(t.easy, CURLINFO_RESPONSE_CODE, &code);

    std::string error;
    bool httpError = false;
    // The specific reasons come first, because an abort from WriteBody reaches this point only as
    // a general write error.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = TooLarge(t.maxBytes);
    } else if (!t.refusal.empty()) {
        error = t.refusal;
    } else if (!t.fileError.empty()) {
        error = t.fileError;
    } else if (result != CURLE_OK) {
        error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(api->curl_easy_strerror(result));
    } else if (code >= 400) {
        error = "HTTP " + std::to_string(code);
        httpError = true;
    } else if (t.file) {
        // fclose can be the first call to report a failed write, so the rename waits for its
        // result. Clearing tempPath after the rename tells Release that no temporary file is left.
        bool closed = std::fclose(t.file) == 0;
        t.file = nullptr;
        std::error_code ec;
        if (closed) std::filesystem::rename(t.tempPath, t.finalPath, ec);
        if (!closed || ec)
            error = "Cannot store download as " + t.finalPath.string() + ": " +
                    (closed ? ec.message() : std::string("write failed"));
        else
            t.tempPath.clear();
    }

    // An HTTP error keeps its status and body for the caller; the other failures clear both.
    if (error.empty() || httpError) {
        r.status_ = static_cast<int>(code);
    } else {
        r.status_ = 0;
        r.body_.clear();
    }
    r.error_ = std::move(error);
    Release(t, multi);
    r.transfer_.reset();
}

// False hands the transfer to Finish, with refusal set when the redirect itself is the reason.
// True means it is back on the multi handle and must stay in active.
bool HttpClient::FollowSameOrigin(HttpRequest& r, CURLcode result) {
    auto& t = *r.transfer_;
    if (!t.sameOriginOnly || result != CURLE_OK || t.tooLarge) return false;
    long code = 0;
    (api->curl_easy_getinfo)(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 300 || code >= 400) return false;
    char* location = nullptr;
    if ((api->curl_easy_getinfo)(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    // Copied because the string belongs to the easy handle, which is changed below.
    std::string target = location;
    // An origin that could not be read matches nothing, so the redirect is refused.
    if (t.origin.empty() || Origin(api, target) != t.origin) {
        // Only the scheme goes to the log: the target may carry whatever the request carried.
        auto sep = target.find("://");
        t.refusal = "Redirect to another address refused (" +
                    (sep == std::string::npos ? std::string("no scheme") : Lower(target.substr(0, sep))) + ")";
        return false;
    }
    if (t.redirects >= kMaxRedirects) {
        t.refusal = "Too many redirects";
        return false;
    }
    ++t.redirects;
    // A finished handle has to be taken off and added again before libcurl will run it anew.
    api->curl_multi_remove_handle(multi, t.easy);
    bool ok = (api->curl_easy_setopt)(t.easy, CURLOPT_URL, target.c_str()) == CURLE_OK;
    // As browsers do: 307 and 308 repeat the request, the others fetch the target.
    if (code != 307 && code != 308) ok = ok && (api->curl_easy_setopt)(t.easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    // Drops the redirect page's body, so neither the text nor the size count carries over to the
    // next reply.
    t.body->clear();
    t.received = 0;
    if (!ok || api->curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
        t.refusal = "HTTP client could not follow the redirect";
        return false;
    }
    return true;
}

void HttpClient::Poll() {
    if (active.empty() && rejected.empty()) return;

    // Outcomes are collected first because removing a handle invalidates the messages read from
    // the multi handle. The shared pointers keep the requests alive after they leave active.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, CURLcode>> finished;
    if (!active.empty()) {
        int running = 0;
        api->curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = api->curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(), [&](const std::shared_ptr<HttpRequest>& r) {
                return r->transfer_ && r->transfer_->easy == msg->easy_handle;
            });
            if (it != active.end()) finished.emplace_back(*it, msg->data.result);
        }
        // Settle every outcome before any callback runs: callbacks may start or cancel requests.
        std::erase_if(finished, [&](auto& f) { return FollowSameOrigin(*f.first, f.second); });
        for (auto& [request, result] : finished) {
            Finish(*request, result);
            std::erase(active, request);
        }
    }
    // Taking the list out first means a request rejected by a callback below waits for the next
    // poll.
    auto early = std::move(rejected);
    rejected.clear();
    for (auto& r : early) finished.emplace_back(r, CURLE_OK);

    // A callback may cancel a later request in this list; Cancel sets done_, so that one is
    // skipped.
    for (auto& [request, result] : finished)
        if (!request->done_) Complete(*request);
}

// A request that Poll has settled but not yet reported is in neither list and has no transfer, so
// nothing happens here.
void HttpClient::Abort(HttpRequest& request) {
    // Keep the request alive until we are done with it.
    std::shared_ptr<HttpRequest> hold;
    for (auto* list : {&active, &rejected}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; });
        if (it != list->end()) {
            hold = *it;
            list->erase(it);
        }
    }
    if (request.transfer_) Release(*request.transfer_, multi);
    request.transfer_.reset();
}

// Sleeps until a socket is ready or the time is up, without advancing a transfer; Poll does that.
// A non-empty active also guarantees that api and multi are set.
void HttpClient::Wait(int milliseconds) {
    if (active.empty()) return;
    api->curl_multi_poll(multi, nullptr, 0, milliseconds, nullptr);
}

}  // namespace engine
