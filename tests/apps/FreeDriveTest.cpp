// The free-drive scene played by a script: walk to the jeep, get in, drive, get out; and the ways a
// player could try to break it: getting out in the air, with the throttle held, when not in anything,
// and standing in the traffic lane.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// The fields start as NAN so that a position never printed fails the tests: every less-than,
// greater-than or near check on NAN is false, whereas zeros could pass for a vehicle at rest on
// the ground.
struct Vec {
    float x = NAN, y = NAN, z = NAN;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Distance over the ground, with height left out: from (0, 10, 0) to (3, 0, 4) it is 5.
    float flatTo(const Vec& o) const { return std::hypot(x - o.x, z - o.z); }
};

// Every "print position|rotation|velocity PATH" line of that kind and path, in order.
std::vector<Vec> Printed(const std::string& out, const std::string& what, const std::string& path) {
    std::vector<Vec> all;
    std::istringstream in(out);
    // The closing " = " makes the path match whole, so asking for Jeep does not pick up a line for
    // Jeep/Driver.
    std::string line, head = what + " " + path + " = ";
    while (std::getline(in, line)) {
        // Searching backwards from index 0 can only match at the start of the line, which makes
        // this a prefix test.
        if (line.rfind(head, 0) != 0) continue;
        Vec v;
        std::istringstream(line.substr(head.size())) >> v.x >> v.y >> v.z;
        all.push_back(v);
    }
    return all;
}

// The latest reading of that kind and path. With no such line it returns the NAN vector, so the
// caller's comparison fails instead of reading past an empty list.
Vec Last(const std::string& out, const std::string& what, const std::string& path) {
    auto all = Printed(out, what, path);
    return all.empty() ? Vec{} : all.back();
}

// Gives each test a scratch directory for its script and the game's save. Several Play calls in
// one test share that save, since only SetUp and TearDown clear it.
class FreeDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; the removal below clears
        // what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("freedrive-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the script in the headless game and returns the exit code, with the game's output in
    // `out`. The lines put in front make each script start from a walking player in the right
    // scene.
    int Play(const std::string& script, std::string* out) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game opens it.
        std::ofstream(dir / "drive.txt") << "frames 2\nexpect-scene FreeDrive\nexpect-text Canvas/Status \"Walking\"\n"
                                         << script;
        std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
        return testsupport::RunGame("--headless --scene FreeDrive --data " + data + " --save " +
                                        (dir / "save").string() + " --script " + (dir / "drive.txt").string(),
                                    out);
    }
    fs::path dir;
};

// The walk from the start to the helicopter: face it, then walk up beside it.
const char* kWalkToTheHelicopter = R"(axis Horizontal -1
wait 0.55
axis Horizontal 0
axis Vertical 1
wait 2.3
axis Vertical 0
wait 0.3
)";

// The end of every case: what the scene looks like once the player is out again.
const char* kLook = R"(print position Walker
print position Jeep
print velocity Jeep
print position Helicopter
print velocity Helicopter
print velocity Traffic/Traffic1
print velocity Traffic/Traffic2
)";

}  // namespace

TEST_F(FreeDriveTest, WalkToTheJeepGetInDriveAndGetOut) {
    std::string out;
    // An axis holds its value until the script sets it again, so each move is a set, a wait and a
    // return to 0.
    int code = Play(R"(axis Vertical 1        # walk up to the jeep
wait 0.8
axis Vertical 0
wait 0.5
key v
wait 1.5
expect-text Canvas/Status "Driving Jeep"
expect-inactive Walker
expect-active Jeep/Driver
axis Vertical 1
axis Horizontal 0.3
wait 3
axis Vertical 0
axis Horizontal 0
wait 2
key c
wait 1.5
expect-text Canvas/Status "Walking"
expect-active Walker
expect-inactive Jeep/Driver
)",
                    &out);
    EXPECT_EQ(code, 0) << out;
    // An unknown scene is refused before anything runs.
    std::string bad;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    // Both the exit code and the message are checked, so a run that fails for some other reason
    // does not count as the refusal.
    EXPECT_EQ(testsupport::RunGame("--headless --scene Nowhere --frames 1 --data " + data + " --save " + (dir / "save").string(), &bad), 2);
    EXPECT_NE(bad.find("no scene named Nowhere"), std::string::npos) << bad;
}

