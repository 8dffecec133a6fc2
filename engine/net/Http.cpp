/*
 * Forwards each request to the one HttpClient, which owns the transfers and advances them when the
 * frame loop's pollers run. The setters only store values there, and Start reads them when a
 * request begins.
 */
#include "engine/net/Http.h"

#include <chrono>

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

namespace engine {

// The body is passed by address without a copy here; Start has libcurl copy it before returning.
Http::Request Http::Post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                         const HttpOptions& options) {
    return HttpClient::Get().Start(HttpClient::Kind::Post, url, &body, headers, nullptr, options);
}

Http::Request Http::Get(const std::string& url, const HttpHeaders& headers, const HttpOptions& options) {
    return HttpClient::Get().Start(HttpClient::Kind::Get, url, nullptr, headers, nullptr, options);
}

Http::Request Http::Download(const std::string& url, const std::filesystem::path& path, const HttpOptions& options) {
    return HttpClient::Get().Start(HttpClient::Kind::Download, url, nullptr, {}, &path, options);
}

HttpOptions Http::DefaultOptions() { return HttpClient::Get().defaults; }
void Http::SetDefaultOptions(const HttpOptions& options) { HttpClient::Get().defaults = options; }

// Running transfers keep the certificate file they started with.
void Http::SetCaFile(const std::string& path) { HttpClient::Get().caFile = path; }
std::string Http::CaFile() { return HttpClient::Get().caFile; }

void Http::Poll() { HttpClient::Get().Poll(); }

bool Http::WaitForTesting(const Request& request, double timeoutSeconds) {
    if (!request) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        // Polling comes before the deadline check, so a time-out of 0 still gets one pass.
        MainThread::RunPollers();
        if (request->isDone()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        HttpClient::Get().Wait(5);
    }
}

}  // namespace engine
