#pragma once
#include <functional>
#include <string>
#include <string_view>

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
    // While set, accepted links go to the hook instead of the desktop (tests).
    using OpenURLHook = std::function<void(const std::string& url)>;
    static void SetOpenURLHook(OpenURLHook hook);

    // Clears the quit request, the platform override and the link hook (tests).
    static void Reset();
};

}  // namespace engine
