#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ReadAhead.h"
#include "engine/scene/ResourceWatch.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Marker : public Behaviour {
public:
    int value = 0;
    Ref<GameObject> other;
    Ref<TextAsset> notes;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    static void Reflect(TypeInfo<Marker>& t) {
        t.field("value", &Marker::value).field("other", &Marker::other).field("notes", &Marker::notes);
    }
};

// Its setter adds to its object's name each time it runs, so a copy differs from a build.
class Relabel : public Behaviour {
public:
    std::string label;
    std::string Label() const { return label; }
    void SetLabel(const std::string& l) {
        label = l;
        gameObject()->name += "/" + l;
    }
    static void Reflect(TypeInfo<Relabel>& t) { t.property("label", &Relabel::Label, &Relabel::SetLabel); }
};

// Builds its level from a template in Start, as the level rules do.
class Rules : public Behaviour {
public:
    static inline int awakesSeenAfterInstantiate = -1;
    static inline bool carStartedBeforeFirstUpdate = false;
    Ref<Marker> car;
    void Start() override {
        GameObject* go = Instantiate(Resources::Load<Template>("Cars/car"));
        awakesSeenAfterInstantiate = Marker::awakes;
        car = go->GetComponent<Marker>();
    }
    void Update() override {
        if (car && !carStartedBeforeFirstUpdate) carStartedBeforeFirstUpdate = car->HasStarted();
    }
};

class SceneManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("scenes-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Resources/Cars");
        Write("build.json", R"({"scenes": ["A", "B"]})");
        Write("Scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Marker", "value": 1}]}]})");
        Write("Scenes/B.json", R"({"objects": [
            {"name": "InB", "id": "b", "components": [{"type": "Marker", "value": 2, "other": {"$ref": "car"}}]},
            {"$template": "Cars/car", "id": "car", "name": "PlacedCar",
             "components": [{"type": "Marker", "value": 7}]}]})");
        Write("Resources/Cars/car.json", R"({"name": "car", "components": [{"type": "Marker", "value": 3}],
            "children": [{"name": "Wheel"}]})");
        Resources::SetRoot(dir / "Resources");
        ASSERT_TRUE(SceneManager::Configure(dir));
        Marker::awakes = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    fs::path dir;
};

TEST_F(SceneManagerTest, LoadSceneAppliesAtEndOfFrame) {
    SceneManager::LoadScene("A");
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    Frames(1);
    ASSERT_NE(GameObject::Find("InA"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "A");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    EXPECT_NE(GameObject::Find("InB"), nullptr);
}

TEST_F(SceneManagerTest, TemplatesWithOverridesAndReferencesIntoThem) {
    SceneManager::LoadSceneNow("B");
    GameObject* car = GameObject::Find("PlacedCar");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<Marker>()->value, 7);  // the override merged into the template's component
    EXPECT_EQ(car->GetComponents<Marker>().size(), 1u);
    EXPECT_NE(car->transform()->Find("Wheel"), nullptr);
    EXPECT_EQ(GameObject::Find("InB")->GetComponent<Marker>()->other.get(), car);
    EXPECT_EQ(Marker::awakes, 2);
}

// A scene change lets go of what no Ref names any more, and only that: what an object kept
// across the change holds stays loaded, the rest is read again when asked for.
TEST_F(SceneManagerTest, ASceneChangeReleasesWhatNoRefHolds) {
    Write("Resources/notes.txt", "kept");
    Write("Resources/loose.txt", "read once");
    SceneManager::LoadSceneNow("B");
    const uint64_t car = Resources::Load<Template>("Cars/car")->GetInstanceID();
    const uint64_t loose = Resources::Load<TextAsset>("loose")->GetInstanceID();
    ResourceWatch watch(Resources::Load<TextAsset>("loose"));  // as the window's uploads watch
    ResourceWatch copied = watch;
    ASSERT_TRUE(copied);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Marker* marker = keeper->AddComponent<Marker>();
    marker->notes = Resources::Load<TextAsset>("notes");
    const uint64_t notes = marker->notes->GetInstanceID();

    SceneManager::LoadSceneNow("A");
    ASSERT_TRUE(marker->notes);
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->GetInstanceID(), notes);
    EXPECT_FALSE(watch);
    EXPECT_FALSE(copied);
    EXPECT_NE(Resources::Load<TextAsset>("loose")->GetInstanceID(), loose);
    EXPECT_EQ(Resources::Load<TextAsset>("loose")->text(), "read once");
    EXPECT_NE(Resources::Load<Template>("Cars/car")->GetInstanceID(), car);
}