// Each case ends with its vehicle at rest on the ground, the walker standing beside it and the
// traffic driving its loop again.
TEST_F(FreeDriveTest, GettingOutLeavesTheVehicleAtRestAndTheWalkerOnTheGround) {
    // `vehicle` is the path the shared checks look up, and `check` adds what is particular to the
    // case once those have run.
    struct Case {
        const char* name;
        const char* vehicle;
        std::string script;
        // It returns void because the ASSERT macros need that; a failed one leaves only the
        // lambda, and the loop goes on to the next case.
        std::function<void(const std::string& out)> check;
    };
    const std::vector<Case> cases = {
        {"c with the throttle held", "Jeep", R"(axis Vertical 1
wait 0.8
axis Vertical 0
wait 0.5
key v
wait 1.5
axis Vertical 1
wait 3
key c                  # still on the throttle
wait 1.5
expect-text Canvas/Status "Walking"
axis Vertical 0
wait 5
print position Jeep
wait 1
)",
         [](const std::string& out) {
             // The script prints the jeep once and kLook prints it again a second later, so the
             // pair shows whether it still creeps.
             auto at = Printed(out, "position", "Jeep");
             ASSERT_EQ(at.size(), 2u);
             EXPECT_LT(at[0].flatTo(at[1]), 0.05f) << "parked, not driving on by itself";
         }},
        {"c in the air", "Helicopter", std::string(kWalkToTheHelicopter) + R"(key v
wait 1.5
expect-text Canvas/Status "Flying Helicopter"
axis LeftVertical -1
wait 7
axis LeftVertical 0
print position Helicopter
key c
wait 0.5
expect-text Canvas/Status "Landing"
expect-inactive Walker
wait 12
expect-text Canvas/Status "Walking"
)",
         [](const std::string& out) {
             // The first reading is taken just before c is pressed, the second by kLook after the
             // landing.
             auto at = Printed(out, "position", "Helicopter");
             ASSERT_EQ(at.size(), 2u);
             // Guards the case itself: without real height the landing would prove nothing.
             EXPECT_GT(at[0].y, 10.f) << "c was pressed high in the air";
             EXPECT_LT(at[0].flatTo(at[1]), 3.f) << "landed below where it was";
             EXPECT_LT(Last(out, "position", "Walker").flatTo(at[1]), 4.f) << "stepped out beside it";
         }},
        {"c beside the helicopter", "Helicopter", std::string(kWalkToTheHelicopter) + R"(key c     # not in anything
wait 1.5
expect-text Canvas/Status "Walking"
expect-active Walker
key v
wait 1.5
expect-text Canvas/Status "Flying Helicopter"
axis LeftVertical -1   # run the rotor half up, then get out
wait 2
axis LeftVertical 0
key c
wait 1.5
expect-text Canvas/Status "Walking"
wait 4
print rotation Helicopter/Body/Rotor
wait 1
print rotation Helicopter/Body/Rotor
)",
         [](const std::string& out) {
             // Both readings come from the script, one second apart; kLook prints no rotation.
             auto turn = Printed(out, "rotation", "Helicopter/Body/Rotor");
             ASSERT_EQ(turn.size(), 2u);
             EXPECT_NEAR(turn[0].y, turn[1].y, 0.01f) << "the rotor has run down";
             EXPECT_NEAR(turn[0].z, turn[1].z, 0.01f);
             EXPECT_LT(Last(out, "position", "Walker").flatTo(Last(out, "position", "Helicopter")), 4.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // A script that fails ends the whole test here, because the readings below would mean
        // nothing.
        ASSERT_EQ(Play(c.script + kLook, &out), 0) << out;
        std::string v = c.vehicle;
        // kLook runs last, so these are the final readings even where the script printed the same
        // path earlier.
        Vec car = Last(out, "position", v), walker = Last(out, "position", "Walker");
        EXPECT_LT(Last(out, "velocity", v).length(), 0.3f) << out;
        EXPECT_LT(car.y, 1.f) << "on the ground";
        EXPECT_NEAR(walker.y, 0.f, 0.2f) << "standing on the ground";
        EXPECT_GT(walker.flatTo(car), 1.5f) << "beside it, not inside";
        EXPECT_LT(walker.flatTo(car), 10.f) << "near it (a jeep left at speed brakes over a few metres)";
        EXPECT_GT(Last(out, "velocity", "Traffic/Traffic1").length(), 8.f);
        EXPECT_GT(Last(out, "velocity", "Traffic/Traffic2").length(), 8.f);
        EXPECT_EQ(out.find("[warning]"), std::string::npos) << "a clean log (no unknown axes): " << out;
        EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
        c.check(out);
    }
}

