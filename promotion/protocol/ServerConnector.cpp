/*
 * Signs promotion requests, POSTs them over https and passes each reply to a success or failure
 * callback. One shared settings record, filled by Configure, supplies address, key and secret;
 * until then requests fail with the stored reason. The public request methods are plain functions
 * that build a typed body and return the task ConnectAPI makes, so they all end in Run, which
 * writes the body, signs it, awaits the reply and delivers the result. Signing sorts the
 * characters of its input, which is why the UTF-8 and UTF-16 converters are here. The settings and
 * the busy flag are shared without locks.
 */
#include "promotion/protocol/ServerConnector.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>

#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/protocol/PromotServerSettings.h"

namespace PromotSystem {

namespace {

// Configure sets address, key and secret together or clears them together, and problem is empty
// exactly when they are set. It starts as "no host" so that a request made before Configure is
// refused instead of going to an empty address.
struct Settings {
    std::string address;
    std::string appKey;
    std::string secret;
    std::string problem = "no host";  // why requests cannot go out; empty when configured
    std::function<std::string()> deviceId;
    engine::HttpOptions http = [] {
        engine::HttpOptions o;
        o.maxResponseBytes = 8u << 20;  // game lists are small; anything near this is not a reply
        return o;
    }();
};

// A function-local static is built on first use, so static initialisers in other source files can
// call this without depending on initialisation order.
Settings& ConnectorSettings() {
    static Settings s;
    return s;
}

// The cast to float keeps log lines short: to_chars writes the fewest digits that read back as the
// same value, so 0.123456789 becomes "0.12345679". It writes no terminating NUL, hence the
// explicit end pointer.
std::string Seconds(double s) {
    char number[32];
    auto end = std::to_chars(number, number + sizeof number, static_cast<float>(s)).ptr;
    return std::string(number, end);
}

// An empty string passes, since all_of is true for an empty range; Configure therefore checks the
// length of 32 first.
bool IsLowerHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "https://name:port" from a host name or an https base address; empty with `why` set when unusable.
std::string BuildAddress(std::string host, std::string& why) {
    if (auto sep = host.find("://"); sep != std::string::npos) {
        std::string scheme = host.substr(0, sep);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        if (scheme != "https") {
            why = "the host must be an https address";
            return {};
        }
        host = host.substr(sep + 3);
        // Removes one trailing slash, and only from a full address. Any slash still left, such as
        // the start of a path, fails the character check below.
        if (!host.empty() && host.back() == '/') host.pop_back();
    }
    std::string name = host, portText = ServerConnector::port;
    // With no colon the whole text is the name and the default port stands. "host:" gives an empty
    // port text, which from_chars rejects.
    if (auto colon = host.rfind(':'); colon != std::string::npos) {
        name = host.substr(0, colon);
        portText = host.substr(colon + 1);
    }
    bool nameOk = !name.empty() && name.front() != '-' && name.front() != '.' &&
                  std::all_of(name.begin(), name.end(), [](unsigned char c) {
                      return std::isalnum(c) || c == '.' || c == '-';
                  });
    int portValue = 0;
    // The end pointer must reach the end of the text, so "80x" is refused although 80 was parsed.
    // "70000" parses but fails the range test, and a number too large for an int comes back as an
    // error in ec.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), portValue);
    bool portOk = ec == std::errc() && end == portText.data() + portText.size() && portValue > 0 && portValue < 65536;
    if (!nameOk || !portOk) {
        why = host.empty() ? "no host" : "the host \"" + host + "\" is not a host name with an optional port";
        return {};
    }
    return std::string(ServerConnector::addressHeader) + "://" + name + ":" + portText;
}

// UTF-8 to UTF-16 code units; each invalid byte becomes U+FFFD.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    // One byte yields at most one code unit (four bytes give two), so this capacity is never
    // exceeded.
    out.reserve(s.size());
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Answers false past the end of the string, so a sequence cut short falls through to the
    // replacement branch. The narrower bounds passed for lead bytes E0, ED, F0 and F4 exclude
    // overlong forms, encoded surrogates and values above U+10FFFF.
    auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < s.size() && byte(i) >= lo && byte(i) <= hi;
    };
    for (size_t i = 0; i < s.size();) {
        unsigned c = byte(i);
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (byte(i + 1) & 0x3F)));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) &&
                   cont(i + 2)) {
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) &&
                   cont(i + 2) && cont(i + 3)) {
            unsigned cp = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
                          (byte(i + 3) & 0x3F);
            // Splits a code point above U+FFFF into a surrogate pair. For U+1F600 the remainder is
            // 0xF600: its upper ten bits 0x3D give D83D, its lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            i += 4;
        } else {
            out.push_back(u'\uFFFD');
            // Skips only the one bad byte, so decoding resumes at the next: E2 28 becomes U+FFFD
            // followed by "(".
            i += 1;
        }
    }
    return out;
}

