// A bot plays every level of the campaign headless (a sample of them under the sanitizers), as
// Level/Missions.json describes it: it holds the gas, stops in the bays of parking and bus levels
// (waiting for the passengers), pushes the crates of cargo levels, and taps every stunt button at
// its best moment (the first at a perfect rating, the rest at once). It must win each level within
// its clock, reach at least one cup (all three on a stunt course), have the cups counted as
// stars, and match the run recorded in docs/levels.md (apps/tools/mission_bot_runs.json).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driving/missions/ParkArea.h"
#include "driving/stunts/StuntButton.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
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

struct BotRun {
    double seconds = -1;  // to the win, from the hand-over; negative when not won
    int cups = 0;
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
            Seconds(stunt ? 1.0 / 60 : 0.05);
            TapStunts(stunts, held);
        }
        const double t = clock - rules->time;  // what the run took off the clock
        Input::SetAxis("Vertical", 0);
        Input::SetButton("Jump", false);
        run.cups = rules->nowcupindex;
        if (rules->isWin) {
            run.seconds = t;
            std::printf("level %d won in %.1f s of %.0f, %d cups (score %.0f), goods %d/%d\n", c.level, t, clock, run.cups,
                        stunts ? stunts->stuntTotalScore : 0.0f, rules->nowGoods, rules->totalGood);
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
            std::fprintf(f, "%d %.1f %d\n", c.level, run.seconds, run.cups);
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
            std::fprintf(f, "%d %.1f %d %u\n", c.level, run.seconds, run.cups, c.draw);
            std::fclose(f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionBotDraws, ::testing::ValuesIn(OtherDraws()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) + "Draw" + std::to_string(info.param.draw);
                         });

}  // namespace
