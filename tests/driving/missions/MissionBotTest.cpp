// A bot plays every level headless (a sample of them under the sanitizers): it holds the gas,
// stops in the bays of parking and bus levels (waiting for the passengers), and must win each
// within its clock.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driving/missions/BusParkMission.h"
#include "driving/missions/ParkArea.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/BuildKind.h"
#include "tests/driving/level/LevelFixture.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

enum class Plan { Drive, Park, Bus };

struct Case {
    int level;
    Plan plan;
};

// The missions of Level/Missions.json (levels 6..40) and the first five driving courses.
constexpr Case kLevels[] = {
    {1, Plan::Drive},  {2, Plan::Drive},  {3, Plan::Drive},  {4, Plan::Drive},  {5, Plan::Drive},
    {6, Plan::Drive},  {7, Plan::Drive},  {8, Plan::Bus},    {9, Plan::Park},   {10, Plan::Drive},
    {11, Plan::Park},  {12, Plan::Bus},   {13, Plan::Drive}, {14, Plan::Park},  {15, Plan::Bus},
    {16, Plan::Drive}, {17, Plan::Drive}, {18, Plan::Bus},   {19, Plan::Park},  {20, Plan::Drive},
    {21, Plan::Park},  {22, Plan::Bus},   {23, Plan::Drive}, {24, Plan::Park},  {25, Plan::Bus},
    {26, Plan::Drive}, {27, Plan::Drive}, {28, Plan::Bus},   {29, Plan::Park},  {30, Plan::Drive},
    {31, Plan::Park},  {32, Plan::Bus},   {33, Plan::Drive}, {34, Plan::Park},  {35, Plan::Bus},
    {36, Plan::Drive}, {37, Plan::Drive}, {38, Plan::Bus},   {39, Plan::Park},  {40, Plan::Drive},
};

// Every level, or under the sanitizers the first level of each plan and the last one.
std::vector<Case> LevelsToPlay() {
    std::vector<Case> out;
    for (const Case& c : kLevels) {
        const bool firstOfPlan = std::none_of(out.begin(), out.end(), [&](const Case& o) { return o.plan == c.plan; });
        if (!testsupport::kSanitizerBuild || firstOfPlan || &c == &kLevels[std::size(kLevels) - 1]) out.push_back(c);
    }
    return out;
}

// The bays to stop in, nearest first: bus stops still standing, then a parking finish.
std::vector<ParkArea*> BaysAhead(float z) {
    std::vector<ParkArea*> bays;
    for (ParkArea* a : FindObjectsOfType<ParkArea>())
        if (!a->succeed && a->transform()->position().z > z - 4) bays.push_back(a);
    std::sort(bays.begin(), bays.end(),
              [](ParkArea* a, ParkArea* b) { return a->transform()->position().z < b->transform()->position().z; });
    return bays;
}

// One test per level, so the levels play side by side.
class MissionBot : public LevelTest, public ::testing::WithParamInterface<Case> {
protected:
    // One control step: speed wanted from the distance left, then gas, brake or hold.
    static void Steer(float dist, float v) {
        const float decel = 2.5f;
        float want = std::copysign(std::sqrt(2 * decel * std::fabs(dist)), dist);
        want = std::clamp(want, -4.0f, 40.0f);
        const bool there = std::fabs(dist) < 0.35f;
        Input::SetButton("Jump", there);
        if (there)
            Input::SetAxis("Vertical", 0);
        else if (v > want + 0.3f)
            Input::SetAxis("Vertical", -1);
        else if (v < want - 0.3f)
            Input::SetAxis("Vertical", 1);
        else
            Input::SetAxis("Vertical", 0);
    }

    // Plays the level; the seconds it took, or a negative number when it was not won.
    double PlayToWin(const Case& c, std::string& why) {
        CarParkGameRule* rules = Play(c.level);
        if (!rules || !rules->player) {
            why = "no vehicle";
            return -1;
        }
        if (c.level == 1) {
            Seconds(1.4);
            Click({640, 360});  // the driving tip
        }
        PastCountDown();
        const float clock = rules->time;
        double t = 0;
        while (!rules->isWin && !rules->isFail && t < clock) {
            Transform* car = rules->player ? rules->player->transform() : nullptr;
            auto* body = car ? rules->player->GetComponent<Rigidbody>() : nullptr;
            if (!body) break;
            const float z = car->position().z, v = body->velocity().z;
            auto bays = c.plan == Plan::Drive ? std::vector<ParkArea*>() : BaysAhead(z);
            if (bays.empty()) {
                Input::SetButton("Jump", false);
                Input::SetAxis("Vertical", 1);
            } else {
                Steer(bays.front()->transform()->position().z - z, v);
            }
            Seconds(0.05);
            t += 0.05;
        }
        Input::SetAxis("Vertical", 0);
        Input::SetButton("Jump", false);
        if (rules->isWin) {
            std::printf("level %d won in %.1f s of %.0f at z=%.1f, goods %d/%d\n", c.level, t, clock,
                        rules->player->transform()->position().z, rules->nowGoods, rules->totalGood);
            return t;
        }
        why = std::string(rules->isFail ? "failed" : "out of time") + " at z=" +
              std::to_string(rules->player ? rules->player->transform()->position().z : 0) + " after " + std::to_string(t) +
              " s of " + std::to_string(clock) + ", goods " + std::to_string(rules->nowGoods) + "/" +
              std::to_string(rules->totalGood);
        return -1;
    }
};

TEST_P(MissionBot, WinsTheLevelWithinItsClock) {
    const Case& c = GetParam();
    std::string why;
    const double t = PlayToWin(c, why);
    EXPECT_GE(t, 0) << "level " << c.level << " not won: " << why;
    if (c.plan == Plan::Bus && t >= 0) {
        EXPECT_EQ(CarParkGameRule::single->nowGoods, CarParkGameRule::single->totalGood)
            << "level " << c.level << ": every stop served";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionBot, ::testing::ValuesIn(LevelsToPlay()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
