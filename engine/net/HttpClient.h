#pragma once
// Internal to engine/net: the one curl multi handle and the transfers on it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpRequest.h"

namespace engine {

struct HttpRequest::Transfer {
    const CurlApi* api = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    bool tooLarge = false;
    std::string* body = nullptr;  // the owner's body
    // Downloads only.
    std::FILE* file = nullptr;
    std::filesystem::path tempPath;
    std::filesystem::path finalPath;
    std::string fileError;
    // Redirects followed by hand (same-origin requests only).
    bool sameOriginOnly = false;
    int redirects = 0;
    std::string origin;
    std::string refusal;  // why a redirect was not followed
};

struct HttpClient {
    static HttpClient& Get();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    enum class Kind { Get, Post, Download };
    std::shared_ptr<HttpRequest> Start(Kind kind, const std::string& url, const std::string* body,
                                       const HttpHeaders& headers, const std::filesystem::path* path,
                                       const HttpOptions& options);
    void Poll();
    void Abort(HttpRequest& request);
    void Wait(int milliseconds);

    // libcurl is opened, set up and given its multi handle by the first request.
    const CurlApi* api = nullptr;
    CURLM* multi = nullptr;
    int pollerId = 0;
    HttpOptions defaults;
    std::string caFile;
    std::vector<std::shared_ptr<HttpRequest>> active;    // on the multi handle
    std::vector<std::shared_ptr<HttpRequest>> rejected;  // failed before starting; reported next poll

private:
    // True when libcurl is there and set up; else why not.
    bool Ready(std::string& why);
    void Reject(const std::shared_ptr<HttpRequest>& request, std::string error);
    void Finish(HttpRequest& request, CURLcode result);
    // True when the transfer went on to a same-origin redirect target instead of finishing.
    bool FollowSameOrigin(HttpRequest& request, CURLcode result);
    static void Release(HttpRequest::Transfer& t, CURLM* multi);
    static void Complete(HttpRequest& request);
    static size_t WriteBody(char* data, size_t size, size_t count, void* user);
};

}  // namespace engine
