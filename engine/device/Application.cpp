/*
 * Answers what the game is called, which platform and language it runs under and where its files
 * lie, and passes accepted links to the desktop. Names come from Settings and paths from Folders
 * on each call, so nothing of them is cached here. A link goes through the checks in OpenURL
 * first, then to the hook if one is set, else to Launch, which starts the handler with an
 * environment stripped of the hidden variables. The resettable state sits in one State object,
 * while hidden names and kept secrets have their own storage that Reset leaves alone.
 */
#include "engine/device/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Folders.h"
#include "engine/device/Settings.h"

extern char** environ;

namespace engine {

namespace {

struct State {
    bool quitRequested = false;
    bool platformSet = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    Application::OpenURLHook openURLHook;
};

// Kept apart from State: Reset is for tests, secrets stay hidden for the whole run.
std::vector<std::string>& HiddenVariables() {
    static std::vector<std::string> names;
    return names;
}

// Secrets taken out of the environment, by variable name.
std::map<std::string, std::string>& KeptSecrets() {
    static std::map<std::string, std::string> kept;
    return kept;
}

// Our environment without the hidden variables.
std::vector<char*> ChildEnvironmentEntries() {
    // The pointers are borrowed from environ, not copied, so the result must be used before the
    // environment is changed. ChildEnvironment makes owned copies from it, and Launch passes it
    // straight to the spawn call.
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool hidden = false;
        // The '=' must follow the name directly: hiding "KEY" drops "KEY=1" but keeps "KEYS=1".
        for (const auto& name : HiddenVariables())
            if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') hidden = true;
        if (!hidden) env.push_back(*e);
    }
    // posix_spawnp finds the end of the array by this null pointer.
    env.push_back(nullptr);
    return env;
}

State& S() {
    static State state;
    return state;
}

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// systemLanguage compares codes exactly after lowering the locale's, so codes here must be lower
// case. Several codes may share a name, as "he" and "iw" do.
constexpr auto kLanguages = std::to_array<LanguageName>({
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},  {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
});

// Changes ASCII letters only, so the result does not depend on the C locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "zh_CN.UTF-8@euro" -> "zh_CN".
std::string LocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to nothing counts as unset, and the next one in the list is tried.
        if (!v || !*v) continue;
        std::string locale(v);
        locale = locale.substr(0, locale.find_first_of(".@"));
        // A value such as ".UTF-8" has nothing before the dot and is treated as "C".
        return locale.empty() ? "C" : locale;
    }
    return "C";
}

bool SchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

constexpr size_t kMaxURLLength = 8192;

// The scheme in lower case; empty when the link has none.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 32) return {};
    char first = url[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return {};
    for (size_t i = 0; i < colon; ++i)
        if (!SchemeChar(url[i])) return {};
    return Lower(url.substr(0, colon));
}

// Starts the handler directly, with no shell between, so characters such as '&' in the link reach
// it as plain text in one argument. True means the process was started, not that the link was
// opened.
bool Launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The handler keeps no terminal of ours and does not share our Ctrl+C.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The flag makes the group setting count, and group 0 gives the child a new process group
    // numbered by its own pid.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::string program = "xdg-open";
    std::array<char*, 3> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    std::vector<char*> env = ChildEnvironmentEntries();
    // Looks the program up in PATH and returns the error number itself, which is why rc rather
    // than errno goes to strerror.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        Log::Error(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the handler whenever it finishes, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

std::string Application::productName() { return Settings::GetString("productName", Settings::kDefaultProductName); }
std::string Application::identifier() { return Settings::GetString("applicationId", Settings::kDefaultApplicationId); }
std::string Application::version() { return Settings::GetString("version", Settings::kDefaultVersion); }
std::string Application::companyName() { return Settings::GetString("companyName", ""); }

RuntimePlatform Application::platform() { return S().platformSet ? S().platform : RuntimePlatform::LinuxPlayer; }

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void Application::SetPlatform(RuntimePlatform platform) {
    S().platformSet = true;
    S().platform = platform;
}

