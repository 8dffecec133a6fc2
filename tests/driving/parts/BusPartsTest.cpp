// The parts fitted to the eight buses work on the real templates.
#include <gtest/gtest.h>

#include "driving/parts/ScrewGhostEffect.h"
#include "driving/parts/WheelParts.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
// Templates load from the game's own data folder, so these tests exercise what ships rather than
// rigs built by hand. The input axes are set through static calls and would outlast a test, which
// is why TearDown puts both back to 0 before the engine fixture closes down.
class BusPartsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/data/Resources");
    }
    void TearDown() override {
        Input::SetAxis("Vertical", 0);
        Input::SetAxis("Horizontal", 0);
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(BusPartsTest, EveryBusCarriesItsFanLightsAndWheelReporters) {
    Log::Capture log;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // The template name is built from the number, so n = 3 loads "Bus/car3".
        GameObject* bus = Instantiate(Resources::Load<Template>("Bus/car" + std::to_string(n)));
        ASSERT_NE(bus, nullptr);
        Transform* fan = bus->transform()->Find("m_axis");
        ASSERT_NE(fan, nullptr);
        EXPECT_NE(fan->GetComponent<ScrewGhostEffect>(), nullptr);
        EXPECT_NE(fan->GetComponent<ScrewRotationGhostEffect>(), nullptr);
        EXPECT_EQ(bus->GetComponentsInChildren<BackLight>().size(), 2u);
        EXPECT_EQ(bus->GetComponentsInChildren<WheelColiiderEnter>().size(), 4u);
        // Car 7 is the bus with struts, one for each of its four wheels; on the other seven a
        // single AxisForward fails the test.
        EXPECT_EQ(bus->GetComponentsInChildren<AxisForward>().size(), n == 7 ? 4u : 0u);
        Destroy(bus);
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(BusPartsTest, TheFanSpinsWithTheWheelsAndTheTailLightGlowsInATurn) {
    vehicletest::Road(-20, 600);
    // The bus starts 1.5 up and gets a second to drop onto the road and settle before the fan's
    // resting speed is read.
    GameObject* bus = Instantiate(Resources::Load<Template>("Bus/car7"), Vector3(0, 1.5f, 0), Quaternion::identity());
    Seconds(1);
    auto* fan = bus->transform()->Find("m_axis")->GetComponent<ScrewGhostEffect>();
    EXPECT_LT(std::fabs(fan->speed()), 50.f);
    auto* ctl = bus->GetComponent<CarControllerV2>();
    ctl->AIController = true;  // gas as written, whatever the graph does
    ctl->canControl = true;
    ctl->gasInput = 1;
    Input::SetAxis("Vertical", 1);
    Seconds(4);
    EXPECT_GT(ctl->speed(), 20.f);
    // A limit of 500 lies far above the 50 allowed at rest, so slow drift can't pass for a fan
    // driven by the wheels.
    EXPECT_GT(fan->speed(), 500.f);
    // The same axis leans the bus, so the turn comes once it is up to speed.
    Input::SetAxis("Horizontal", -1);
    Seconds(1);
    SpriteRenderer* left = bus->transform()->Find("BackLightL")->GetComponent<SpriteRenderer>();
    SpriteRenderer* right = bus->transform()->Find("BackLightR")->GetComponent<SpriteRenderer>();
    // The axis at -1 must light the left lamp while the right one stays dark, so swapped sides
    // fail here.
    EXPECT_GT(left->color().a, 0.9f);
    EXPECT_LT(right->color().a, 0.1f);
    // The monster bus's struts point at their wheels.
    Transform* strut = bus->transform()->Find("StrutFL");
    Transform* wheel = bus->GetComponent<CarControllerV2>()->FrontLeftWheelTransform.get();
    // The direction is taken from the positions after the drive, so the strut must have followed
    // its wheel as the suspension moved.
    Vector3 to = wheel->position() - strut->position();
    EXPECT_LT(Vector3::Angle(strut->forward(), to), 1.f);
}