// A template built ahead keeps its prototype out of sight and wakes nothing; placing it then
// copies that prototype.
TEST_F(SceneManagerTest, APreparedTemplatePlacesCopiesOfWhatItBuiltAhead) {
    SceneManager::LoadSceneNow("A");
    Template* car = Resources::Load<Template>("Cars/car");
    const int hidden = World::Get().HiddenScene()->rootCount();
    const int awakes = Marker::awakes;
    car->Prepare();
    car->Prepare();
    EXPECT_EQ(World::Get().HiddenScene()->rootCount(), hidden + 1);
    EXPECT_EQ(Marker::awakes, awakes);
    EXPECT_EQ(GameObject::Find("car"), nullptr);
    GameObject* placed = Instantiate(car);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed->transform()->Find("Wheel"), nullptr);
    EXPECT_EQ(placed->GetComponent<Marker>()->value, 3);
    EXPECT_EQ(World::Get().HiddenScene()->rootCount(), hidden + 1);
}

// Most templates are placed once: the first placement builds in the scene with no prototype
// and no trial copy; the second keeps a prototype, and both placements come out alike.
TEST_F(SceneManagerTest, ATemplateKeepsAPrototypeFromItsSecondPlacement) {
    SceneManager::LoadSceneNow("A");
    Template* car = Resources::Load<Template>("Cars/car");
    const int hidden = World::Get().HiddenScene()->rootCount();
    GameObject* first = Instantiate(car);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(World::Get().HiddenScene()->rootCount(), hidden);
    GameObject* second = Instantiate(car);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(World::Get().HiddenScene()->rootCount(), hidden + 1);
    EXPECT_TRUE(ObjectBuilder::SameForm(first, second));
    EXPECT_EQ(second->GetComponent<Marker>()->value, 3);
    GameObject* third = Instantiate(car);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(World::Get().HiddenScene()->rootCount(), hidden + 1);
    EXPECT_TRUE(ObjectBuilder::SameForm(first, third));
}

TEST_F(SceneManagerTest, HeldAsyncLoadStopsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("InB"), nullptr);
    int completed = 0;
    op->completed = [&](AsyncOperation&) { ++completed; };
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("InB"), nullptr);
    EXPECT_EQ(completed, 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheFirstSceneActive) {
    SceneManager::LoadSceneNow("A");
    int loaded = 0;
    SceneManager::AddSceneLoaded([&](Scene* s, LoadSceneMode m) {
        EXPECT_EQ(s->name, "B");
        EXPECT_EQ(m, LoadSceneMode::Additive);
        ++loaded;
    });
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frames(5);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "A");
    EXPECT_NE(GameObject::Find("InA"), nullptr);
}

