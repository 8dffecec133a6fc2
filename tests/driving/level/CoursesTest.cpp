// The first courses that ask only for the finish are won by holding the gas, within their
// clocks, with each bus.
#include <vector>

#include "driving/vehicles/CarControllerV2.h"
#include "engine/input/Input.h"
#include "tests/driving/level/LevelFixture.h"
#include "tests/support/BuildKind.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

// One test per course, so the courses play side by side.
class CoursesTest : public LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(CoursesTest, IsWonByHoldingTheGasWithEachBus) {
    const int level = GetParam();
    for (const char* car : {"car1", "car4", "car7", "car8"}) {
        SCOPED_TRACE(std::string("level ") + std::to_string(level) + " " + car);
        CarParkGameRule* rules = Play(level, car);
        ASSERT_TRUE(rules->player);
        if (level == 1) {
            Seconds(1.4);
            Click({640, 360});  // the driving tip
        }
        PastCountDown();
        Input::SetAxis("Vertical", 1);
        float clock = rules->time;
        double t = 0;
        while (!rules->isWin && !rules->isFail && t < 90) {
            if (TapShownTip()) continue;
            Seconds(1);
            t += 1;
        }
        float lastZ = rules->player->transform()->position().z;
        Input::SetAxis("Vertical", 0);
        EXPECT_TRUE(rules->isWin) << "stopped at z=" << lastZ << " after " << t << " s, hp "
                                  << rules->VehicleFloat("Hp", -1);
        EXPECT_LT(t, clock * 0.6) << "with time to spare";
    }
}

// Under the sanitizers only the first course, still with every bus.
INSTANTIATE_TEST_SUITE_P(Courses, CoursesTest,
                         ::testing::ValuesIn(testsupport::kSanitizerBuild ? std::vector<int>{1} : std::vector<int>{1, 3}),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
