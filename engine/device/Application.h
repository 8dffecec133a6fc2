#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// What the game is and where its files are, from the settings file and the configured folders
// (see Device::Configure). Folders come without a trailing slash. Main thread only.
class Application {
public:
    Application() = delete;

    static std::string productName();
    static std::string identifier();
    static std::string version();
    static std::string companyName();

    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // Tests act as another platform with this; Reset goes back to the real one.
    static void SetPlatform(RuntimePlatform platform);

    // The language of the user's locale (LC_ALL, LC_MESSAGES, then LANG) as a name: "English",
    // "Chinese", "German", ... "Unknown" for a language the game has no name for.
    static std::string systemLanguage();
    // The locale's language and region as given, e.g. "zh_TW"; "C" when none is set.
    static std::string systemLocale();

    // Asks the frame loop to end after this frame.
    static void Quit();
    static bool isQuitRequested();

    static std::string persistentDataPath();   // the save folder
    static std::string temporaryCachePath();
    static std::string picturesPath();
    static std::string dataPath();
    static std::string streamingAssetsPath();  // dataPath + "/StreamingAssets"

    // Opens a web, store or mail link with the desktop's handler. Only http, https, market
    // and mailto links are opened; others are refused with a log line. False when refused or
    // the handler could not be started.
    static bool OpenURL(std::string_view url);
    // The same, limited to the given schemes (links that come from downloaded data).
    static bool OpenURL(std::string_view url, std::initializer_list<std::string_view> allowedSchemes);
    // Environment variables that hold secrets: left out of the environment of every program
    // the game starts (the link handler).
    static void HideFromChildProcesses(std::string variableName);
    // A secret given through the environment: read, kept in memory and removed from the
    // environment (and hidden as above), so no program started later can see it. Later calls
    // give the kept value unless the variable was set again meanwhile. Empty when never set.
    static std::string TakeEnvironmentSecret(const std::string& variableName);
    // Drops every kept secret (tests that start again without one).
    static void ForgetEnvironmentSecrets();
    // The environment ("NAME=value" entries) such a program gets.
    static std::vector<std::string> ChildEnvironment();
    // While set, accepted links go to the hook instead of the desktop (tests).
    using OpenURLHook = std::function<void(const std::string& url)>;
    static void SetOpenURLHook(OpenURLHook hook);

    // Clears the quit request, the platform override and the link hook (tests).
    static void Reset();
};

}  // namespace engine
