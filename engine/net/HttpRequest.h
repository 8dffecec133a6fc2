#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    double timeoutSeconds = 30;                  // whole request, connect included; 0: none
    std::size_t maxResponseBytes = 64u << 20;    // bigger bodies fail the request; 0: no cap
    // Follow redirects only to the same scheme, host and port (signed requests must not
    // travel anywhere else); a redirect elsewhere fails the request.
    bool sameOriginRedirectsOnly = false;
    // Refuse plain http, for the request and every redirect.
    bool httpsOnly = false;
};

// One HTTP exchange, made by Http::Post / Get / Download and driven by the
// frame's HTTP poller. Main thread only.
//
// Outcome once isDone():
//   error() empty        success; status() is the HTTP code (< 400)
//   error() "HTTP 403"   the server answered with an error code; status() and text() hold its reply
//   error() other text   no usable reply (time-out, TLS, refused scheme, size cap...); status() is 0
//
// Cancel() ends the request at once with error "Cancelled"; onComplete is never
// called after a cancel. Awaiting code sees isDone() turn true either way.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    int status() const { return status_; }
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // Body of the reply. For a download it stays empty unless the server answered with an error.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // Runs on the main thread, once, when the request ends (not after Cancel).
    std::function<void(HttpRequest&)> onComplete;

    void Cancel();

private:
    friend class Http;
    friend struct HttpClient;
    struct Transfer;

    explicit HttpRequest(std::string url);

    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string error_;
    std::string body_;
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