// UTF-16 code units to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    auto put = [&](unsigned cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned u = units[i];
        bool high = u >= 0xD800 && u <= 0xDBFF;
        // Joins a pair only when the low half directly follows the high half, and then skips that
        // second unit. Either half alone drops to the next branch.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

// Clears the busy flag once: when the reply arrives (before any callback), or
// when the task ends some other way (stopped, failed). Only once, so a busy
// request that a callback starts keeps its flag when this task then ends.
struct BusyFlag {
    // True only for requests made with the busy check; the others must leave a flag set by someone
    // else alone.
    bool owned;
    void Release() {
        if (owned) ServerConnector::SetInActioning(false);
        owned = false;
    }
    ~BusyFlag() { Release(); }
};

}  // namespace

// Checks host, key and secret in that order and reports the first problem found. Here the secret
// only has to be non-empty; its form is not examined.
bool ServerConnector::Configure(const std::string& host, const std::string& appKey, const std::string& secret) {
    auto& s = ConnectorSettings();
    std::string why;
    std::string addr = BuildAddress(host, why);
    if (addr.empty()) {
        // why already set
    } else if (appKey.size() != 32 || !IsLowerHex(appKey)) {
        why = "the app key is not 32 lower-case hexadecimal digits";
    } else if (secret.empty()) {
        why = "no app secret";
    }
    // A failed call also wipes an earlier good configuration, so requests never go out with a mix
    // of old and new values.
    if (!why.empty()) {
        s.address.clear();
        s.appKey.clear();
        s.secret.clear();
        s.problem = why;
        PromotDebug::LogError("Promotion server not configured: " + why);
        return false;
    }
    s.address = addr;
    s.appKey = appKey;
    s.secret = secret;
    s.problem.clear();
    return true;
}

bool ServerConnector::ConfigureFromFiles(const std::filesystem::path& settingsFile,
                                         const std::filesystem::path& saveFolder) {
    // Values that could not be loaded arrive empty, so Configure is what turns them into a reason
    // and a false result.
    auto loaded = PromotServerSettings::Load(settingsFile, saveFolder);
    return Configure(loaded.host, loaded.appKey, loaded.appSecret);
}

void ServerConnector::SetDeviceIdSource(std::function<std::string()> source) {
    ConnectorSettings().deviceId = std::move(source);
}
void ServerConnector::SetHttpOptions(const engine::HttpOptions& options) { ConnectorSettings().http = options; }
engine::HttpOptions ServerConnector::GetHttpOptions() { return ConnectorSettings().http; }

engine::HttpOptions ServerConnector::RequestOptions(std::size_t maxBytes) {
    // Works on a copy and applies the two restrictions after the caller's options, so
    // SetHttpOptions cannot switch them off. GetHttpOptions returns the stored options without
    // them.
    engine::HttpOptions options = ConnectorSettings().http;
    options.sameOriginRedirectsOnly = true;
    options.httpsOnly = true;
    if (maxBytes != 0) options.maxResponseBytes = maxBytes;
    return options;
}
// ConnectAPI reads this when a task is created, not when it starts, so Configure has to come
// before the request methods are called.
std::string ServerConnector::address() { return ConnectorSettings().address; }
std::string ServerConnector::NotConfiguredReason() { return ConnectorSettings().problem; }

// --- requests ---

engine::Routine ServerConnector::RequestGamePromotFlag(std::string bundle, PromotPlatformType platform,
                                                       Success<PromotResponseBodyPromotFlag> successCallback,
                                                       Failure faillCallback) {
    // The final true turns on the busy check: the request reports a clash with one already under
    // way and marks itself as busy.
    return ConnectAPI<PromotResponseBodyPromotFlag>(getGamePromotFlagAPI,
                                                    PromotRequestBodyGameKey(std::move(bundle), platform),
                                                    std::move(successCallback), std::move(faillCallback), true);
}

engine::Routine ServerConnector::RequestPromotGameList(std::string bundle, PromotPlatformType platform,
                                                       Success<PromotResponseBodyOnPromotGames> successCallback,
                                                       Failure faillCallback,
                                                       std::vector<PromotResourceType> resource_type) {
    // The final false leaves the busy flag alone, so this request can overlap others without a
    // clash being reported.
    return ConnectAPI<PromotResponseBodyOnPromotGames>(
        getPromotGameListAPI, PromotRequestBodyResourceType(std::move(bundle), platform, resource_type),
        std::move(successCallback), std::move(faillCallback), false);
}

