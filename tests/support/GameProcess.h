#pragma once
// Runs the real game executable from a test, as a player's shell would, and reads back its output.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace testsupport {

// A script's opening: from the start through the title's help onto the map screen.
inline constexpr const char* kTitleToMapScreen = R"(wait 2.5
expect-scene Cover
click Canvas/Cover/HelpButton
wait 1.2
click Canvas/Help/PlayButton
wait 1.2
expect-scene SceneSelect
)";

// The shown stunt's three buttons tapped one after another, then a moment for its rating.
inline constexpr const char* kTapThreeStuntButtons = R"(click Canvas/HUD/StuntPanel/Buttons/StuntButton1
frames 2
click Canvas/HUD/StuntPanel/Buttons/StuntButton2
frames 2
click Canvas/HUD/StuntPanel/Buttons/StuntButton3
wait 0.3
)";

// A script's opening on a save where `level` is open: from the title through the garage's level
// panel into the level, past the ad before it.
inline std::string TitleToLevel(int level) {
    return "wait 2.5\nexpect-scene Cover\nclick Canvas/Cover/PlayButton\nwait 3.2\nexpect-scene Garage\n"
           "click Canvas/GarageScreen/Play\nframes 2\nclick Canvas/LevelPanel/Pages/Level_" + std::to_string(level - 1) +
           "\nwait 3.2\nexpect-scene ingame\nclick AdNetworkInterstitial/Close\n";
}

// Runs a shell command; its standard output and error go to `output`. The exit code, or -1 when
// it did not exit by itself.
inline int RunCommand(const std::string& cmd, std::string* output) {
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) *output += buf;
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game of this build with these arguments (say --headless for a run without a window).
inline int RunGame(const std::string& args, std::string* output) {
    return RunCommand(std::string(GAME_BINARY_DIR) + "/apps/game/game " + args, output);
}

// The game headless on the shipped data, on a save holding these whole-number values, playing
// `script`; the exit code, or -1 when the save could not be made. The save goes after the run.
inline int PlayOnSave(const std::string& name, const std::vector<std::pair<std::string, int>>& prefs,
                      const std::string& script, std::string* output) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    if (!engine::Prefs::Open(dir / "save/prefs.db")) return -1;
    for (const auto& [key, value] : prefs) engine::Prefs::SetInt(key, value);
    engine::Prefs::Close();
    std::ofstream(dir / "play.txt") << script;
    const std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    const int code = RunGame("--headless --data " + data + " --save " + (dir / "save").string() + " --script " +
                                 (dir / "play.txt").string(),
                             output);
    fs::remove_all(dir);
    return code;
}

// The game of this build in a window of `size` ("WxH", at most 1280x720) on a virtual X display
// of its own, with `env` ("NAME=value ...") set; args follow --window --size. Leaks are not
// checked in the child: the system's GL driver and desktop bus keep allocations to the end.
inline int RunGameInWindow(const std::string& args, std::string* output, const std::string& size = "1280x720",
                           const std::string& env = "") {
    const int display = 500 + static_cast<int>(::getpid() % 400);
    const std::string cmd = "xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 1280x720x24' env ASAN_OPTIONS=detect_leaks=0 " + env + " " + GAME_BINARY_DIR +
                            "/apps/game/game --window --size " + size + " " + args;
    int code = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        output->clear();
        code = RunCommand(cmd, output);
        // Two servers can still race for one display number; only that is worth another go.
        if (output->find("Xvfb failed to start") == std::string::npos) break;
    }
    return code;
}

}  // namespace testsupport
