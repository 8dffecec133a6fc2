#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/time/Routine.h"
#include "promotion/protocol/JsonCustom.h"
#include "promotion/protocol/PromotPlatformType.h"
#include "promotion/protocol/PromotRequestBodies.h"
#include "promotion/protocol/PromotResourceType.h"
#include "promotion/protocol/PromotResponseBodyMessage.h"

namespace PromotSystem {

// A stopped task takes its HTTP request down with it.
struct CancelOnExit {
    std::shared_ptr<engine::HttpRequest> request;
    ~CancelOnExit() {
        if (request && !request->isDone()) request->Cancel();
    }
};

// The promotion server's client: one operation per server path. Each returns a
// task that does nothing until it is started on a component
// (StartCoroutine / engine::Routines::Start); it then signs and POSTs the body,
// reads the reply and calls exactly one of the two callbacks. A request made
// with the busy check while another one is under way also gets the failure
// "Wait For Last One Request" at its start, and is still sent.
//
// Failures are texts: "www.Error:" + HTTP error + " www.Text " + reply for
// transport and HTTP errors, " www.Text " + reply for unreadable replies and
// codes other than "0000". Nothing is thrown to callers. Stopping a task
// cancels its HTTP request; no callback runs after that.
class ServerConnector {
public:
    template <class T>
    using Success = std::function<void(const T&)>;
    using Failure = std::function<void(const std::string&)>;

    static constexpr const char* addressHeader = "https";
    static constexpr const char* port = "8090";
    static constexpr const char* getGamePromotFlagAPI = "/game/promote/enable";
    static constexpr const char* getPromotGameListAPI = "/game/promote/active/list";
    static constexpr const char* getUnPromotGameListAPI = "/game/promote/inactive/list";
    static constexpr const char* getGameResourceListAPI = "/game/resource/list";
    static constexpr const char* sendResourceDisplayedEventApi = "/statistic/resource/show";
    static constexpr const char* sendResourceClickEventApi = "/statistic/resource/click";
    static constexpr const char* sendGameStartEventApi = "/statistic/game/start";

    // --- set-up ---
    // host: a host name ("promo.example.com", port 8090) or an https base address
    // ("https://host" or "https://host:port"). appKey: 32 lower-case hex digits.
    // The secret is only mixed into signatures and never logged. False (with an
    // error line) when a value is unusable; requests then fail at once.
    static bool Configure(const std::string& host, const std::string& appKey, const std::string& secret);
    // Reads host and key from settings.json, the secret from PROMOT_APP_SECRET or
    // <saveFolder>/secrets.json, then Configure.
    static bool ConfigureFromFiles(const std::filesystem::path& settingsFile, const std::filesystem::path& saveFolder);
    // Where the statistics requests get the device id from (read when the request is made);
    // without one, the device's own id.
    static void SetDeviceIdSource(std::function<std::string()> source);
    // Time-out and reply size cap of every promotion request.
    static void SetHttpOptions(const engine::HttpOptions& options);
    static engine::HttpOptions GetHttpOptions();
    // What every promotion request goes out with, API calls and resource downloads alike: those
    // options over https only, redirects followed only to the same scheme, host and port.
    // `maxBytes` other than 0 replaces the reply size cap.
    static engine::HttpOptions RequestOptions(std::size_t maxBytes = 0);

    // --- requests ---
    static engine::Routine RequestGamePromotFlag(std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyPromotFlag> successCallback,
                                                 Failure faillCallback);
    static engine::Routine RequestPromotGameList(std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyOnPromotGames> successCallback,
                                                 Failure faillCallback, std::vector<PromotResourceType> resource_type);
    static engine::Routine RequestUnPromotGameList(std::string bundle, PromotPlatformType platform, int pageIndex,
                                                   Success<PromotResponseBodyUnPromotGames> successCallback,
                                                   Failure faillCallback,
                                                   std::vector<PromotResourceType> resource_type);
    static engine::Routine RequestGamePromotResources(Success<PromotResponseBodyAdditionPromotGames> successCallback,
                                                      Failure faillCallback,
                                                      std::vector<PromotRequestBodyGameResource> gameIds);
    static engine::Routine SendGameStartEvent(std::string bundle, PromotPlatformType platform,
                                              Success<PromotResponseBodyMessage> successCallback, Failure faillCallback,
                                              bool checkActioning);
    static engine::Routine SendClickEvenst(Success<PromotResponseBodyMessage> successCallback, Failure faillCallback,
                                           bool checkActioning, std::vector<PromotEventBodyPromotIDs> promotIds);
    static engine::Routine SendDisplayedEvenst(Success<PromotResponseBodyMessage> successCallback,
                                               Failure faillCallback, bool checkActioning,
                                               std::vector<PromotEventBodyPromotIDs> promotIds);