engine::Routine ServerConnector::RequestUnPromotGameList(std::string bundle, PromotPlatformType platform,
                                                         int pageIndex,
                                                         Success<PromotResponseBodyUnPromotGames> successCallback,
                                                         Failure faillCallback,
                                                         std::vector<PromotResourceType> resource_type) {
    return ConnectAPI<PromotResponseBodyUnPromotGames>(
        getUnPromotGameListAPI,
        PromotRequestBodyResourceTypeAndPage(std::move(bundle), platform, pageIndex, resource_type),
        std::move(successCallback), std::move(faillCallback), true);
}

engine::Routine ServerConnector::RequestGamePromotResources(
    Success<PromotResponseBodyAdditionPromotGames> successCallback, Failure faillCallback,
    std::vector<PromotRequestBodyGameResource> gameIds) {
    return ConnectAPI<PromotResponseBodyAdditionPromotGames>(
        getGameResourceListAPI, PromotRequestBodyGameResourceList(std::move(gameIds)), std::move(successCallback),
        std::move(faillCallback), false);
}

engine::Routine ServerConnector::SendGameStartEvent(std::string bundle, PromotPlatformType platform,
                                                    Success<PromotResponseBodyMessage> successCallback,
                                                    Failure faillCallback, bool checkActioning) {
    return SendPromotEvent(sendGameStartEventApi, std::move(bundle), platform, std::move(successCallback),
                           std::move(faillCallback), checkActioning);
}

engine::Routine ServerConnector::SendClickEvenst(Success<PromotResponseBodyMessage> successCallback,
                                                 Failure faillCallback, bool checkActioning,
                                                 std::vector<PromotEventBodyPromotIDs> promotIds) {
    return SendPromotEvent(sendResourceClickEventApi, std::move(successCallback), std::move(faillCallback),
                           checkActioning, std::move(promotIds));
}

engine::Routine ServerConnector::SendDisplayedEvenst(Success<PromotResponseBodyMessage> successCallback,
                                                     Failure faillCallback, bool checkActioning,
                                                     std::vector<PromotEventBodyPromotIDs> promotIds) {
    return SendPromotEvent(sendResourceDisplayedEventApi, std::move(successCallback), std::move(faillCallback),
                           checkActioning, std::move(promotIds));
}

namespace {
// An empty std::function would throw when called, so it is tested first and the engine's
// identifier serves as the fallback.
std::string DeviceId() {
    auto& source = ConnectorSettings().deviceId;
    return source ? source() : engine::Device::deviceUniqueIdentifier();
}
}  // namespace

engine::Routine ServerConnector::SendPromotEvent(std::string api, std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyMessage> successCallback,
                                                 Failure faillCallback, bool checkActioning) {
    // The device id is read here, while the task is being created; the JSON holding it is written
    // only when the task starts.
    return ConnectAPI<PromotResponseBodyMessage>(api, PromotEventBodyClientDevice(DeviceId(), std::move(bundle), platform),
                                                 std::move(successCallback), std::move(faillCallback), checkActioning);
}

engine::Routine ServerConnector::SendPromotEvent(std::string api, Success<PromotResponseBodyMessage> successCallback,
                                                 Failure faillCallback, bool checkActioning,
                                                 std::vector<PromotEventBodyPromotIDs> promotIds) {
    return ConnectAPI<PromotResponseBodyMessage>(api, PromotEventBodyDeviceAndPromotIds(DeviceId(), std::move(promotIds)),
                                                 std::move(successCallback), std::move(faillCallback), checkActioning);
}

// --- signing ---

std::string ServerConnector::GetSHA1(const std::string& input) {
    // Sorting works on UTF-16 units, not on bytes or code points, so the text is converted first.
    // The choice shows above U+FFFF: two U+1F600 sort to D83D D83D DE00 DE00, where only the
    // middle two units still pair and the outer ones become U+FFFD.
    std::u16string units = ToUtf16(input);
    // Drops only U+0020; tabs and line breaks stay in and count towards the digest.
    std::erase(units, u' ');
    std::sort(units.begin(), units.end());
    std::string bytes = ToUtf8(units);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
        char message[256] = "digest failed";
        // Replaces the default text only when OpenSSL has queued an error.
        if (unsigned long e = ERR_get_error()) ERR_error_string_n(e, message, sizeof message);
        PromotDebug::LogError(std::string("SHA1 Error:") + message);
        return "";
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        // High half first, so byte 0x0F is written "0f" and the 20 bytes of SHA-1 always give 40
        // digits.
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0xF]);
    }
    return text;
}