TEST_F(SceneManagerTest, MissingSceneOrBrokenFileIsLoggedNotFatal) {
    Log::Capture cap;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Nowhere"));
    Write("Scenes/Broken.json", "{ not json");
    EXPECT_EQ(SceneManager::LoadSceneNow("Broken"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "broken JSON"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("../A"), nullptr);
}

TEST_F(SceneManagerTest, ResourcesRefuseUnsafePaths) {
    struct Case {
        const char* path;
        bool safe;
    };
    for (auto c : {Case{"Cars/car", true}, Case{"../Scenes/A", false}, Case{"/etc/passwd", false},
                   Case{"Cars\\car", false}, Case{"Cars/./car", false}, Case{"", false}, Case{"C:/x", false}}) {
        EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
    }
    Log::Capture cap;
    EXPECT_EQ(Resources::Load<Template>("../Scenes/A"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused"));
    EXPECT_NE(Resources::Load<Template>("Cars/car"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Cars/none"), nullptr);
}

TEST_F(SceneManagerTest, InstantiateFromTemplateUnderParent) {
    SceneManager::LoadSceneNow("A");
    GameObject* parent = GameObject::Find("InA");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* car = Instantiate(Resources::Load<Template>("Cars/car"), parent->transform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "car(Clone)");
    EXPECT_EQ(car->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(car->transform()->position().x, 10);
    EXPECT_EQ(Marker::awakes, 2);  // the scene's and the copy's, Awake inside Instantiate
}

TEST_F(SceneManagerTest, LevelBuiltDuringStartWakesInsideInstantiateAndStartsBeforeUpdate) {
    Write("Scenes/Level.json", R"({"objects": [{"name": "Rules", "components": [{"type": "Rules"}]}]})");
    SceneManager::LoadSceneNow("Level");
    EXPECT_EQ(Marker::awakes, 0);
    Frames(1);
    EXPECT_EQ(Rules::awakesSeenAfterInstantiate, 1);
    EXPECT_TRUE(Rules::carStartedBeforeFirstUpdate);
}

// Template copies come from one prototype built from the file: none shares anything with
// another or with the prototype, nothing finds the prototype, and a reload or a world reset
// gives what the file says now.
TEST_F(SceneManagerTest, TemplateCopiesAreIndependentAndFollowTheFile) {
    Write("Resources/Cars/linked.json", R"({"name": "linked", "id": "root",
        "components": [{"type": "Marker", "value": 3, "other": {"$ref": "wheel"}}],
        "children": [{"name": "Wheel", "id": "wheel"}]})");
    const Template* tpl = Resources::Load<Template>("Cars/linked");
    ASSERT_NE(tpl, nullptr);
    GameObject* first = Instantiate(tpl);
    ASSERT_NE(first, nullptr);
    auto* firstMarker = first->GetComponent<Marker>();
    firstMarker->value = 99;
    first->transform()->GetChild(0)->gameObject()->name = "Renamed";
    firstMarker->other = first;

    GameObject* second = Instantiate(tpl);
    auto* secondMarker = second->GetComponent<Marker>();
    EXPECT_EQ(secondMarker->value, 3);
    ASSERT_EQ(second->transform()->childCount(), 1);
    GameObject* wheel = second->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(wheel->name, "Wheel");
    EXPECT_EQ(secondMarker->other.get(), wheel);  // its own child, not the prototype's
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("linked"), nullptr);
    EXPECT_EQ(GameObject::Find("Wheel"), wheel);

    Write("Resources/Cars/linked.json", R"({"name": "linked", "components": [{"type": "Marker", "value": 5}]})");
    EXPECT_EQ(Instantiate(Resources::Load<Template>("Cars/linked"))->GetComponent<Marker>()->value, 3);  // still cached
    Resources::UnloadAll();
    GameObject* reloaded = Instantiate(Resources::Load<Template>("Cars/linked"));
    EXPECT_EQ(reloaded->GetComponent<Marker>()->value, 5);
    EXPECT_EQ(reloaded->transform()->childCount(), 0);

    GameLoop::ResetAll();
    World::Get().CreateScene("Again");
    GameObject* afterReset = Instantiate(Resources::Load<Template>("Cars/linked"));
    ASSERT_NE(afterReset, nullptr);
    EXPECT_EQ(afterReset->name, "linked(Clone)");
    EXPECT_EQ(afterReset->GetComponent<Marker>()->value, 5);
    EXPECT_EQ(World::Get().Scenes().size(), 1u);
}

// A scene file rewritten between loads is read as it stands, even at the same length, whether
// it was written just before the last load or long before it.
TEST_F(SceneManagerTest, ARewrittenSceneFileLoadsItsNewContents) {
    const struct {
        int value;
        bool old;
    } writes[] = {{1, false}, {4, false}, {4, false}, {6, true}, {6, true}, {7, false}, {8, true}, {9, false}};
    for (const auto& [value, old] : writes) {
        Write("Scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Marker", "value": )" +
                                   std::to_string(value) + "}]}]}");
        if (old) std::filesystem::last_write_time(dir / "Scenes/A.json", std::filesystem::file_time_type::clock::now() -
                                                                              std::chrono::hours(value));
        ASSERT_NE(SceneManager::LoadSceneNow("A"), nullptr);
        EXPECT_EQ(GameObject::Find("InA")->GetComponent<Marker>()->value, value);
    }
}


// Roots that refer to each other (a template placed among them), a resource, an inactive root.
const char* const kLotScene = R"({"objects": [
    {"name": "Lot", "id": "lot", "components": [{"type": "Marker", "value": 1, "other": {"$ref": "placed"}}],
     "children": [{"name": "Spot", "id": "spot"}]},
    {"$template": "Cars/car", "id": "placed", "name": "PlacedCar",
     "components": [{"type": "Marker", "value": 7, "other": {"$ref": "spot"}}]},
    {"name": "Sign", "tag": "Finish", "layer": 8,
     "transform": {"localPosition": [1, 2, 3], "localEulerAngles": [10, 33.3, -71]},
     "components": [{"type": "Marker", "value": 2, "notes": {"$res": "Notes"}}]},
    {"name": "Spare", "active": false, "components": [{"type": "Marker", "value": 3, "other": {"$ref": "lot"}}]}]})";

