#include <gtest/gtest.h>

#include <algorithm>

#include "core/bus/NotificationCenter.h"
#include "core/sound/SoundSetting.h"
#include "driving/cameras/Camera2d.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A rig as the level scene builds it: slots along the side of the road, each farther out.
class Camera2dTest : public enginetest::EngineTest {
protected:
    Camera2d* rig = nullptr;
    Transform* body = nullptr;
    Transform* lens = nullptr;
    GameObject* car = nullptr;
    Rigidbody* carBody = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Camera2d::riderBody = nullptr;
        GameObject* go = GameObject::Create("CameraRig");
        rig = go->AddComponent<Camera2d>();
        body = GameObject::Create("Body")->transform();
        body->SetParent(go->transform(), false);
        lens = GameObject::Create("Camera")->transform();
        lens->SetParent(body, false);
        rig->ccamera = body;
        for (int i = 0; i < 4; ++i) {
            Transform* slot = GameObject::Create("Slot" + std::to_string(i))->transform();
            slot->SetParent(go->transform(), false);
            slot->SetLocalPosition({-10.0f - 5 * i, 1.0f + i, 0});
            slot->SetLocalEulerAngles({5.0f * i, 90, 0});
            rig->cams.push_back(slot);
        }
        car = GameObject::Create("Car");
        car->tag = "Player";
        carBody = car->AddComponent<Rigidbody>();
        carBody->SetUseGravity(false);
        rig->target = car->transform();
    }
    void Drive(float speed) {
        carBody->SetVelocity({0, 0, speed});
        Frames(1);
    }
    void Post(const char* name) { NotificationCenter::DefaultCenter()->PostNotification(nullptr, name); }
};

TEST_F(Camera2dTest, TheSpeedPicksTheSlotAtItsBoundaries) {
    struct Case {
        float speed;
        int slot;
    } cases[] = {{0, 0}, {2, 0}, {2.01f, 1}, {15, 1}, {30, 1}, {30.01f, 2}, {80, 2}, {-40, 2}, {1, 0}};
    for (const Case& c : cases) {
        Drive(c.speed);
        EXPECT_EQ(rig->nowIndex, c.slot) << c.speed << " units/s";
    }
    // Without a rigid body the slot stays.
    rig->target = GameObject::Create("Walker")->transform();
    rig->nowIndex = 1;
    Frames(3);
    EXPECT_EQ(rig->nowIndex, 1);
    EXPECT_EQ(rig->targetRigidbody(), nullptr);
}

TEST_F(Camera2dTest, TheBodyEasesTowardItsSlotAtTheGameTimeRate) {
    car->transform()->SetPosition({0, 3, 50});
    rig->nowIndex = 2;
    rig->autoChange = false;
    Frames(1);
    // The rig stands on the car at once; the body covers changeSpeed x dt of the way.
    EXPECT_EQ(rig->transform()->position(), Vector3(0, 3, 50));
    Vector3 slot = rig->cams[2]->localPosition();
    EXPECT_TRUE(Vector3::Approximately(body->localPosition(), slot * (10.0f / 60), 1e-4f));

    struct Case {
        float scale;
        float share;  // of the remaining way covered in one frame
    } cases[] = {{0, 0}, {0.5f, 5.0f / 60}, {1, 10.0f / 60}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.scale);
        Vector3 from = body->localPosition();
        car->transform()->SetPosition({0, 3, 60});
        Frames(1);
        EXPECT_EQ(rig->transform()->position(), Vector3(0, 3, 60)) << c.scale;
        Vector3 want = from + (slot - from) * c.share;
        EXPECT_TRUE(Vector3::Approximately(body->localPosition(), want, 1e-4f)) << c.scale;
        car->transform()->SetPosition({0, 3, 50});
    }
    Time::SetTimeScale(1);
    Seconds(2);
    EXPECT_TRUE(Vector3::Approximately(body->localPosition(), slot, 1e-3f));
    EXPECT_TRUE(Quaternion::Approximately(body->rotation(), rig->cams[2]->localRotation(), 0.1f));
}

