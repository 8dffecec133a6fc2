// The speed readout (driving/debug) on a car driven down a road: its values follow every frame, and the GUI
// lines appear only while the readout is switched on.
#include <gtest/gtest.h>

#include <algorithm>

#include "driving/debug/RigidbodyInfos.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RigidbodyInfosTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        Input::SetAxis("Vertical", 0);
        EngineTest::TearDown();
    }
    static bool Drawn(const std::string& head) {
        const auto& list = GUI::DrawList();
        return std::any_of(list.begin(), list.end(),
                           [&](const GuiDrawCommand& c) { return c.text.rfind(head, 0) == 0; });
    }
};

TEST_F(RigidbodyInfosTest, FollowsTheCarAndDrawsOnlyWhenAskedTo) {
    vehicletest::Road(-20, 400);
    GameObject* car = vehicletest::BuildCar({0, 0.9f, 0});
    auto* infos = car->AddComponent<RigidbodyInfos>();
    infos->Reset();
    ASSERT_TRUE(infos->targetCar);
    ASSERT_TRUE(infos->targetRigidbody);
    Seconds(1);
    Input::SetAxis("Vertical", 1);
    Seconds(2);
    auto* ctl = car->GetComponent<CarControllerV2>();
    Frames(1);
    EXPECT_GT(infos->tempSpeed, 5);
    EXPECT_NEAR(infos->tempSpeed, car->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f, 0.5f);
    EXPECT_FLOAT_EQ(infos->controlv2MaxSpeed, ctl->maxspeed);
    EXPECT_NEAR(infos->controlv2Speed, ctl->speed(), 0.5f);
    EXPECT_FALSE(Drawn("Real Speed:"));

    infos->SetShowGUIInfo(true);
    Frames(1);
    EXPECT_TRUE(Drawn("V2 Speed:"));
    EXPECT_TRUE(Drawn("V2 Max Speed:100.0"));  // one decimal
    EXPECT_TRUE(Drawn("Real Speed:"));
    // Three blank lines come first, so the first value sits on the fourth line.
    const auto& list = GUI::DrawList();
    auto first = std::find_if(list.begin(), list.end(), [](const GuiDrawCommand& c) { return !c.text.empty(); });
    ASSERT_NE(first, list.end());
    EXPECT_EQ(first - list.begin(), 3);
}

}  // namespace