// A loaded Lot scene is what building its file gives, its references inside its own objects.
void ExpectLotAsBuilt(const fs::path& file, Scene* loaded, int value, const std::string& notes) {
    ASSERT_NE(loaded, nullptr);
    const std::vector<GameObject*> roots = loaded->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 4u);
    Scene* scratch = World::Get().CreateScene("Fresh");
    auto fresh = ObjectBuilder::BuildAll((*ReadJsonFile(file))["objects"], scratch, nullptr);
    EXPECT_TRUE(ObjectBuilder::SameForm(fresh, roots));
    World::Get().UnloadScene(scratch);
    EXPECT_EQ(roots[0]->GetComponent<Marker>()->value, value);
    EXPECT_EQ(roots[0]->GetComponent<Marker>()->other.get(), roots[1]);
    EXPECT_EQ(roots[1]->GetComponent<Marker>()->other.get(), roots[0]->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(roots[3]->GetComponent<Marker>()->other.get(), roots[0]);
    TextAsset* text = roots[2]->GetComponent<Marker>()->notes.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, Resources::Load<TextAsset>("Notes"));
    EXPECT_EQ(text->text(), notes);
    EXPECT_FALSE(roots[3]->activeSelf());
}

// A scene loaded again is copied from the objects its first load built, which nothing finds;
// hooks run on each load's objects as on a fresh build's.
TEST_F(SceneManagerTest, ASceneLoadedAgainIsWhatItsFileBuilds) {
    Write("Resources/Notes.txt", "first");
    Write("Scenes/Lot.json", kLotScene);
    Scene* first = SceneManager::LoadSceneNow("Lot");
    Scene* second = SceneManager::LoadSceneNow("Lot", LoadSceneMode::Additive);
    EXPECT_EQ(World::Get().HiddenScene()->GetRootGameObjects().size(), 4u);  // kept for copying
    EXPECT_EQ(Marker::awakes, 2 * 3);  // the inactive root's sleeps
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2 * 4u);
    EXPECT_EQ(GameObject::Find("Sign")->scene(), first);
    ExpectLotAsBuilt(dir / "Scenes/Lot.json", first, 1, "first");
    ExpectLotAsBuilt(dir / "Scenes/Lot.json", second, 1, "first");
}

// What changes between two loads: the second gives what the file builds then.
TEST_F(SceneManagerTest, ASceneLoadedAgainFollowsItsFileTheWorldAndTheResources) {
    const struct {
        const char* what;
        std::function<void()> change;
        int value;
        const char* notes;
    } cases[] = {
        {"nothing", [] {}, 1, "first"},
        {"the file", [this] { Write("Scenes/Lot.json", std::regex_replace(kLotScene, std::regex("\"value\": 1"), "\"value\": 5")); },
         5, "first"},
        {"the world reset", [] { GameLoop::ResetAll(); }, 1, "first"},
        {"resources unloaded", [this] { Resources::UnloadAll(); Write("Resources/Notes.txt", "second"); }, 1, "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Resources/Notes.txt", "first");
        Write("Scenes/Lot.json", kLotScene);
        Resources::UnloadAll();
        ASSERT_NE(SceneManager::LoadSceneNow("Lot"), nullptr);
        c.change();
        ExpectLotAsBuilt(dir / "Scenes/Lot.json", SceneManager::LoadSceneNow("Lot"), c.value, c.notes);
    }
}