TEST_F(FreeDriveTest, TrafficWaitsForAWalkerInItsLaneAndDrivesOnWhenHeLeaves) {
    std::string out;
    ASSERT_EQ(Play(R"(axis Horizontal 1    # across the yard into the lane of the loop's west side
wait 0.34
axis Horizontal 0
axis Vertical 1
wait 9
axis Vertical 0
wait 16                # both cars come round to him
print position Walker
print position Traffic/Traffic1
print position Traffic/Traffic2
print velocity Traffic/Traffic1
print velocity Traffic/Traffic2
axis Horizontal -1     # turn and step off the road
wait 0.9
axis Horizontal 0
axis Vertical 1
wait 1
axis Vertical 0
wait 6
)" + std::string(kLook),
                   &out),
              0)
        << out;
    // Index 0 is the reading with the walker in the lane, index 1 the one kLook takes after he has
    // left. kLook prints no traffic positions, so each car has only one of those.
    auto walker = Printed(out, "position", "Walker");
    auto first = Printed(out, "position", "Traffic/Traffic1"), second = Printed(out, "position", "Traffic/Traffic2");
    auto firstSpeed = Printed(out, "velocity", "Traffic/Traffic1"),
         secondSpeed = Printed(out, "velocity", "Traffic/Traffic2");
    ASSERT_EQ(walker.size(), 2u);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(firstSpeed.size(), 2u);
    EXPECT_NEAR(walker[0].x, 30, 1.f) << "in the lane";
    // Both wait, one behind the other, neither touching what is ahead of it.
    EXPECT_LT(firstSpeed[0].length(), 0.3f);
    EXPECT_LT(secondSpeed[0].length(), 0.3f);
    // Traffic1 has to be the car that reaches the walker first: its gap is measured to him, and
    // the second car's gap to Traffic1.
    float toWalker = walker[0].flatTo(first[0]), between = first[0].flatTo(second[0]);
    EXPECT_GT(toWalker, 3.f);
    EXPECT_LT(toWalker, 8.f);
    EXPECT_GT(between, 4.5f) << "the second car did not ram the first";
    EXPECT_LT(between, 10.f);
    // Off the road again: the walker stands on the ground and the traffic drives its loop.
    EXPECT_GT(std::fabs(walker[1].x - 30), 3.f);
    EXPECT_NEAR(walker[1].y, 0.f, 0.2f);
    // The same cars that stood below 0.3 must now be above 8, so a car that stays stuck after the
    // walker leaves fails here.
    EXPECT_GT(firstSpeed[1].length(), 8.f);
    EXPECT_GT(secondSpeed[1].length(), 8.f);
}
