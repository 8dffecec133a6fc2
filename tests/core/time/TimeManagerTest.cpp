/*
 * Checks how TimeManager sets the engine's time scale and how objects, directly or through a
 * TimeFreezer component, hold it at 0. With no holder a new scale reaches the engine at once;
 * freezing and releasing change what TimeManager::scale() reports immediately, while
 * Time::timeScale() follows on the next frame. That is why the tests step frames between a call
 * and the engine check. Other tests cover the single instance: created on demand, adopted from a
 * scene, or kept while duplicates destroy themselves.
 */
#include <limits>
#include <string>
#include <vector>

#include "core/time/TimeFreezer.h"
#include "core/time/TimeManager.h"
#include "engine/core/Registration.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::SceneManager;
using engine::Time;

namespace {

// Asks for the service from inside its own Awake, so a scene can force a lookup before the
// managers placed below it have woken.
class EarlyTimeUser : public engine::Behaviour {
public:
    void Awake() override { TimeManager::GetInstance(); }
};

}  // namespace

ENGINE_COMPONENT(EarlyTimeUser)

namespace {

class TimeManagerTest : public enginetest::EngineTest {
protected:
    static bool AnyTimeManager() { return !engine::FindObjectsOfType<TimeManager>(true).empty(); }
    // The prefix has to match the logged spelling exactly; otherwise the count would stay 0 and
    // the checks that expect no repair would pass without proving anything.
    static int RepairLines(const Log::Capture& log) {
        int n = 0;
        for (auto& e : log.Entries())
            if (e.message.starts_with("Fix TimeSale :")) ++n;
        return n;
    }
};

TEST_F(TimeManagerTest, ScaleWithoutHoldersReachesTheEngineAtOnce) {
    TimeManager::scale(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(TimeManager::scale(), 0.5f);
    // Created on first use, kept across loads, under its class name.
    TimeManager* manager = TimeManager::UnSafeInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "TimeManager");
    EXPECT_TRUE(manager->gameObject()->scene()->isPersistent);
    SceneManager::LoadSceneFromJson("Title", Json::parse(R"({"objects": []})"));
    Frames(1);
    EXPECT_EQ(TimeManager::UnSafeInstance(), manager);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TimeManagerTest, FreezeAndUnfreezeAcrossFrames) {
    TimeManager::scale(1);
    GameObject* panel = GameObject::Create("Panel");
    // Capturing starts before the freeze, so the zero count further down also shows that going
    // from 1 to 0 logs no repair line. Only the way back to 1 does.
    Log::Capture log;

    TimeManager::FreezeTime(panel);
    EXPECT_FLOAT_EQ(TimeManager::scale(), 0);
    EXPECT_TRUE(TimeManager::IsTimeFreeze());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // the engine follows on the next frame
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const float frozenAt = Time::time();
    Frames(10);
    EXPECT_FLOAT_EQ(Time::time(), frozenAt);

    TimeManager::UnFreezeTime(panel);
    // The service already answers 1 while the engine still runs at 0, because the release is
    // applied by the next frame.
    EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(RepairLines(log), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ASSERT_EQ(RepairLines(log), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fix TimeSale :1"));
    Frames(3);
    // A repair is logged only when the engine differs from the wanted scale, so three more frames
    // at 1 add nothing.
    EXPECT_EQ(RepairLines(log), 1);
    EXPECT_GT(Time::time(), frozenAt);
}

TEST_F(TimeManagerTest, ScaleSetWhileFrozenWaitsForTheLastHolder) {
    GameObject* pause = GameObject::Create("Pause");
    GameObject* shop = GameObject::Create("Shop");
    TimeManager::FreezeTime(pause);
    TimeManager::FreezeTime(shop);
    TimeManager::FreezeTime(shop);  // once is enough to release it again
    Frames(1);
    // Stored but not applied: with two holders the getter keeps answering 0, and 0.25 reaches the
    // engine only after both have let go.
    TimeManager::scale(0.25f);
    EXPECT_FLOAT_EQ(TimeManager::scale(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);

    Log::Capture log;
    TimeManager::UnFreezeTime(shop);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Shop froze twice and released once, yet only pause is left, so holders are counted per
    // object and not per call.
    EXPECT_EQ(TimeManager::Instance()->lockTimeFreezeItemsCount(), 1);
    TimeManager::UnFreezeTime(pause);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_TRUE(log.Contains("Fix TimeSale :0.25"));
}

// Recovery takes three frames: the first destroys the panel at its end with the count still 1, the
// second prunes it to 0 while time stands still, and the third returns the engine to 1.
TEST_F(TimeManagerTest, DestroyedHolderIsPrunedAndPlayResumes) {
    TimeManager::scale(1);
    GameObject* panel = GameObject::Create("Panel");
    TimeManager::FreezeTime(panel);
    Frames(1);
    engine::Destroy(panel);
    Frames(1);  // destroyed at the end of this frame
    EXPECT_EQ(TimeManager::Instance()->lockTimeFreezeItemsCount(), 1);
    Frames(1);  // pruned, scale still held at 0 for this frame
    EXPECT_EQ(TimeManager::Instance()->lockTimeFreezeItemsCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(TimeManagerTest, DriftOfTheEngineScaleIsRepairedOnTheNextFrame) {
    TimeManager::scale(0.75f);
    Frames(1);
    Log::Capture log;
    Time::SetTimeScale(2);  // a write that bypasses the service
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f);
    auto entries = log.Entries();
    // Exactly one entry of any kind is allowed here, so an extra log line from the service would
    // fail this test too.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Fix TimeSale :0.75");
}

TEST_F(TimeManagerTest, IsTimeFreezeBelowOneThousandth) {
    // The limit is inclusive: 0.001 counts as frozen and 0.002 does not. No object holds a freeze
    // here, so the scale alone decides the answer.
    const std::vector<std::pair<float, bool>> cases = {{0.0005f, true}, {0.001f, true}, {0.002f, false}, {1, false}};
    for (auto [wanted, frozen] : cases) {
        SCOPED_TRACE(wanted);
        TimeManager::scale(wanted);
        EXPECT_EQ(TimeManager::IsTimeFreeze(), frozen);
    }
}

TEST_F(TimeManagerTest, BadScalesAreRefusedWithoutEndlessRepairs) {
    TimeManager::scale(1);
    Log::Capture log;
    // NaN compares unequal to everything, itself included, so storing it would make the engine
    // look out of step on every frame. Each of the three values must log one error and leave the
    // scale at 1.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        TimeManager::scale(bad);
        EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(RepairLines(log), 0);
}

TEST_F(TimeManagerTest, UnfreezeBeforeAnyUseCreatesNoService) {
    GameObject* panel = GameObject::Create("Panel");
    TimeManager::UnFreezeTime(panel);
    TimeFreezer::UnFreezeTime(panel);
    auto* freezer = panel->AddComponent<TimeFreezer>();
    freezer->alwaysUnFreeze = true;
    // With alwaysUnFreeze set, disabling the panel releases its hold, and that path must not bring
    // the service into being either.
    panel->SetActive(false);
    Frames(2);
    EXPECT_EQ(TimeManager::UnSafeInstance(), nullptr);
    EXPECT_FALSE(AnyTimeManager());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(TimeManagerTest, LaterSceneDuplicateDestroysItselfAndLeavesTheFirstInCharge) {
    SceneManager::LoadSceneFromJson("Splash", Json::parse(R"({"objects": [
        {"name": "Services", "components": [{"type": "TimeManager"}]}
    ]})"));
    TimeManager* first = TimeManager::UnSafeInstance();
    ASSERT_NE(first, nullptr);
    // The placed manager's object was called Services in the scene; taking charge renames it. The
    // duplicate below keeps its own name.
    EXPECT_EQ(first->gameObject()->name, "TimeManager");
    TimeManager::scale(0.5f);

    SceneManager::LoadSceneFromJson("Level1", Json::parse(R"({"objects": [
        {"name": "LevelServices", "components": [{"type": "TimeManager"}]}
    ]})"));
    auto managers = engine::FindObjectsOfType<TimeManager>();
    ASSERT_EQ(managers.size(), 2u);
    // The search result is not assumed to be in any order. The duplicate is already marked for
    // destruction but can still be found until the frame has run.
    TimeManager* duplicate = managers[0] == first ? managers[1] : managers[0];
    EXPECT_TRUE(duplicate->WillBeDestroyed());
    EXPECT_EQ(duplicate->gameObject()->name, "LevelServices");
    Frames(1);
    EXPECT_EQ(GameObject::Find("LevelServices"), nullptr);
    EXPECT_EQ(TimeManager::GetInstance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<TimeManager>().size(), 1u);
    EXPECT_FLOAT_EQ(TimeManager::scale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

// A is adopted and moved out from under Root into the persistent scene, while B is gone after one
// frame.
TEST_F(TimeManagerTest, LookupAdoptsThePlacedManagerAndRemovesTheRest) {
    // The root's Awake asks for the service before the managers below it have woken.
    SceneManager::LoadSceneFromJson("Splash", Json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "EarlyTimeUser"}], "children": [
            {"name": "A", "components": [{"type": "TimeManager"}]},
            {"name": "B", "components": [{"type": "TimeManager"}]}]}
    ]})"));
    TimeManager* adopted = TimeManager::UnSafeInstance();
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->gameObject()->name, "A");
    EXPECT_TRUE(adopted->gameObject()->scene()->isPersistent);
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<TimeManager>().size(), 1u);
    EXPECT_EQ(TimeManager::GetInstance(), adopted);
}

