// Broken and hostile data files: each gives a message naming the file and the place in it,
// builds what it can, and never corrupts memory or runs away.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Interrupt.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Registration.h"
#include "engine/device/Settings.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Has one field of each kind the value tests feed: whole number, float, text and object reference.
// The defaults 7 and 1 are not zero, so a refused value that cleared its field would show.
class Gauge : public Behaviour {
public:
    int count = 7;
    float speed = 1;
    std::string label;
    Ref<GameObject> target;
    static void Reflect(TypeInfo<Gauge>& t) {
        t.field("count", &Gauge::count).field("speed", &Gauge::speed).field("label", &Gauge::label)
         .field("target", &Gauge::target);
    }
};

// Far beyond the reader's limit of 200 levels, and enough that reading with one nested call per
// level could exhaust the stack.
constexpr int kDeep = 100000;

// Nested(3, "1") gives [[[1]]]; an empty inner text leaves the innermost list empty.
std::string Nested(int levels, const std::string& inner) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

// Each level opens an object and a list, so the JSON nests twice as deep as the count. That is why
// the scene case passes half of kDeep.
std::string NestedChildren(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

class BadInputTest : public enginetest::EngineTest {
protected:
    // The process id and test name keep runs side by side out of each other's folder, and
    // leftovers of an earlier run are removed first. The files are written before Configure is
    // given the folder; Bad.json is still absent then, since Load writes it later.
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() /
              ("bad-input-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Resources");
        Write("build.json", R"({"scenes": ["Bad"]})");
        // A template that includes itself twice, and two that include each other.
        Write("Resources/Loop.json", R"({"name": "Loop", "children": [{"$template": "Loop"}, {"$template": "Loop"}]})");
        Write("Resources/Ping.json", R"({"name": "Ping", "children": [{"$template": "Pong"}]})");
        Write("Resources/Pong.json", R"({"name": "Pong", "children": [{"$template": "Ping"}]})");
        Resources::SetRoot(dir / "Resources");
        ASSERT_TRUE(SceneManager::Configure(dir));
    }
    // The settings, object limit, quit request and resource root are static state that would carry
    // over into the next test. They are put back here rather than in the tests, because a failed
    // ASSERT leaves a test early but still reaches TearDown.
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
        ObjectBuilder::SetObjectLimit(0);
        Interrupt::Clear();
        Resources::SetRoot("data/Resources");
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read straight away.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Overwrites the same scene file on each call, so a table of cases can reuse the one scene
    // name listed in build.json. The result is null when the file is refused as a whole.
    Scene* Load(const std::string& sceneText) {
        Write("Scenes/Bad.json", sceneText);
        return SceneManager::LoadSceneNow("Bad");
    }
    // Counts transforms, one per object, from the roots down, with inactive ones included. A null
    // scene also counts as 0, so a caller that must tell it from an empty scene has to check the
    // pointer itself.
    int Objects(Scene* s) {
        int n = 0;
        if (!s) return 0;
        for (GameObject* root : s->GetRootGameObjects())
            n += static_cast<int>(root->GetComponentsInChildren<Transform>(true).size());
        return n;
    }
    fs::path dir;
};

