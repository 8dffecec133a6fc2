#pragma once
// Runs the real game executable from a test, as a player's shell would, and reads back its output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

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

}  // namespace testsupport
