/*
 * Checks which anchor is current for a position type: the one enabled last wins, and when it is
 * deactivated or destroyed the one enabled before it takes over. The lookup for dialogs has a
 * second step, a search by object name, so it can answer with no enabled anchor at all.
 */
#include "ui/dialogs/FinalPosition.h"

#include <gtest/gtest.h>

#include "tests/ui/dialogs/DialogFixture.h"

using engine::LogLevel;
using Type = FinalPosition::PositionType;

namespace {

class FinalPositionTest : public dialogtest::DialogTest {};

TEST_F(FinalPositionTest, TheAnchorEnabledLastWinsAndDisablingItGivesBackTheOther) {
    auto* coins = MakeAnchor("CoinIcon", canvas, Type::Money)->GetComponent<FinalPosition>();
    auto* topBar = MakeAnchor("TopBarCoins", canvas, Type::Money)->GetComponent<FinalPosition>();
    EXPECT_EQ(FinalPosition::GetFinalPosition(Type::Money), topBar);

    topBar->gameObject()->SetActive(false);
    EXPECT_EQ(FinalPosition::GetFinalPosition(Type::Money), coins);
    topBar->gameObject()->SetActive(true);
    EXPECT_EQ(FinalPosition::GetFinalPosition(Type::Money), topBar);

    engine::Destroy(topBar->gameObject());
    // Destruction is carried out at the end of a frame, so one has to pass first.
    Frames(1);
    EXPECT_EQ(FinalPosition::GetFinalPosition(Type::Money), coins);
    EXPECT_EQ(FinalPosition::GetFinalPosition(Type::Gold), nullptr);
}

TEST_F(FinalPositionTest, TheDialogAnchorFallsBackToTheObjectNamedFWindow) {
    EXPECT_EQ(FinalPosition::GetFWindow(), fwindow->transform());
    fwindow->GetComponent<FinalPosition>()->SetEnabled(false);
    EXPECT_EQ(FinalPosition::GetFWindow(), fwindow->transform());
    // With the component disabled, the name was the last way to find it.
    fwindow->name = "Popups";
    EXPECT_EQ(FinalPosition::GetFWindow(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FinalPosition: the scene has no FWindow anchor"));
}

}  // namespace
