// Main of every test program: the types of what it links register once, before any test.
#include <gtest/gtest.h>

#include "engine/core/Registration.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::RegisterLinkedTypes();
    return RUN_ALL_TESTS();
}
