// Main of every test program: the types of what it links register once, before any test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Registration.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::RegisterLinkedTypes();
    // ctest names the cases of one process by a filter; GAME_TEST_CASES says how many it must
    // select, so a filter that misses a case fails instead of passing with nothing run.
    const int failed = RUN_ALL_TESTS();
    const char* expected = std::getenv("GAME_TEST_CASES");
    const int selected = testing::UnitTest::GetInstance()->test_to_run_count();
    if (expected != nullptr && std::to_string(selected) != expected) {
        std::fprintf(stderr, "the filter selected %d cases, not %s\n", selected, expected);
        return 1;
    }
    return failed;
}
