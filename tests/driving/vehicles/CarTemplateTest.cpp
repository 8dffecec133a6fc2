/*
 * Loads a car template from the test's own resource folder, instantiates it one unit above a road
 * and compares the finished parts with the expected mass, constraints, wheel references, friction
 * and layer mask. The car then settles for a second before ground contact and centre of mass are
 * read, and drives for six seconds with gasInput at 1. The log capture opens before the load, so
 * an error logged at a later stage fails the test too.
 */
#include <gtest/gtest.h>

#include "driving/vehicles/CarControllerV2.h"
#include "driving/vehicles/VehiclePhysicsComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class CarTemplateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/tests/driving/vehicles/fixtures/Resources");
    }
    void TearDown() override {
        // The root is static and outlives the test, so the default path goes back before another
        // test loads resources.
        Resources::SetRoot("data/Resources");
        EngineTest::TearDown();
    }
};
}  // namespace

// A vehicle template sets every physics part from its file, and the copy drives.
TEST_F(CarTemplateTest, TemplateBuildsADrivableCar) {
    Log::Capture log;
    vehicletest::Road(-20, 400);
    auto* tpl = Resources::Load<Template>("Bus/TestCar");
    ASSERT_NE(tpl, nullptr);
    GameObject* car = Instantiate(tpl, Vector3(0, 1, 0), Quaternion::identity());
    auto* ctl = car->GetComponent<CarControllerV2>();
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_NE(ctl, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 1200);
    EXPECT_EQ(static_cast<int>(rb->constraints()), 98);
    EXPECT_EQ(ctl->_wheelTypeChoise, WheelType::AWD);
    ASSERT_TRUE(ctl->FrontLeftWheelCollider);
    EXPECT_EQ(ctl->FrontLeftWheelCollider->gameObject()->name, "WheelFL");
    EXPECT_FLOAT_EQ(ctl->RearRightWheelCollider->forwardFriction.stiffness, 1.2f);
    // Two of the layers are looked up by name, so the check holds whatever index they have.
    EXPECT_EQ(ctl->wheelDetechLayerMask.value,
              (1 << 0) | (1 << LayerMask::NameToLayer("Ground")) | (1 << LayerMask::NameToLayer("Road")));
    Seconds(1);
    EXPECT_TRUE(ctl->GetIsHitGround());
    EXPECT_TRUE(Vector3::Approximately(rb->centerOfMass(), {0, -0.25f, 0.1f}, 1e-3f));
    ctl->AIController = true;
    ctl->gasInput = 1;
    Seconds(6);
    EXPECT_GT(ctl->speed(), 70.f);
    EXPECT_LT(ctl->speed(), 76.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
