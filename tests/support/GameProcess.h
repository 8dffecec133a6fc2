#pragma once
// Runs the real game executable from a test, as a player's shell would, and reads back its output.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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