// Behind a loading screen: the scene and what its plan names are read and built a piece a
// call, nothing wakes, and its load then copies what was built. What was read ahead is held
// through the change into that scene and let go at the next one.
TEST_F(SceneManagerTest, ReadAheadBuildsASceneAPieceAtATimeAndHoldsItForOneChange) {
    Write("Resources/Notes.txt", "first");
    Write("Scenes/Lot.json", kLotScene);
    Write("Resources/Cars/van.json", R"({"name": "van", "components": [{"type": "Marker", "value": 5}]})");
    ReadAhead::Plan("Lot", [] { ReadAhead::Template("Cars/van"); });
    SceneManager::LoadSceneNow("A");
    ReadAhead::Scene("Lot");
    int calls = 1;
    while (!ReadAhead::RunOne()) ++calls;
    EXPECT_GE(calls, 6);  // the file, the build, the trial copy, the check; the van read and built
    EXPECT_TRUE(ReadAhead::Done());
    EXPECT_EQ(Marker::awakes, 1);  // only scene A's
    EXPECT_EQ(GameObject::Find("Lot"), nullptr);
    // kept: the Lot and the van, read ahead; A, loaded once, keeps no prototype
    EXPECT_EQ(World::Get().HiddenScene()->GetRootGameObjects().size(), 4u + 1u);
    const uint64_t van = Resources::Load<Template>("Cars/van")->GetInstanceID();

    ExpectLotAsBuilt(dir / "Scenes/Lot.json", SceneManager::LoadSceneNow("Lot"), 1, "first");
    EXPECT_EQ(Resources::Load<Template>("Cars/van")->GetInstanceID(), van);
    GameObject* placed = Instantiate(Resources::Load<Template>("Cars/van"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Marker>()->value, 5);
    SceneManager::LoadSceneNow("A");
    EXPECT_NE(Resources::Load<Template>("Cars/van")->GetInstanceID(), van);
    ReadAhead::Plan("Lot", nullptr);

    // A slow frame runs a step for every sixtieth of a second it took: the car read, built,
    // copied and checked (four), then read and found built (two).
    ReadAhead::Template("Cars/car");
    ReadAhead::Template("Cars/car");
    EXPECT_FALSE(ReadAhead::RunFor(5.0 / 60));
    EXPECT_TRUE(ReadAhead::RunFor(1.0 / 60));
}

// The check spread over calls gives SameForm's answer, for a copy that matches and one that
// does not.
TEST_F(SceneManagerTest, AFormCheckInStepsAgreesWithTheWholeCheck) {
    Write("Resources/Notes.txt", "first");
    Write("Scenes/Lot.json", kLotScene);
    const Json lot = (*ReadJsonFile(dir / "Scenes/Lot.json"))["objects"];
    Scene* scratch = World::Get().CreateScene("Scratch");
    auto a = ObjectBuilder::BuildAll(lot, scratch, nullptr);
    auto same = ObjectBuilder::CloneAll(a, scratch, nullptr);
    auto other = ObjectBuilder::CloneAll(a, scratch, nullptr);
    other[2]->transform()->SetLocalPosition({1, 2, 4});
    for (const auto* b : {&same, &other}) {
        ObjectBuilder::FormCheck check(a, *b);
        std::optional<bool> answer;
        int steps = 0;
        while (!(answer = check.Step(1))) ++steps;
        EXPECT_EQ(*answer, ObjectBuilder::SameForm(a, *b));
        EXPECT_GT(steps, b == &same ? 4 : 1);  // an object a step
    }
    World::Get().UnloadScene(scratch);
}

// A scene whose build warns, or whose copy would differ from its build, is built on every load,
// prepared a piece at a time ahead or not.
TEST_F(SceneManagerTest, ASceneThatCannotBeCopiedIsBuiltEveryLoad) {
    const struct {
        const char* file;
        size_t warnings;
        const char* name;
    } cases[] = {
        {R"({"objects": [{"name": "Sign", "components": [{"type": "Marker", "value": 4, "colour": 1}]}]})", 1, "Sign"},
        {R"({"objects": [{"name": "Sign", "components": [{"type": "Marker", "value": 4}, {"type": "Relabel", "label": "x"}]},
                         {"name": "Plain"}]})", 0, "Sign/x"},
    };
    for (const auto& c : cases)
        for (bool ahead : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (ahead ? " prepared ahead" : ""));
            Write("Scenes/Odd.json", c.file);
            if (ahead) {
                Log::Capture quiet;
                while (!SceneManager::PrepareStep("Odd")) {
                }
            }
            for (int load = 0; load < 3; ++load) {
                Log::Capture capture;
                Scene* s = SceneManager::LoadSceneNow("Odd");
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(capture.Count(LogLevel::Warning), c.warnings) << "load " << load;
                ASSERT_FALSE(s->GetRootGameObjects().empty());
                GameObject* sign = s->GetRootGameObjects().front();
                EXPECT_EQ(sign->name, c.name) << "load " << load;
                EXPECT_EQ(sign->GetComponent<Marker>()->value, 4);
            }
            EXPECT_TRUE(World::Get().HiddenScene()->GetRootGameObjects().empty());
        }
}

}  // namespace

ENGINE_COMPONENT(Marker)
ENGINE_COMPONENT(Rules)
ENGINE_COMPONENT(Relabel)