std::string Application::systemLocale() { return LocaleFromEnvironment(); }

// Looks up the part before the first '_' or '-': "zh_TW" becomes "zh" and gives "Chinese". The
// locales "C" and "POSIX" name no language and count as English.
std::string Application::systemLanguage() {
    std::string locale = LocaleFromEnvironment();
    if (locale == "C" || locale == "POSIX") return "English";
    std::string code = Lower(locale.substr(0, locale.find_first_of("_-")));
    for (const auto& l : kLanguages)
        if (l.code == code) return std::string(l.name);
    return "Unknown";
}

void Application::Quit() {
    // Logs the first request only; repeated calls just leave the flag set.
    if (!S().quitRequested) Log::Info("Application: quit requested");
    S().quitRequested = true;
}

bool Application::isQuitRequested() { return S().quitRequested; }

std::string Application::persistentDataPath() { return Folders::Save().string(); }
std::string Application::temporaryCachePath() { return Folders::Cache().string(); }
std::string Application::picturesPath() { return Folders::Pictures().string(); }
std::string Application::dataPath() { return Folders::Data().string(); }
std::string Application::streamingAssetsPath() { return (Folders::Data() / "StreamingAssets").string(); }

bool Application::OpenURL(std::string_view url) { return OpenURL(url, {"http", "https", "market", "mailto"}); }

void Application::HideFromChildProcesses(std::string variableName) {
    auto& names = HiddenVariables();
    // Empty and already listed names are skipped, so callers may register the same variable
    // repeatedly.
    if (!variableName.empty() && std::find(names.begin(), names.end(), variableName) == names.end())
        names.push_back(std::move(variableName));
}

// The name is hidden even when the variable is not set, which covers a later setting of it. With
// A=1 the first call returns "1" and removes A, and the next still returns "1" from the map; if
// A=2 is set in between, that call returns "2" and replaces the kept value.
std::string Application::TakeEnvironmentSecret(const std::string& variableName) {
    auto& kept = KeptSecrets();
    HideFromChildProcesses(variableName);
    if (const char* value = std::getenv(variableName.c_str())) {
        // The value is copied before unsetenv, since getenv's pointer refers to the environment's
        // own storage.
        kept[variableName] = value;
        ::unsetenv(variableName.c_str());
    }
    auto it = kept.find(variableName);
    return it == kept.end() ? std::string() : it->second;
}

// The names stay hidden and the removed variables are not put back.
void Application::ForgetEnvironmentSecrets() { KeptSecrets().clear(); }

std::vector<std::string> Application::ChildEnvironment() {
    std::vector<std::string> out;
    for (char* e : ChildEnvironmentEntries())
        if (e) out.emplace_back(e);
    return out;
}

// The scheme is checked first because the later log lines print it. It arrives in lower case, so
// allowedSchemes must be given in lower case too.
bool Application::OpenURL(std::string_view url, std::initializer_list<std::string_view> allowedSchemes) {
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        Log::Warning("Application.OpenURL: refused a link without a scheme");
        return false;
    }
    if (std::find(allowedSchemes.begin(), allowedSchemes.end(), scheme) == allowedSchemes.end()) {
        Log::Warning("Application.OpenURL: refused a link with scheme '" + scheme + "'");
        return false;
    }
    if (url.size() > kMaxURLLength) {
        Log::Warning("Application.OpenURL: refused an over-long " + scheme + " link");
        return false;
    }
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed values they would
    // fall under the 0x20 test.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            Log::Warning("Application.OpenURL: refused a " + scheme + " link with spaces or control characters");
            return false;
        }
    }
    std::string link(url);
    // The hook sees only links that passed every check above, and its call counts as success.
    if (S().openURLHook) {
        S().openURLHook(link);
        return true;
    }
    // Links may carry keys in their query, so only the scheme goes to the log.
    Log::Info("Application.OpenURL: opening a " + scheme + " link");
    return Launch(link);
}

void Application::SetOpenURLHook(OpenURLHook hook) { S().openURLHook = std::move(hook); }

void Application::Reset() { S() = State{}; }

}  // namespace engine