TEST_F(BadInputTest, EachBrokenSceneGivesItsMessageAndBuildsWhatItCan) {
    const int deep = kDeep;
    struct Case {
        const char* name;
        std::string scene;
        std::string message;  // expected in an error or warning line
        int objects;          // built, -1 when the file is refused as a whole
    };
    const std::string file = (dir / "Scenes/Bad.json").string();
    // The columns follow from the depth limit. In the deep string case five levels are open after
    // 62 characters, so the 196th added bracket is level 201, at column 62 + 196 = 258. Loop
    // builds one object before its inner includes are refused; Ping and Pong build one each before
    // the circle closes, giving 2.
    const Case cases[] = {
        {"a transform under components",
         R"({"objects":[{"name":"x","components":[{"type":"RectTransform"}],"transform":{"localPosition":[1,2,3]}}]})",
         file + " at /objects/0/components/0: RectTransform is a transform", 1},
        {"a deep string field",
         R"({"objects":[{"name":"x","components":[{"type":"Gauge","label":)" + Nested(deep, "1") + "}]}]}",
         file + ": line 1, column 258: nested deeper than 200 levels", -1},
        {"a deep reference", R"({"objects":[{"name":"x","components":[{"type":"Gauge","target":{"$ref":)" +
                                 Nested(deep, "") + "}}]}]}",
         "nested deeper than 200 levels", -1},
        {"children nested deep", R"({"objects":[)" + NestedChildren(deep / 2) + "]}", "nested deeper than 200 levels",
         -1},
        {"a template that includes itself", R"({"objects":[{"$template":"Loop"}]})",
         "template 'Loop' includes itself: Loop -> Loop", 1},
        {"templates that include each other", R"({"objects":[{"$template":"Ping"}]})",
         "template 'Ping' includes itself: Ping -> Pong -> Ping", 2},
        {"an unknown component", R"({"objects":[{"name":"x","components":[{"type":"Gauge"},{"type":"Nope"}]}]})",
         file + " at /objects/0/components/1: no component type named 'Nope'", 1},
        {"a field the component lacks", R"({"objects":[{"name":"x","components":[{"type":"Gauge","sped":2}]}]})",
         file + " at /objects/0/components/0/sped: no field 'sped' on", 1},
        {"a name that is not text", R"({"objects":[{"name":5}]})",
         file + " at /objects/0/name: \"name\" is not a string", 1},
        {"a layer out of range", R"({"objects":[{"name":"x","layer":1e300}]})",
         file + " at /objects/0/layer: \"layer\" is not a whole number from 0 to 31", 1},
        {"children that are not a list", R"({"objects":[{"name":"x","children":{"name":"y"}}]})",
         file + " at /objects/0/children: \"children\" is not a list", 1},
        {"an object list that is not a list", R"({"objects":{"name":"x"}})", file + " at /objects: the object list is not a list",
         0},
        {"a broken file", "{\"objects\": [\n  {\"name\": \"x\",}\n]}", file + ": line 2, column 16: broken JSON", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps one case's message from satisfying the next.
        Log::Capture log;
        Scene* s = Load(c.scene);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Entries().empty() ? "(no message)" : log.Entries().back().message);
        if (c.objects < 0) {
            EXPECT_EQ(s, nullptr);
        }
        else EXPECT_EQ(Objects(s), c.objects);
    }
}

TEST_F(BadInputTest, AFieldValueThatDoesNotFitIsRefusedAndTheFieldKeepsItsValue) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // The values sit just past what a field can hold: 4294967296 is 2^32, which would become 0 if
    // cut to 32 bits, and 1e39 is above the largest float, about 3.4e38. The messages are the part
    // after the component's path, and some stop early because the check looks for contained text.
    const Case cases[] = {
        {"count", "1e300", "count: expected a whole number from -2147483648 to 2147483647, not 1e+300"},
        {"count", "4294967296", "count: expected a whole number from -2147483648 to 2147483647, not 4294967296"},
        {"count", "2.5", "count: expected a whole number"},
        {"count", "\"many\"", "count: expected a number, not \"many\""},
        {"speed", "1e39", "speed: expected a number within the range of a float, not 1e+39"},
        {"speed", "{\"x\": 1}", "speed: expected a number, not an object"},
        {"label", "[1, 2]", "label: expected text, not a list"},
        {"target", "5", "target: expected {\"$ref\": id}, {\"$res\": path} or null, not 5"},
        {"target", "{\"$ref\": \"nobody\"}", "target: unknown reference 'nobody'"},
    };
    const std::string file = (dir / "Scenes/Bad.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        Log::Capture log;
        // The raw text ends with an open quote, so the field name and the \": after it complete
        // the key, and the value goes in as bare JSON.
        Scene* s = Load(std::string(R"({"objects":[{"name":"x","components":[{"type":"Gauge",")") + c.field +
                        "\":" + c.value + "}]}]}");
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file + " at /objects/0/components/0/" + c.message))
            << (log.Entries().empty() ? "(no message)" : log.Entries().back().message);
        // A bad value costs neither the object nor the component: both must exist, with the
        // defaults still in place.
        auto* g = s->GetRootGameObjects().at(0)->GetComponent<Gauge>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->count, 7);
        EXPECT_EQ(g->speed, 1);
        EXPECT_EQ(g->label, "");
    }
}

