// The side view's background: the far layer wraps in its range and never climbs above where it
// started, and the clouds and birds play in stunt time high in the air.
#include <gtest/gtest.h>

#include "driving/cameras/Camera2d.h"
#include "driving/stunts/StuntAreaBg.h"
#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "tests/driving/level/LevelFixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Joins one background to a camera, a car and a stunt display. The tests move the camera or the
// car and set the display's state, then let frames run and read the layers and particle systems.
class StuntAreaBgTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::SetGravity(Vector3::zero());
        GameObject* view = GameObject::Create("View");
        // The view stays inactive until its lists and references are filled, so the background
        // does not start half wired.
        view->SetActive(false);
        far = GameObject::Create("Far");
        far->transform()->SetParent(view->transform(), false);
        // The starting height of 5 is the ceiling for the layer in the tests.
        far->transform()->SetLocalPosition({0, 5, 150});
        GameObject* clouds = GameObject::Create("Clouds");
        clouds->transform()->SetParent(view->transform(), false);
        cloud = clouds->AddComponent<ParticleSystem>();
        // Neither system plays by itself, so a playing one has been started by the background.
        cloud->main.playOnAwake = false;
        GameObject* birdsGo = GameObject::Create("Birds");
        // The birds stand outside the view and are handed over in a list; the clouds are a child
        // of it and get collected by the call further down.
        birds = birdsGo->AddComponent<ParticleSystem>();
        birds->main.playOnAwake = false;
        bg = view->AddComponent<StuntAreaBg>();
        bg->bgViews = {far};
        // The range is 100 wide, so a layer that leaves one end comes back 100 further on.
        bg->bgViewXPositionLimits = {{-50, 50}};
        bg->moveScale = 1;
        bg->moveYScale = 1;
        bg->cloudHeight = 12;
        bg->birdParticleEmitters = {birds};
        GameObject* cam = GameObject::Create("Camera");
        bg->followCamera = cam->AddComponent<Camera2d>();
        GameObject* car = GameObject::Create("Car");
        body = car->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        check = car->AddComponent<StuntAreaCheck>();
        ui = GameObject::Create("Stunts")->AddComponent<StuntUIControl>();
        check->stuntUiControl = ui;
        bg->targetStuntAreaCheck = check;
        view->SetActive(true);
        bg->GetCloudParticleSystem();
        Frames(1);
    }
    Transform* Cam() { return bg->followCamera->transform(); }

    GameObject* far = nullptr;
    ParticleSystem *cloud = nullptr, *birds = nullptr;
    StuntAreaBg* bg = nullptr;
    Rigidbody* body = nullptr;
    StuntAreaCheck* check = nullptr;
    StuntUIControl* ui = nullptr;
};

TEST_F(StuntAreaBgTest, TheFarLayerWrapsAndStaysBelowItsStartingHeight) {
    // The camera's z drives the layer's x: 60 - 100 = -40 and -51 + 100 = 49. Its height follows
    // the camera's: 10 gives 0 and -300 gives -310, while 500 would give 490 and is held at 5.
    struct Case {
        Vector3 camera;
        float x, y;
    } cases[] = {
        {{0, 10, 60}, -40, 0},     // past the range's end: wrapped round
        {{0, 10, -51}, 49, 0},
        {{0, 500, 0}, 0, 5},       // far above the start: held at the starting height
        {{0, -300, 0}, 0, -310},   // no lower bound by default
    };
    for (const auto& c : cases) {
        Cam()->SetPosition(c.camera);
        Frames(1);
        EXPECT_NEAR(far->transform()->localPosition().x, c.x, 1e-3f) << c.camera.z;
        EXPECT_NEAR(far->transform()->localPosition().y, c.y, 1e-3f) << c.camera.y;
    }
    // The single system below the view was found, and the birds outside it were not added.
    ASSERT_EQ(bg->cloudParticleSystems.size(), 1u);
}

TEST_F(StuntAreaBgTest, CloudsAndBirdsPlayInStuntTimeWhileRisingOrHigh) {
    // The car starts at 5, under the cloud height of 12, so its climb alone decides about the
    // clouds.
    check->transform()->SetPosition({0, 5, 0});
    body->SetVelocity({0, 6, 10});
    Frames(2);
    EXPECT_FALSE(cloud->isPlaying());  // no stunt time yet
    EXPECT_FALSE(birds->isPlaying());
    ui->currentStuntState = true;
    Frames(2);
    EXPECT_TRUE(cloud->isPlaying());  // below the cloud height but rising
    EXPECT_TRUE(birds->isPlaying());
    // Climbing at 6 for about half a second brings the car to roughly 8.4, still below 12, so
    // height has not taken over from climb.
    Seconds(0.5);
    EXPECT_GT(cloud->particleCount(), 0);
    body->SetVelocity({0, -6, 10});
    Frames(2);
    EXPECT_FALSE(cloud->isPlaying());  // falling below it
    // The birds ask for stunt time alone, so falling does not stop them.
    EXPECT_TRUE(birds->isPlaying());
    ui->currentStuntState = false;
    Frames(2);
    EXPECT_FALSE(birds->isPlaying());
}

