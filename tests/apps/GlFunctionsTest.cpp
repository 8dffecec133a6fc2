// The GL entry points come from the context's lookup; a driver that lacks one is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "apps/game/GlHeaders.h"

namespace {

int glFunctionsTestTarget;  // what every found entry point points at; never called

void* GlFunctionsTestLookupAll(const char*) { return &glFunctionsTestTarget; }
void* GlFunctionsTestLookupNoBlit(const char* name) {
    return std::strcmp(name, "glBlitFramebuffer") == 0 ? nullptr : &glFunctionsTestTarget;
}

TEST(GlFunctionsTest, TheTableFillsOnlyWhenTheDriverHasEveryEntryPoint) {
    using game::GlFunctions;
    std::string missing;
    ASSERT_TRUE(GlFunctions::Load(GlFunctionsTestLookupAll, &missing));
    EXPECT_EQ(reinterpret_cast<void*>(GlFunctions::Get().glDrawArrays), &glFunctionsTestTarget);
    EXPECT_EQ(reinterpret_cast<void*>(GlFunctions::Get().glViewport), &glFunctionsTestTarget);

    // One missing: named, and nothing of the earlier table is left to call.
    EXPECT_FALSE(GlFunctions::Load(GlFunctionsTestLookupNoBlit, &missing));
    EXPECT_EQ(missing, "glBlitFramebuffer");
    EXPECT_EQ(GlFunctions::Get().glDrawArrays, nullptr);
    EXPECT_EQ(GlFunctions::Get().glViewport, nullptr);
    GlFunctions::Clear();
}

}  // namespace