// The refused component must not replace the transform the object already has, and the position
// given after it in the text must still be applied. The frames at the end run the engine with that
// object in the scene.
TEST_F(BadInputTest, TheTransformUnderComponentsLeavesTheObjectWithItsOwnTransformIntact) {
    Log::Capture log;
    Scene* s = Load(
        R"({"objects":[{"name":"x","components":[{"type":"RectTransform"}],"transform":{"localPosition":[1,2,3]}}]})");
    ASSERT_NE(s, nullptr);
    GameObject* x = s->GetRootGameObjects().at(0);
    EXPECT_EQ(x->transform()->GetTypeName(), "Transform");
    EXPECT_EQ(x->transform()->localPosition(), Vector3(1, 2, 3));
    Frames(2);
}

TEST_F(BadInputTest, OneLoadBuildsAtMostTheSetNumberOfObjects) {
    ObjectBuilder::SetObjectLimit(100);
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 150; ++i) objects.push_back({{"name", "o" + std::to_string(i)}});
    Log::Capture log;
    Scene* s = Load(nlohmann::json{{"objects", objects}}.dump());
    EXPECT_EQ(Objects(s), 100);
    // Indices start at 0, so objects 0 to 99 are built and the one at index 100 is the first
    // refused. The scene built so far is kept.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at /objects/100: more than 100 objects in one load (setting maxObjectsPerLoad)"));
}

// The request stays set until TearDown, so both stages meet it. Loading from a file stops while
// reading and gives no scene; the second load is handed JSON that is already parsed, so it gets as
// far as building and stops at the first object.
TEST_F(BadInputTest, AQuitRequestStopsReadingAndBuilding) {
    Interrupt::Request();
    Log::Capture log;
    EXPECT_EQ(Load(R"({"objects":[{"name":"a"},{"name":"b"}]})"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad.json: reading stopped: the game is quitting"));
    Scene* s = SceneManager::LoadSceneFromJson("Built", nlohmann::json::parse(R"({"objects":[{"name":"a"}]})"));
    EXPECT_EQ(Objects(s), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at /objects/0: load stopped: the game is quitting"));
}

TEST_F(BadInputTest, TheReaderRefusesOversizedAndNonFileInputs) {
    Json doc;
    std::string error;
    // This device yields zeros without end, so it has to be turned down for what it is and not
    // after reading it to a size limit.
    EXPECT_FALSE(ReadJsonFile("/dev/zero", doc, &error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_FALSE(ParseJson(R"({"a": "0123456789"})", "small.json", doc, &error, JsonLimits{8, 10}));
    EXPECT_NE(error.find("small.json: 19 bytes is more than the 8"), std::string::npos) << error;
    nlohmann::ordered_json ordered;
    // Two levels are open after 18 characters, so the 199th bracket is level 201, at column 18 +
    // 199 = 217. The ordered document type goes through the same limit.
    EXPECT_FALSE(ParseJson(R"({"item": {"deep": )" + Nested(kDeep, "") + "}}", "GameData", ordered, &error));
    EXPECT_NE(error.find("GameData: line 1, column 217: nested deeper than 200 levels"), std::string::npos) << error;
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseJson(R"({"s": ")" + std::string(1000, '[') + R"("})", "text.json", doc, &error)) << error;
}

TEST_F(BadInputTest, ABrokenSettingsFileSaysWhere) {
    Write("settings.json", "{\n  \"productName\": \"Game\"\n  \"version\": 2\n}");
    Log::Capture log;
    EXPECT_FALSE(Settings::Load(dir / "settings.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.json: line 3, column 11: broken JSON"));
    // The product name was readable before the break, yet the default is expected: a broken file
    // is not applied in part.
    EXPECT_EQ(Settings::GetString("productName"), Settings::kDefaultProductName);
}

}  // namespace

// Registers the type under the name that the scene texts use in their \"type\" entries.
ENGINE_COMPONENT(Gauge)