TEST_F(StuntAreaBgTest, CarriedAlongARampsPathTheSpeedIsTheRidesNotTheStandingBodys) {
    GameObject* rampGo = GameObject::Create("Ramp");
    auto* ramp = rampGo->AddComponent<StuntTrigger>();
    // Without physics control the ramp moves the car along its path itself, which leaves the
    // body's velocity at zero.
    ramp->usePhysicControls = false;
    ramp->paths = {StuntPath{{{0, 0, 0}, {0, 0, 60}}}};
    ui->nosValue = 5;
    Frames(1);
    body->SetVelocity({0, 0, 20});
    ui->currentStuntState = true;
    // The check puts the car on the path using its present velocity, so the speed of 20 has to be
    // set before it.
    ramp->CheckPath(check);
    check->currentStuntTrigger = ramp;
    // At a steady 20 the 60 units would take exactly 3 s, so a longer ride proves that the slowing
    // is counted.
    EXPECT_GT(ramp->RideTime(check), 3.0f);  // 60 units, slowing from 20 to 6 per second
    Frames(3);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_GT(check->moveSpeed, 15);
    // The background has to take its speed from the ride; from the body it would read 0 and the
    // scenery would stop.
    EXPECT_NEAR(bg->currentSpeed.z, check->moveSpeed, 0.5f);
}

// The views and the cloud root the game ships, put together as the level does.
class ShippedSkyTest : public leveltest::LevelTest {};

TEST_F(ShippedSkyTest, OnEveryViewTheBirdsPlayThroughStuntTimeAtAnyHeightAndTheCloudsOnlyHighOrRising) {
    Physics::SetGravity(Vector3::zero());
    for (int v = 1; v <= 4; ++v) {
        SCOPED_TRACE("View/" + std::to_string(v));
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera2d>();
        // Build loads the view by name and ties it to the camera, and the assertions after it make
        // sure there are birds and clouds to look at.
        StuntAreaBg* bg = StuntAreaBg::Build("View/" + std::to_string(v), cam);
        ASSERT_TRUE(bg);
        ASSERT_FALSE(bg->birdParticleEmitters.empty());
        ASSERT_FALSE(bg->cloudParticleSystems.empty());
        GameObject* car = GameObject::Create("Car");
        auto* body = car->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* check = car->AddComponent<StuntAreaCheck>();
        auto* ui = GameObject::Create("Stunts")->AddComponent<StuntUIControl>();
        check->stuntUiControl = ui;
        bg->targetStuntAreaCheck = check;
        Frames(1);
        ui->currentStuntState = true;
        // The heights are taken relative to the view's own setting, so the cases hold whatever
        // height a view is given.
        const float h = bg->cloudHeight;
        // Just below and falling: no clouds. Just below and rising, or above and falling: clouds.
        // Far below and sinking slowly: none, though the birds go on.
        struct Case {
            float y, climb;
            bool clouds;
        } cases[] = {{h - 5, -6, false}, {h - 5, 6, true}, {h + 5, -6, true}, {h - 40, -1, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE("height " + std::to_string(c.y) + ", climb " + std::to_string(c.climb));
            car->transform()->SetPosition({0, c.y, 0});
            body->SetVelocity({0, c.climb, 10});
            // Two frames at a climb of 6 move the car by 0.2, far less than the distance of 5 to
            // the cloud height, so it stays on its side.
            Frames(2);
            for (auto& bird : bg->birdParticleEmitters) EXPECT_TRUE(bird && bird->isPlaying());
            for (auto& cloud : bg->cloudParticleSystems) EXPECT_EQ(cloud && cloud->isPlaying(), c.clouds);
        }
        // Ending stunt time must stop both kinds, whichever case came last.
        ui->currentStuntState = false;
        Frames(2);
        for (auto& bird : bg->birdParticleEmitters) EXPECT_FALSE(bird->isPlaying());
        for (auto& cloud : bg->cloudParticleSystems) EXPECT_FALSE(cloud->isPlaying());
        // The camera, car and display are made anew for each view, so the old ones go before the
        // next round.
        engine::Destroy(cam->gameObject());
        engine::Destroy(car);
        engine::Destroy(ui->gameObject());
        Frames(1);
    }
}

}  // namespace
