/*
 * Checks how a drop-down works with enums: the registered names become its choices, and the chosen
 * text is turned back into a member. The enums are declared first and their names registered
 * outside the anonymous namespace, before the tests that need them. Text or numbers that match no
 * member are refused with an error, and the caller's variable keeps its value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/ui/dropdown/DropDownFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

enum class BannerOption { None = 0, ForcePromotBanner = 1 };
// Listed out of order, with a negative member, as a platform list is.
enum class Platform { Unknown = -1, Android = 0, IOS = 1, Android_TapTap = 2 };
// Unsigned, and with the larger value declared first, so declaration order and value order differ.
enum class Corner : unsigned { Bottom = 1, Top = 0 };

}  // namespace

// Each name is paired with its value, and the order of the pairs is free: IOS stands before
// Android below, yet Android (0) comes first in the list.
ENGINE_ENUM_NAMES(BannerOption, {"None", BannerOption::None}, {"ForcePromotBanner", BannerOption::ForcePromotBanner})
ENGINE_ENUM_NAMES(Platform, {"Unknown", Platform::Unknown}, {"IOS", Platform::IOS}, {"Android", Platform::Android},
                  {"Android_TapTap", Platform::Android_TapTap})
ENGINE_ENUM_NAMES(Corner, {"Bottom", Corner::Bottom}, {"Top", Corner::Top})

namespace {

using Strings = std::vector<std::string>;

class DropDownEnum : public uitest::DropDownTest {};

TEST_F(DropDownEnum, NamesInValueOrderWithNegativesLast) {
    // This is the order of the values read as unsigned numbers: 0, 1, 2 and then -1, which reads
    // as the largest.
    EXPECT_THAT(DropDownItem::GetEnumStringList<Platform>(), ElementsAre("Android", "IOS", "Android_TapTap", "Unknown"));
    EXPECT_THAT(DropDownItem::GetEnumStringList<Corner>(), ElementsAre("Top", "Bottom"));
    EXPECT_THAT(DropDownItem::GetEnumStringList<DropDownItem::DropDownDirction>(),
                ElementsAre("Up", "Down", "Left", "Right"));
}

TEST_F(DropDownEnum, ThePlayersPickReadsBackAsTheMember) {
    DropDownItem* dd = Build();
    dd->Init(BannerOption::None);
    EXPECT_THAT(Labels(dd), ElementsAre("None", "ForcePromotBanner"));
    EXPECT_EQ(dd->Value(), "None");
    ClickBox(dd);
    // Unfolding takes half a second; after 0.6 the list is at full size and the element can be
    // clicked.
    Seconds(0.6);
    ClickElement(dd, 1);
    BannerOption picked = BannerOption::None;
    EXPECT_TRUE(dd->TryGetEnumValue(picked));
    EXPECT_EQ(picked, BannerOption::ForcePromotBanner);
    EXPECT_EQ(dd->GetEnumValue<BannerOption>(), BannerOption::ForcePromotBanner);
}

TEST_F(DropDownEnum, AValueNamingNoMemberIsLoggedAndLeavesTheTarget) {
    DropDownItem* dd = Build();
    dd->Init(Platform::IOS);
    dd->SetValue("");
    Log::Capture log;
    Platform target = Platform::Android_TapTap;
    EXPECT_FALSE(dd->TryGetEnumValue(target));
    EXPECT_EQ(target, Platform::Android_TapTap);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parse Value() to  EnumType(Platform) Exception :"));
    EXPECT_EQ(dd->GetEnumValue<Platform>(), std::nullopt);
    // The text is a valid choice of this list, so Init accepts it and only the conversion to the
    // enum fails.
    dd->Init(Strings{"ios"}, "ios");
    EXPECT_FALSE(dd->TryGetEnumValue(target)) << "letter case counts";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parse Value(ios) to  EnumType(Platform) Exception :"));
}

TEST_F(DropDownEnum, ManyAtOnceWithAllOrSomeMembers) {
    DropDownItem* a = Build(true, "A");
    DropDownItem* b = Build(true, "B");
    DropDownItem::Init(Platform::Android, {a, b});
    EXPECT_THAT(a->itemList, ElementsAre("Android", "IOS", "Android_TapTap", "Unknown"));
    EXPECT_EQ(b->Value(), "Android");
    // Chosen members keep the order given, here IOS before Android, and are not sorted by value.
    // The null slot is passed over.
    DropDownItem::Init(std::vector<Platform>{Platform::IOS, Platform::Android}, Platform::Android, {a, nullptr, b});
    EXPECT_THAT(b->itemList, ElementsAre("IOS", "Android"));
    EXPECT_EQ(a->Value(), "Android");
}

TEST_F(DropDownEnum, AValueThatIsNoMemberShowsAsItsNumberAndIsRefused) {
    DropDownItem* dd = Build();
    Log::Capture log;
    // No name belongs to 7, so it is looked up as the text "7", which is not in the list, and the
    // value becomes empty.
    dd->Init(static_cast<Platform>(7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "didn't have a selection of Value(7)"));
    EXPECT_EQ(dd->Value(), "");
}

}  // namespace
