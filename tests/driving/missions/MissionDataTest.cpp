// The committed mission courses are what the generator writes today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(MissionData, CoursesMatchTheirGenerator) {
    const std::filesystem::path root(GAME_SOURCE_DIR);
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string cmd = "python3 " + (root / "apps/tools/make_missions.py").string() + " --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run python3 apps/tools/make_missions.py and commit its output";
}
