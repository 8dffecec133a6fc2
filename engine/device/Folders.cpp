/*
 * Works out the data, save, cache and pictures folders, preferring a configured path where there
 * is one, then environment variables, then places below the home folder. Paths are worked out anew
 * on each request, so a changed product name or variable shows in the next call. Save, Cache and
 * Pictures also pass through Ensure, which creates the folder. Settings supplies the product name,
 * while its own file lies in the data folder, so Data must not depend on that name.
 */
#include "engine/device/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Settings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path data;
    fs::path save;
    fs::path cache;
    std::string refusedName;  // warned about once, not on every folder request
};

State& S() {
    static State state;
    return state;
}

// An empty path stays empty, which the getters read as "not configured". Otherwise "game/../data"
// in /home/u becomes "/home/u/data".
fs::path Absolute(const fs::path& p) {
    if (p.empty()) return p;
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Takes HOME when it is absolute, else the user's entry in the password database. An empty result
// means neither gave an absolute path, and callers must handle that.
fs::path Home() {
    std::string home = Env("HOME");
    if (!home.empty() && home.front() == '/') return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry also gives return code 0, with found left null, so both are tested.
    // The strings live in buf, and the returned path copies them before it goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Without a home folder files still need a place: the temporary folder.
fs::path NoHome(const char* what) {
    Log::Warning(std::string("Folders: no home folder; ") + what + " falls back to the temporary folder");
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : tmp;
}

// An XDG base directory: the variable when it holds an absolute path (relative ones are
// ignored, as the XDG rules say), else the fallback below the home folder.
fs::path BaseDir(const char* variable, const char* fallbackBelowHome) {
    std::string v = Env(variable);
    if (!v.empty() && v.front() == '/') return v;
    fs::path home = Home();
    return home.empty() ? NoHome(variable) / fallbackBelowHome : home / fallbackBelowHome;
}

// Reads XDG_<NAME>_DIR from user-dirs.dirs: "$HOME/..." or an absolute path, shell-quoted.
fs::path UserDir(const std::string& name, const char* fallbackBelowHome) {
    // A missing file needs no special case: the first getline fails and the fallback at the end is
    // used.
    std::ifstream in(BaseDir("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string key = "XDG_" + name + "_DIR=";
    std::string line;
    fs::path home = Home();
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string raw = line.substr(key.size());
        if (raw.size() < 2 || raw.front() != '"') continue;
        std::string value;
        // Starts after the opening quote and stops at the next unescaped one. A backslash is
        // dropped and the character after it taken literally.
        for (size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value += raw[i];
        }
        if (value.rfind("$HOME", 0) == 0 && !home.empty()) {
            // "$HOME/Pics" leaves "/Pics" to append to the home folder, while "$HOMER/x" leaves
            // "R/x" and is skipped as a different variable.
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            value = home.string() + rest;
        }
        if (value.empty() || value.front() != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        fs::path p = fs::path(value).lexically_normal();
        // A disabled entry points at the home folder itself.
        if (!home.empty() && p == home.lexically_normal()) continue;
        return p;
    }
    // Empty when there is no home folder; UserPictures then picks the temporary folder.
    return home.empty() ? fs::path() : home / fallbackBelowHome;
}

// Returns the path even when creation fails, so callers learn of that only when they use it. An
// existing folder is not an error.
fs::path Ensure(const fs::path& dir, const char* what) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error(std::string("Folders: cannot create the ") + what + " folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace

void Folders::Configure(const fs::path& dataDir, const fs::path& saveDir, const fs::path& cacheDir) {
    State& s = S();
    s.data = Absolute(dataDir);
    s.save = Absolute(saveDir);
    s.cache = Absolute(cacheDir);
}

fs::path Folders::Data() {
    if (!S().data.empty()) return S().data;
    // Resolved against the working directory at the time of the call.
    return Absolute("data");
}

fs::path Folders::Save() {
    fs::path dir = S().save.empty() ? BaseDir("XDG_DATA_HOME", ".local/share") / ProductFolderName() : S().save;
    return Ensure(dir, "save");
}

fs::path Folders::Cache() {
    fs::path dir = S().cache.empty() ? BaseDir("XDG_CACHE_HOME", ".cache") / ProductFolderName() : S().cache;
    return Ensure(dir, "cache");
}

fs::path Folders::UserPictures() {
    // The variable set in the environment wins over the user-dirs file, as the desktop does it.
    std::string v = Env("XDG_PICTURES_DIR");
    if (!v.empty() && v.front() == '/') return fs::path(v).lexically_normal();
    fs::path base = UserDir("PICTURES", "Pictures");
    if (base.empty()) base = NoHome("pictures") / "Pictures";
    return base;
}

fs::path Folders::Pictures() { return Ensure(UserPictures() / ProductFolderName(), "pictures"); }

std::string Folders::ProductFolderName() {
    std::string name = Settings::GetString("productName", Settings::kDefaultProductName);
    // The name must stay a single path component: "A/B" would make two levels and ".." would leave
    // the base folder. The limit is 128 bytes, not characters.
    bool safe = !name.empty() && name != "." && name != ".." && name.size() <= 128;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') safe = false;
    if (safe) return name;
    // Remembers the last refused name, so a different bad name is reported again.
    if (S().refusedName != name) {
        S().refusedName = name;
        Log::Warning(std::string("Folders: the product name cannot be a folder name; using ") +
                     Settings::kDefaultProductName);
    }
    return Settings::kDefaultProductName;
}

void Folders::Reset() { S() = State{}; }

}  // namespace engine
