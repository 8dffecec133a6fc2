#pragma once
// Internal to engine/net. libcurl is opened with dlopen on the first request, not by the
// program's loader: a start that sends nothing never pays for it and its many libraries.
#include <curl/curl.h>

#include <string>

namespace engine {

// Every libcurl function the engine calls.
#define ENGINE_CURL_FUNCTIONS(X)                                                                  \
    X(curl_global_init) X(curl_global_cleanup) X(curl_easy_init) X(curl_easy_cleanup)             \
    X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_strerror) X(curl_slist_append)           \
    X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)      \
    X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_info_read) X(curl_multi_poll)  \
    X(curl_url) X(curl_url_set) X(curl_url_get) X(curl_url_cleanup) X(curl_free)

// One pointer per function, typed from the header's declaration (the variadic setopt and
// getinfo keep their variadic types). Call those two as (api->curl_easy_setopt)(...): the
// header makes their names macros.
struct CurlApi {
#define ENGINE_CURL_MEMBER(fn) decltype(&::fn) fn = nullptr;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_MEMBER)
#undef ENGINE_CURL_MEMBER
};

class CurlLibrary {
public:
    // The loaded functions, opening libcurl on the first call; null (with one log line at that
    // call) when it or a function is missing. Later calls answer from that outcome. The table
    // stays where it is once filled, so callers may keep the pointer.
    static const CurlApi* Get();
    // Why Get gave null; empty otherwise.
    static std::string error();
    static std::string LibraryName();
    // Tests: open this file instead (empty: libcurl's own) on the next Get; the engine's reset
    // puts libcurl back.
    static void SetLibraryNameForTesting(std::string name);
};

}  // namespace engine
