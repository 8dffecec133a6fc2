// The stunt course in the level scene: the ramp throws the vehicle into stunt time, and the
// landing after it pays the nitro bonus once; the lean buttons report the lean, and a lean held
// on the road never tips a bus over.
#include "driving/stunts/StuntButton.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/driving/level/LevelFixture.h"

using namespace engine;

namespace {

class StuntCourseTest : public leveltest::LevelTest {};

TEST_F(StuntCourseTest, TheRampStartsStuntTimeAndTheLandingPaysNitro) {
    CarParkGameRule* rules = Play(6, "car1");
    ASSERT_TRUE(rules && rules->player);
    StuntUIControl* c = rules->stuntUIControl.get();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->stuntButtonBasePositions.size(), 9u);
    PastCountDown();
    // The lean-back button, held, tells the rules the lean for the flip counter.
    Press({95, 95});
    EXPECT_TRUE(rules->down);
    EXPECT_EQ(rules->dir, -1);
    Release({95, 95});
    EXPECT_FALSE(rules->down);
    EXPECT_EQ(rules->dir, 0);
    Input::SetAxis("Vertical", 1);
    bool sawStunt = false;
    float nosBefore = -1;
    for (int i = 0; i < 600 && !sawStunt; ++i) {
        nosBefore = c->carNosValue();
        Frames(1);
        sawStunt = c->currentStuntState;
    }
    ASSERT_TRUE(sawStunt) << "z=" << rules->player->transform()->position().z;
    EXPECT_FLOAT_EQ(Physics::gravity().y, -18);
    Seconds(0.3);
    EXPECT_TRUE(c->stuntButtonList[0]->gameObject()->activeSelf());
    // No taps: the stunt fails, the flight ends, the vehicle lands.
    Seconds(4);
    Input::SetAxis("Vertical", 0);
    EXPECT_FALSE(c->currentStuntState);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.5f);
    EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
    EXPECT_EQ(c->triggerInStuntAreaCount(), 0);
    EXPECT_FLOAT_EQ(c->carNosValue(), std::min(nosBefore + c->nosValueAdjustOffset, c->carMaxNosValue()));
    EXPECT_EQ(c->stuntTotalScore, 0);
}

// The lean pitches the bus on the road as well as in the air: held either way with the gas, at
// the strongest upgrade, it lifts no bus past its wheels on the first course's flat and hills.
TEST_F(StuntCourseTest, ALeanHeldOnTheRoadNeverTipsABusOver) {
    for (int bus = 1; bus <= 8; ++bus) {
        const std::string key = "car" + std::to_string(bus);
        SCOPED_TRACE(key);
        RecordDataExtensions::TryGetCustom<CarRecord>(key)->set_nowLevel(5);  // the top upgrade
        CarParkGameRule* rules = Play(1, key);
        ASSERT_TRUE(rules && rules->player);
        Seconds(1.4);
        Click({640, 360});  // the driving tip
        PastCountDown();
        Transform* t = rules->player->transform();
        float lowest = 1;
        Input::SetAxis("Vertical", 1);
        for (float lean : {1.0f, -1.0f}) {
            Input::SetAxis("Horizontal", lean);
            for (int i = 0; i < 60 * 4; ++i) {
                Frames(1);
                lowest = std::min(lowest, t->up().y);
            }
        }
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
        EXPECT_GT(lowest, 0.5f) << "z=" << t->position().z;
        EXPECT_FALSE(rules->isFail);
    }
}

}  // namespace