struct FreezerCase {
    std::string label;
    bool alwaysFreeze;
    bool alwaysUnFreeze;
    std::vector<std::string> keywords;
    std::string sceneName;
    bool frozenWhileEnabled;
    bool frozenAfterDisable;
};

// The fixture base already derives from testing::Test, so only the parameter interface is added
// here.
class TimeFreezerTest : public TimeManagerTest, public ::testing::WithParamInterface<FreezerCase> {};

TEST_P(TimeFreezerTest, HoldsPlayWhileEnabled) {
    const FreezerCase& c = GetParam();
    Json freezer = {{"type", "TimeFreezer"},
                    {"alwaysFreeze", c.alwaysFreeze},
                    {"alwaysUnFreeze", c.alwaysUnFreeze},
                    {"freezeTimeSceneKeywords", c.keywords}};
    // The panel loads inactive so that its freezer takes hold only at SetActive(true), after the
    // scale has been set to 1.
    Json doc = {{"objects", Json::array({{{"name", "Panel"}, {"active", false}, {"components", {freezer}}}})}};
    SceneManager::LoadSceneFromJson(c.sceneName, doc);
    TimeManager::scale(1);
    GameObject* panel = nullptr;
    engine::World::Get().ForEachObject([&](GameObject* go) { if (go->name == "Panel") panel = go; }, true);
    ASSERT_NE(panel, nullptr);

    panel->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.frozenWhileEnabled ? 0 : 1);
    panel->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.frozenAfterDisable ? 0 : 1);

    // Whatever still holds goes with its object.
    engine::Destroy(panel);
    // Three frames are needed when the panel still holds, as in FreezeOnly: one to destroy it, one
    // to prune the holder and one to resume.
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// A hold taken by alwaysFreeze outlives disabling unless alwaysUnFreeze is set as well, while one
// taken through a keyword ends with it. Keywords match part of the scene name in any case, so
// garage is found in MyGarage.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeFreezerTest,
    ::testing::Values(FreezerCase{"FreezeOnly", true, false, {}, "Garage", true, true},
                      FreezerCase{"FreezeAndUnfreeze", true, true, {}, "Garage", true, false},
                      FreezerCase{"KeywordMatchesAnyCase", false, false, {"garage"}, "MyGarage", true, false},
                      FreezerCase{"KeywordMisses", false, false, {"garage"}, "Level1", false, false},
                      FreezerCase{"EmptyKeywordMatchesEveryScene", false, false, {""}, "Level1", true, false},
                      FreezerCase{"NothingSet", false, false, {}, "Garage", false, false}),
    [](const ::testing::TestParamInfo<FreezerCase>& info) { return info.param.label; });

TEST_F(TimeManagerTest, FreezerButtonsActOnTheirOwnObject) {
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<TimeFreezer>();
    TimeManager::scale(1);
    // The methods are reached by name, as strings, so renaming them on the component would break
    // this call without a compile error.
    panel->SendMessage("FreezeTime");
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    panel->SendMessage("UnFreezeTime");
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
