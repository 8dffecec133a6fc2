// Main of every test program: the types of what it links register once, before any test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"

namespace {

// The data is found from the source folder whatever folder the program is started from, and
// nothing a test runs reaches the user's own home: caches, saves and pictures go to a folder
// of this process, removed at the end.
std::filesystem::path IsolateFromTheUser() {
    if (::chdir(GAME_SOURCE_DIR) != 0) std::perror("chdir " GAME_SOURCE_DIR);
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return {};
    }
    const std::filesystem::path home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path home = IsolateFromTheUser();
    engine::RegisterLinkedTypes();
    // A template that cannot be found fails the test, unless the test captures the log to look
    // for that error itself: a fixture must not run on quiet defaults instead of the real data.
    engine::Log::SetUncaughtErrorHook([](const engine::LogEntry& entry) {
        if (entry.message.starts_with("Resources: no template at")) ADD_FAILURE() << entry.message;
    });
    // ctest names the cases of one process by a filter; GAME_TEST_CASES says how many it must
    // select, so a filter that misses a case fails instead of passing with nothing run.
    const int failed = RUN_ALL_TESTS();
    engine::Log::SetUncaughtErrorHook(nullptr);
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
    const char* expected = std::getenv("GAME_TEST_CASES");
    const int selected = testing::UnitTest::GetInstance()->test_to_run_count();
    if (expected != nullptr && std::to_string(selected) != expected) {
        std::fprintf(stderr, "the filter selected %d cases, not %s\n", selected, expected);
        return 1;
    }
    return failed;
}