TEST_F(Camera2dTest, WithoutATargetOrASlotTheCameraStaysWhereItIs) {
    Frames(10);
    Vector3 rigAt = rig->transform()->position(), bodyAt = body->localPosition();
    // Cleared at the end of a level, or destroyed with the vehicle.
    rig->target = nullptr;
    car->transform()->SetPosition({0, 0, 30});
    Frames(5);
    EXPECT_EQ(rig->transform()->position(), rigAt);
    EXPECT_EQ(body->localPosition(), bodyAt);
    rig->target = car->transform();
    Destroy(car);
    Frames(1);
    rigAt = rig->transform()->position();
    bodyAt = body->localPosition();
    Frames(5);
    EXPECT_EQ(rig->transform()->position(), rigAt);
    EXPECT_EQ(body->localPosition(), bodyAt);
    EXPECT_EQ(rig->targetRigidbody(), nullptr);

    // A slot index with no slot: the body holds still and it is said once.
    GameObject* other = GameObject::Create("Other");
    rig->target = other->transform();
    rig->autoChange = false;
    rig->nowIndex = 7;
    Log::Capture log;
    Frames(5);
    EXPECT_EQ(body->localPosition(), bodyAt);
    auto entries = log.Entries();
    auto lines = std::count_if(entries.begin(), entries.end(),
                               [](const LogEntry& e) { return e.message.find("slot 7") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    rig->cams.clear();
    rig->nowIndex = 0;
    Frames(2);
    EXPECT_TRUE(log.Contains("slot 0"));
    EXPECT_EQ(body->localPosition(), bodyAt);
}

TEST_F(Camera2dTest, CloseUpsFollowTheRiderUntilTheSpeedRuleIsBack) {
    Transform* pelvis = GameObject::Create("dollPelvis")->transform();
    pelvis->SetPosition({0, 2, 5});
    Camera2d::riderBody = [pelvis] { return pelvis; };
    Drive(10);
    ASSERT_EQ(rig->nowIndex, 1);

    Post("DeathCamera");
    Frames(1);
    EXPECT_EQ(rig->target.get(), pelvis);
    EXPECT_EQ(rig->nowIndex, 0);
    EXPECT_FALSE(rig->autoChange);
    EXPECT_FLOAT_EQ(rig->changeSpeed, 10);
    EXPECT_FLOAT_EQ(rig->angleSpeed, 1000);
    EXPECT_EQ(rig->transform()->position(), pelvis->position());
    EXPECT_EQ(lens->localPosition(), Vector3::zero());  // no shake for this one
    // The pelvis has no rigid body, and the slot does not follow speed anyway.
    Seconds(1);
    EXPECT_EQ(rig->nowIndex, 0);

    // The save-me respawn gives the car back and turns the speed rule on again.
    rig->target = car->transform();
    rig->autoChange = true;
    rig->changeSpeed = 1;
    rig->angleSpeed = 1.5f;
    Drive(40);
    EXPECT_EQ(rig->nowIndex, 2);

    // Without a rider to look at, a close-up keeps the current target.
    Camera2d::riderBody = nullptr;
    Log::Capture log;
    Post("ShakeCamera");
    Frames(1);
    EXPECT_EQ(rig->target.get(), car->transform());
    EXPECT_EQ(rig->nowIndex, 3);
    EXPECT_TRUE(log.Contains("no rider"));
}

TEST_F(Camera2dTest, TheExplosionShakeDiesDownAndComesBackToRest) {
    Frames(1);
    Post("ShakeCamera");
    float early = 0, late = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        float off = lens->localPosition().magnitude();
        if (frame < 30) early = std::max(early, off);
        if (frame >= 90) late = std::max(late, off);
    }
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(late, early * 0.5f);
    Frames(5);
    EXPECT_TRUE(Vector3::Approximately(lens->localPosition(), Vector3::zero(), 1e-4f));
    EXPECT_EQ(rig->nowIndex, 3);
}

// Zones along the road, met by a car at 10 units/s: the rig carries a trigger on a kinematic body.
TEST_F(Camera2dTest, ZonesHoldTheirSlotWhileTheRigIsInside) {
    auto solid = [](GameObject* go) {
        go->AddComponent<BoxCollider>()->SetSize(Vector3::one());
    };
    solid(car);
    GameObject* rigObject = rig->gameObject();
    auto* rigTrigger = rigObject->AddComponent<BoxCollider>();
    rigTrigger->SetIsTrigger(true);
    rigObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto zone = [](const char* name, float z0, float z1, const char* tag, int index) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition({0, 0, (z0 + z1) / 2});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({4, 4, z1 - z0});
        box->SetIsTrigger(true);
        if (index >= 0) go->AddComponent<CameraTriggerInfo>()->index = index;
        return go;
    };
    GameObject* a = zone("A", 20, 30, "CAM", 3);
    auto clip = AudioClip::Create("wind", 44100 * 20, 1, 44100);
    auto* wind = a->AddComponent<AudioSource>();
    wind->clip = clip.get();
    zone("C", 26, 36, "CAM", 2);        // overlaps A and is entered after it
    zone("Bare", 44, 48, "CAM", -1);    // tagged but without a zone component
    zone("Untagged", 54, 58, "Untagged", 3);
    carBody->SetVelocity({0, 0, 10});

    struct Step {
        double at;  // seconds since the start; the car is at 10 x at
        int slot;
        bool inside;
    } steps[] = {{1.0, 1, false}, {2.3, 3, true}, {2.9, 2, true}, {3.4, 2, true},
                 {4.0, 1, false}, {4.6, 1, false}, {5.6, 1, false}};
    double now = 0;
    for (const Step& s : steps) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(rig->nowIndex, s.slot) << "at z " << car->transform()->position().z;
        EXPECT_EQ(rig->isInTriiger, s.inside) << "at z " << car->transform()->position().z;
        if (s.at == 2.3) {
            // The car's arrival started the zone's own sound, under the sound switch.
            EXPECT_TRUE(wind->isPlaying());
            EXPECT_EQ(wind, static_cast<AudioSource*>(a->GetComponent<CameraTriggerInfo>()->audioSource.get()));
            bool listed = false;
            for (auto& source : SoundSetting::additionSoundList) listed = listed || source.get() == wind;
            EXPECT_TRUE(listed);
        }
    }
}

}  // namespace