    // --- the layers below ---
    static engine::Routine SendPromotEvent(std::string api, std::string bundle, PromotPlatformType platform,
                                           Success<PromotResponseBodyMessage> successCallback, Failure faillCallback,
                                           bool checkActioning);
    static engine::Routine SendPromotEvent(std::string api, Success<PromotResponseBodyMessage> successCallback,
                                           Failure faillCallback, bool checkActioning,
                                           std::vector<PromotEventBodyPromotIDs> promotIds);

    template <class Resp, class Req>
    static engine::Routine ConnectAPI(const std::string& api, Req jsonDataPost, Success<Resp> successCallback,
                                      Failure faillCallback, bool checkActioning) {
        return Connect<Resp, Req>(address() + api, std::move(jsonDataPost), std::move(successCallback),
                                  std::move(faillCallback), checkActioning);
    }

    template <class Resp, class Req>
    static engine::Routine Connect(std::string url, Req jsonDataPost, Success<Resp> successCallback,
                                   Failure faillCallback, bool checkActioning) {
        static_assert(std::is_base_of_v<PromotResponseBodyMessage, Resp>);
        // The body is written when the task starts, so shared id lists go out as they are then.
        auto body = std::make_shared<Req>(std::move(jsonDataPost));
        Exchange exchange;
        exchange.body = [body] { return JsonCustom::ToJson(*body); };
        exchange.read = [](const std::string& text, bool& ok) -> std::unique_ptr<PromotResponseBodyMessage> {
            auto record = JsonCustom::ToObject<Resp>(text, ok);
            if (!record) return nullptr;
            return std::make_unique<Resp>(std::move(*record));
        };
        exchange.deliver = [success = std::move(successCallback)](PromotResponseBodyMessage& record) {
            if (!success) throw std::runtime_error("no success callback");
            success(static_cast<const Resp&>(record));
        };
        return Run(std::move(url), std::move(exchange), std::move(faillCallback), checkActioning);
    }

    // Appends "?timestamp=T&sign=S&appkey=K" to url and returns the body text that was signed.
    template <class Req>
    static std::string SignConnectUrl(std::string& url, const Req& jsonDataPost) {
        std::string body = JsonCustom::ToJson(jsonDataPost);
        AppendSignature(url, body);
        return body;
    }

    // SHA-1 over the characters of time stamp, body, secret and app key: blanks
    // dropped, UTF-16 code units sorted, then UTF-8. 40 lower-case hex digits, "" on failure.
    static std::string GetSign(const std::string& timeStamp, const std::string& bodyjsonData);
    static std::string GetSHA1(const std::string& input);
    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated.
    static std::string GetTimeStamp();
    static std::string GetTimeStamp(std::chrono::system_clock::time_point now);

    static bool inActioning() { return inActioning_; }
    static void SetInActioning(bool value) { inActioning_ = value; }
    // "https://host:8090", no trailing slash; empty when not configured.
    static std::string address();

    template <class F, class... A>
    static void InvokeAction(const F& action, A&&... obj) {
        if (action) action(std::forward<A>(obj)...);
    }

private:
    struct Exchange {
        std::function<std::string()> body;
        std::function<std::unique_ptr<PromotResponseBodyMessage>(const std::string&, bool&)> read;
        std::function<void(PromotResponseBodyMessage&)> deliver;
    };
    static engine::Routine Run(std::string url, Exchange exchange, Failure faillCallback, bool checkActioning);
    static void AppendSignature(std::string& url, const std::string& body);
    static std::string NotConfiguredReason();

    static inline bool inActioning_ = false;
};

}  // namespace PromotSystem
