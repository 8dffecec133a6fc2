// A bot plays every level of the campaign headless (a sample of them under the sanitizers), as
// Level/Missions.json describes it: it holds the gas, stops in the bays of parking and bus levels
// (waiting for the passengers), pushes the crates of cargo levels, taps every stunt button at its
// best moment (the first at a perfect rating, the rest at once) and leans into a flip with the
// on-screen lean buttons wherever the air left lasts a whole turn. It must win each level within
// its clock, reach at least one cup (all three on a stunt course), have the cups counted as
// stars, and match the run recorded in docs/levels.md (apps/tools/mission_bot_runs.json).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driving/missions/ParkArea.h"
#include "driving/stunts/StuntButton.h"
#include "driving/stunts/VehicleFlipCounter.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "tests/driving/level/LevelFixture.h"
#include "tests/support/BuildKind.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

struct Case {
    int level = 0;
    std::string kind;
    int crates = 0;
    float cratesAt = 0;  // where a cargo level's crates stand
    uint32_t draw = 0;   // another draw of a level whose places are drawn (0: the recorded one)
};

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << "level " << c.level << " (" << c.kind << ")";
    if (c.draw) *os << " draw " << c.draw;
}

std::vector<Case> Campaign() {
    std::vector<Case> out;
    nlohmann::json doc = ReadJson(leveltest::kData / "Resources/Level/Missions.json");
    if (!doc.is_object()) return out;
    for (const auto& l : doc["levels"]) out.push_back({l.value("level", 0), l.value("kind", ""), l.value("crates", 0),
                        l["crates_at"].is_number() ? l["crates_at"].get<float>() : 0.0f});
    return out;
}

// The levels whose stops, start or finish are drawn, each with other draws than the recorded
// one: the clock must hold whichever places are kept.
std::vector<Case> OtherDraws() {
    std::vector<Case> out;
    nlohmann::json doc = ReadJson(leveltest::kData / "Resources/Level/Missions.json");
    if (!doc.is_object()) return out;
    for (const Case& c : Campaign())
        for (const auto& l : doc["levels"])
            if (l.value("level", 0) == c.level && l.value("drawn", false))
                for (uint32_t draw : {1u, 2u, 3u, 4u}) {
                    Case d = c;
                    d.draw = draw;
                    out.push_back(d);
                }
    if (testsupport::kSanitizerBuild && out.size() > 1) out.resize(1);  // a sample
    return out;
}

