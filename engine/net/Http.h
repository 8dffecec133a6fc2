#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

// HTTP client on libcurl's multi interface. Requests start at once and are
// advanced by a poller the frame loop runs, so completions (and onComplete)
// arrive on the main thread. Only http and https are allowed, also after
// redirects; certificates and host names are always checked. Main thread only.
//
//   auto req = Http::Post(url, body, {{"Content-Type", "application/json"}});
//   req->onComplete = [](HttpRequest& r) { ... };
//   co_await req;   // inside a Routine
class Http {
public:
    using Request = std::shared_ptr<HttpRequest>;

    static Request Post(const std::string& url, const std::string& body, const HttpHeaders& headers = {},
                        const HttpOptions& options = DefaultOptions());
    static Request Get(const std::string& url, const HttpHeaders& headers = {},
                       const HttpOptions& options = DefaultOptions());
    // Streams the body into a temporary file beside `path` and renames it over
    // `path` only when the whole body arrived with a success code.
    static Request Download(const std::string& url, const std::filesystem::path& path,
                            const HttpOptions& options = DefaultOptions());

    static HttpOptions DefaultOptions();
    static void SetDefaultOptions(const HttpOptions& options);

    // Trusted certificates (PEM) for later requests; empty: the system's store.
    static void SetCaFile(const std::string& path);
    static std::string CaFile();

    // Advances every request once; the registered poller calls this each frame.
    static void Poll();

    // Polls until the request is done or the time runs out (tests, tools). True when done.
    static bool WaitForTesting(const Request& request, double timeoutSeconds);
};

}  // namespace engine
