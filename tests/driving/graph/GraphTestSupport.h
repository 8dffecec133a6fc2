/*
 * Notifications that graphs post are flattened into plain strings in the shared g_heard list,
 * which tests search after stepping frames. SetUp empties the list and puts one listener in the
 * scene. A test then makes an object, builds graph JSON with the small helpers, passes both to Run
 * and checks what was heard.
 */
#pragma once
// Vehicle graph tests: graphs given inline, run by a GraphOwner on a fresh object, with the
// game's data and preferences in memory; a listener hears the notifications graphs post.
#include <memory>
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/graph/Blackboard.h"
#include "engine/graph/GraphOwner.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace graphtest {

// Inline, so all the test files including this header share one list. It outlives each test, hence
// the clear in SetUp.
inline std::vector<std::string> g_heard;

class NoteListener : public engine::Behaviour {
public:
    // Observers are registered by name alone, so a name added here also needs a method of that
    // name and an entry in Reflect.
    static inline std::vector<std::string> names = {"GameFail", "CarGetHurt", "DeathCamera", "NiceLand"};
    void Start() override {
        for (auto& n : names) NotificationCenter::DefaultCenter()->AddObserver(this, n);
    }
    // Builds for example "CarGetHurt from car1 value 70". The value part appears only for a float
    // payload and drops the fraction, so 70.9 also reads 70.
    void Heard(const std::string& name, NotificationCenter::Notification* n) {
        std::string s = name;
        if (n && n->sender) s += " from " + n->sender->gameObject()->name;
        if (n)
            if (auto f = std::any_cast<float>(&n->objectdata)) s += " value " + std::to_string(static_cast<int>(*f));
        g_heard.push_back(s);
    }
    void GameFail(NotificationCenter::Notification* n) { Heard("GameFail", n); }
    void CarGetHurt(NotificationCenter::Notification* n) { Heard("CarGetHurt", n); }
    void DeathCamera(NotificationCenter::Notification* n) { Heard("DeathCamera", n); }
    void NiceLand(NotificationCenter::Notification* n) { Heard("NiceLand", n); }
    static void Reflect(engine::TypeInfo<NoteListener>& t) {
        t.method("GameFail", &NoteListener::GameFail)
            .method("CarGetHurt", &NoteListener::CarGetHurt)
            .method("DeathCamera", &NoteListener::DeathCamera)
            .method("NiceLand", &NoteListener::NiceLand);
    }
};

class GraphTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        engine::Resources::SetRoot("data/Resources");
        RecordDataExtensions::ResetRecordStore();
        g_heard.clear();
        engine::World::Get().NewObject("Listener", scene, false)->AddComponent<NoteListener>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Close();
        RecordDataExtensions::ResetRecordStore();
    }

    // Adds a blackboard with the variables and runs the graph on the object (from the next frame).
    engine::GraphOwner* Run(engine::GameObject* go, const engine::Json& graph, const engine::Json& variables) {
        auto* bb = go->GetComponent<engine::Blackboard>();
        if (!bb) bb = go->AddComponent<engine::Blackboard>();
        engine::GraphReadContext ctx;
        bb->ReadVariables(variables, ctx);
        std::vector<std::string> errors;
        assets_.push_back(engine::GraphAsset::FromJson("Graphs/Test", graph, errors));
        for (auto& e : errors) ADD_FAILURE() << e;
        auto* owner = go->AddComponent<engine::GraphOwner>();
        // A graph that fails to parse has already been reported above; the owner is still
        // returned, just with nothing loaded.
        if (assets_.back()) {
            EXPECT_TRUE(owner->Load(*assets_.back()));
        }
        return owner;
    }
    engine::GameObject* NewObject(const std::string& name) { return engine::World::Get().NewObject(name, scene, false); }
    // Compares whole strings: "GameFail" does not match "GameFail from car1".
    static bool Heard(const std::string& s) { return std::find(g_heard.begin(), g_heard.end(), s) != g_heard.end(); }
    static engine::Json Var(const std::string& n) { return {{"$var", n}}; }
    static engine::Json Decl(const std::string& type, engine::Json value = nullptr) {
        engine::Json d = {{"type", type}};
        if (!value.is_null()) d["value"] = value;
        return d;
    }
    // One state running the given actions.
    static engine::Json OneState(engine::Json actions, const std::string& mode = "sequence") {
        // The extra pair of braces makes "states" an array with one object in it; the actions are
        // expected to be an array already.
        return {{"states", {{{"name", "Run"}, {"mode", mode}, {"actions", actions}}}}};
    }

    // Kept until the fixture object is destroyed, after TearDown, so a graph handed to Load by
    // reference outlasts the test's run. The pointers keep each asset's address fixed as the
    // vector grows.
    std::vector<std::unique_ptr<engine::GraphAsset>> assets_;
};

}  // namespace graphtest