// Every level, or under the sanitizers the first level of each mission and the last one.
std::vector<Case> LevelsToPlay() {
    std::vector<Case> all = Campaign(), out;
    for (const Case& c : all) {
        const bool firstOfKind = std::none_of(out.begin(), out.end(), [&](const Case& o) { return o.kind == c.kind; });
        if (!testsupport::kSanitizerBuild || firstOfKind || c.level == all.back().level) out.push_back(c);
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

// Where a finger presses the shipped lean button that leans this way (+1 forward, -1 back).
std::optional<Vector2> LeanButton(int dir) {
    for (KeepBalance* k : FindObjectsOfType<KeepBalance>()) {
        auto* rect = k->GetComponent<RectTransform>();
        if (!rect || k->num != dir) continue;
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }
    return std::nullopt;
}

// Seconds until the foot meets the ground under its throw, gravity alone (6 when nothing is below).
double AirLeft(Rigidbody* body, const Vector3& foot) {
    const Vector3 v = body->velocity();
    const float g = -Physics::gravity().y;
    for (double t = 0; t < 6; t += 0.05) {
        const Vector3 p = foot + v * static_cast<float>(t) + Vector3(0, static_cast<float>(-0.5 * g * t * t), 0);
        for (const RaycastHit& hit : Physics::RaycastAll(p + Vector3(0, 40, 0), Vector3(0, -1, 0), 80,
                                                         Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            if (hit.rigidbody() != body) {
                if (p.y <= hit.point.y) return t;
                break;
            }
    }
    return 6;
}

// A flip: the forward lean button pressed at the take-off only when the air left (the throw's
// path against the ground below it) lasts a whole turn at the vehicle's capped spin, or the part
// the counter needs if longer; let go once the flip's score shows and the spin carries the vehicle
// round onto its wheels by the touch-down, or just before the touch-down. Then the back lean
// button, held as the wheels come round, stops the spin so the vehicle lands flat. Never in stunt
// time, which steers the vehicle itself.
class Leaner {
public:
    void Step(CarParkGameRule* rules, double dt, bool stuntTime) {
        auto* body = rules->player ? rules->player->GetComponent<Rigidbody>() : nullptr;
        auto* counter = rules->player ? rules->player->GetComponent<VehicleFlipCounter>() : nullptr;
        StuntUIControl* stunts = rules->stuntUIControl.get();
        const bool air = !rules->onground && !stuntTime && rules->foot && body && counter && stunts;
        if (rules->onground) tried_ = stopping_ = false;  // one try per throw
        if (!air) {
            Let(stunts);
            return;
        }
        const double w = std::fabs(body->angularVelocity().x);
        if (finger_ || stopping_) turned_ += w * dt;
        if (stopping_) {
            // the spin eases off about a fifth of its rate in radians once the back lean holds
            if (!finger_ && 2 * M_PI - turned_ <= w / 5) Press(-1);
            if (finger_ && w < 0.3) {
                Let(stunts);
                stopping_ = false;
            }
            return;
        }
        if (!finger_ && tried_) return;
        const double left = AirLeft(body, rules->foot->position());
        if (!finger_) {
            tried_ = true;
            // the counter adds the spin in rad/s every physics step
            const double turn = std::max(2 * M_PI, static_cast<double>(counter->flipThresholdValue * Time::fixedDeltaTime()));
            if (left < turn / std::max(0.1f, body->maxAngularVelocity()) + kSpare || !Press(1)) return;
            turned_ = 0;
            scoreAtPress_ = stunts->stuntTotalScore;
            rewardScore_ = counter->rewardScore;
            return;
        }
        // Once the flip's score shows, let go where the spin carries the vehicle round by the touch-down.
        const bool scored = stunts->stuntTotalScore > scoreAtPress_;
        if ((scored && turned_ + w * left >= 2 * M_PI) || left < kSpare) {
            Let(stunts);
            stopping_ = scored;
        }
    }
    void Let(StuntUIControl* stunts) {
        if (!finger_) return;
        Input::SetMousePosition(*finger_);
        Input::SetMouseButton(0, false);
        finger_.reset();
        if (dir_ > 0 && stunts && rewardScore_ > 0)
            flips += static_cast<int>((stunts->stuntTotalScore - scoreAtPress_) / rewardScore_);
    }
    int flips = 0;

private:
    bool Press(int dir) {
        auto at = LeanButton(dir);
        if (!at) return false;
        finger_ = at;
        dir_ = dir;
        Input::SetMousePosition(*finger_);
        Input::SetMouseButton(0, true);
        return true;
    }
    static constexpr double kSpare = 0.2;  // s of air kept in hand
    std::optional<Vector2> finger_;
    int dir_ = 0;
    bool tried_ = false, stopping_ = false;
    double turned_ = 0;
    float scoreAtPress_ = 0;
    int rewardScore_ = 0;
};

struct BotRun {
    double seconds = -1;  // to the win, from the hand-over; negative when not won
    int cups = 0;
    int flips = 0;  // counted by the flip counter while the bot leaned
    std::string why;
};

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

    // In stunt time: the lesson read, then the shown button tapped, the first at a perfect rating.
    void TapStunts(StuntUIControl* c, int& heldFrames) {
        if (!c || !c->currentStuntState || !c->currentStuntData) return;
        const int i = c->currentStuntButtonIndex;
        if (i >= static_cast<int>(c->stuntButtonList.size()) || i >= c->currentStuntData->buttonCount()) return;
        StuntButton* b = c->stuntButtonList[i].get();
        if (!b || !b->gameObject()->activeInHierarchy()) return;
        if (c->stuntButtonTip && c->stuntButtonTip->gameObject()->activeSelf()) {
            Seconds(1.1);  // read first: the lesson takes no tap before it has been up a second
            b->OnClick();
            return;
        }
        if (i == 0 ? StuntUIControl::CurrentRating() == 5 : ++heldFrames >= 2) {
            b->OnClick();
            heldFrames = 0;
        }
    }

    BotRun Play(const Case& c) {
        BotRun run;
        // the stops' passengers (and drawn places) alike in every run
        Random::InitState(c.draw ? 1000u * c.draw + static_cast<uint32_t>(c.level) : static_cast<uint32_t>(c.level));
        CarParkGameRule* rules = LevelTest::Play(c.level);
        if (!rules || !rules->player) {
            run.why = "no vehicle";
            return run;
        }
        if (c.level == 1) {
            Seconds(1.4);
            Click({640, 360});  // the driving tip
        }
        PastCountDown();
        const float clock = rules->time;
        StuntUIControl* stunts = rules->stuntUIControl.get();
        int held = 0;
        Leaner lean;
        for (int step = 0; step < 100000 && !rules->isWin && !rules->isFail && rules->time > 0; ++step) {
            if (TapShownTip(stunts ? stunts->stuntButtonTip.get() : nullptr)) continue;
            Transform* car = rules->player ? rules->player->transform() : nullptr;
            auto* body = car ? rules->player->GetComponent<Rigidbody>() : nullptr;
            if (!body) break;
            const float z = car->position().z, v = body->velocity().z;
            auto bays = c.kind == "park" || c.kind == "bus" ? BaysAhead(z) : std::vector<ParkArea*>();
            if (c.crates > 0 && z > c.cratesAt - 40 && z < c.cratesAt) {
                // up to the crates at a walk, so they are pushed, not rammed
                Input::SetButton("Jump", false);
                Input::SetAxis("Vertical", v > 4.5f ? -1.0f : v < 3.5f ? 1.0f : 0.0f);
            } else if (bays.empty()) {
                Input::SetButton("Jump", false);
                Input::SetAxis("Vertical", 1);
            } else {
                Steer(bays.front()->transform()->position().z - z, v);
            }
            // Stunt time in single frames, so the taps land on their moment.
            const bool stunt = stunts && stunts->currentStuntState;
            const double dt = stunt ? 1.0 / 60 : 0.05;
            Seconds(dt);
            TapStunts(stunts, held);
            lean.Step(rules, dt, stunt);
        }
        lean.Let(rules->stuntUIControl.get());  // the finger off the button
        run.flips = lean.flips;
        const double t = clock - rules->time;  // what the run took off the clock
        Input::SetAxis("Vertical", 0);
        Input::SetButton("Jump", false);
        run.cups = rules->nowcupindex;
        if (rules->isWin) {
            run.seconds = t;
            std::printf("level %d won in %.1f s of %.0f, %d cups (score %.0f), %d flips, goods %d/%d\n", c.level, t, clock,
                        run.cups, stunts ? stunts->stuntTotalScore : 0.0f, run.flips, rules->nowGoods, rules->totalGood);
            return run;
        }
        Seconds(0.5);  // for the fail's message
        run.why = std::string(rules->isFail ? "failed" : "out of time") + " at z=" +
                  std::to_string(rules->player ? rules->player->transform()->position().z : 0) + " after " +
                  std::to_string(t) + " s of " + std::to_string(clock) + ", hp " + std::to_string(rules->VehicleFloat("Hp", -1));
        return run;
    }
};

TEST_P(MissionBot, WinsWithinTheClockAndReachesItsCups) {
    const Case& c = GetParam();
    const BotRun run = Play(c);
    ASSERT_GE(run.seconds, 0) << "level " << c.level << " not won: " << run.why;
    CarParkGameRule* rules = CarParkGameRule::single.get();
    EXPECT_GE(run.cups, c.kind == "stunt" ? 3 : 1) << "level " << c.level;
    if (c.kind == "bus") {
        EXPECT_EQ(rules->nowGoods, rules->totalGood) << "level " << c.level << ": every stop served";
    }
    if (c.kind == "cargo") {
        EXPECT_GE(rules->nowGoods, 1) << "level " << c.level << ": a crate pushed into the yard";
    }
    // The cups become the level's stars with the win panel.
    Seconds(3);
    EXPECT_EQ(LevelRecord(c.level)->nowStars(), run.cups);
    EXPECT_EQ(User()->nowStars(), run.cups);

    if (const char* record = std::getenv("MISSION_BOT_RECORD")) {
        std::FILE* f = std::fopen(record, "a");
        if (f) {
            std::fprintf(f, "%d %.1f %d %d\n", c.level, run.seconds, run.cups, run.flips);
            std::fclose(f);
        }
    }
    // What docs/levels.md says of this level's run.
    nlohmann::json runs = ReadJson(std::filesystem::path(GAME_SOURCE_DIR) / "apps/tools/mission_bot_runs.json");
    const std::string key = std::to_string(c.level);
    ASSERT_TRUE(runs.is_object() && runs.contains(key)) << "no recorded run of level " << c.level;
    const double recorded = runs[key].value("time", -1.0);
    EXPECT_NEAR(run.seconds, recorded, std::max(2.0, 0.05 * recorded)) << "level " << c.level;
    EXPECT_EQ(run.cups, runs[key].value("cups", -1)) << "level " << c.level;
    EXPECT_EQ(run.flips, runs[key].value("flips", -1)) << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionBot, ::testing::ValuesIn(LevelsToPlay()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

using MissionBotDraws = MissionBot;

// Levels whose places are drawn: their clocks come from the slowest of these draws.
TEST_P(MissionBotDraws, AreWonWithinTheClockWhicheverPlacesAreKept) {
    const Case& c = GetParam();
    const BotRun run = Play(c);
    ASSERT_GE(run.seconds, 0) << "level " << c.level << " draw " << c.draw << " not won: " << run.why;
    CarParkGameRule* rules = CarParkGameRule::single.get();
    EXPECT_EQ(rules->nowGoods, rules->totalGood) << "level " << c.level << " draw " << c.draw << ": every stop served";
    if (const char* record = std::getenv("MISSION_BOT_RECORD")) {
        if (std::FILE* f = std::fopen(record, "a")) {
            std::fprintf(f, "%d %.1f %d draw %u\n", c.level, run.seconds, run.cups, c.draw);
            std::fclose(f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionBotDraws, ::testing::ValuesIn(OtherDraws()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) + "Draw" + std::to_string(info.param.draw);
                         });

}  // namespace