std::string ServerConnector::GetSign(const std::string& timeStamp, const std::string& bodyjsonData) {
    auto& s = ConnectorSettings();
    // GetSHA1 sorts everything it is given, so the order in which these parts are joined does not
    // affect the result.
    return GetSHA1(timeStamp + bodyjsonData + s.secret + s.appKey);
}

std::string ServerConnector::GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }

std::string ServerConnector::GetTimeStamp(std::chrono::system_clock::time_point now) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // A clock set before 1970 gives "0" instead of a negative stamp.
    return std::to_string(seconds < 0 ? 0 : seconds);
}

void ServerConnector::AppendSignature(std::string& url, const std::string& body) {
    // Taken once and used for both signature and query; two readings could fall in different
    // seconds and no longer match.
    std::string stamp = GetTimeStamp();
    std::string sign = GetSign(body, stamp);
    // Starts the query with "?", so url must not already have one. Nothing needs escaping: the
    // stamp is decimal digits, and the signature and key are lower-case hex.
    url += "?timestamp=" + stamp + "&sign=" + sign + "&appkey=" + ConnectorSettings().appKey;
}

// --- one request ---

engine::Routine ServerConnector::Run(std::string url, Exchange exchange, Failure faillCallback, bool checkActioning) {
    // Built when the task starts running, so a task that is never started does not touch the flag.
    // As a local of the coroutine it is also destroyed when a suspended task is stopped.
    BusyFlag busy{checkActioning};
    // Declared outside the try block so that the handler at the end can still log it.
    std::string signedUrl = url;
    try {
        // Reports the clash but does not return: the request carries on and is still sent.
        if (checkActioning && inActioning_) InvokeAction(faillCallback, std::string(PromotDebug::WaitForLastOneRequest));
        if (checkActioning) inActioning_ = true;

        PromotDebug::Log("Start Connect:" + url);
        // Tested before the body is written and signed, so nothing is ever signed with an empty
        // secret.
        if (std::string why = NotConfiguredReason(); !why.empty()) {
            // Released before the callback, here and below, so that the callback can start another
            // request with the busy check without being told to wait.
            busy.Release();
            InvokeAction(faillCallback, "www.Error:Promotion server not configured: " + why + " www.Text ");
            co_return;
        }
        // Written once, and the same text is both signed and posted; writing it again could give
        // text that the signature does not cover.
        std::string body = exchange.body();
        AppendSignature(signedUrl, body);
        auto started = std::chrono::steady_clock::now();
        PromotDebug::Log("Start Connect Body:" + body);

        // The query carries the signature and the body may carry ids: neither follows a
        // redirect to another scheme or host.
        CancelOnExit http{engine::Http::Post(signedUrl, body, {}, RequestOptions())};
        // The task is suspended here until the request ends. If it is stopped meanwhile, its
        // locals are destroyed in reverse order: http cancels the request, then busy clears the
        // flag.
        co_await http.request;

        const std::string& text = http.request->text();
        if (http.request->error().empty()) {
            if (PromotDebug::showDebugLog())
                PromotDebug::Log("url:" + signedUrl + " -> Result Text:" + PromotDebug::Clip(text));
            // Stays false when the reader is skipped because of a NUL, so such a reply ends in the
            // failure branch with its text.
            bool ok = false;
            // A NUL would end the JSON reader's input early and hide what follows it.
            auto record = text.find('\0') == std::string::npos ? exchange.read(text, ok) : nullptr;
            if (!record && text.find('\0') != std::string::npos)
                PromotDebug::LogError("End Connect:" + url + " reply holds a NUL byte");
            busy.Release();
            PromotDebug::Log(url + " Use Time:" +
                             Seconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
            // All three must hold: a record was read, the reader reported success, and the
            // server's own code means success. An HTTP success with another code is still a
            // failure.
            if (record && ok && record->code == PromotResponseBodyMessage::SuccessCode) {
                try {
                    record->CheckAndFixNullError();
                    exchange.deliver(*record);
                } catch (const std::exception& ex) {
                    PromotDebug::LogError("End Connect:" + signedUrl + " success callback Error:" + ex.what());
                }
            } else {
                InvokeAction(faillCallback, " www.Text " + text);
            }
        } else {
            busy.Release();
            InvokeAction(faillCallback, "www.Error:" + http.request->error() + " www.Text " + text);
        }
    } catch (const std::exception& ex) {
        PromotDebug::LogError("Connect " + signedUrl + ", Exception:" + ex.what());
    }
}

}  // namespace PromotSystem
