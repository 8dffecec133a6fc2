// Hierarchy costs that grow with a scene: destroying objects, unloading a scene, copying
// objects, and reaching components and methods by name.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

// Times object destruction, scene unloading, copying and lookups by name, each on a freshly reset
// world. Payload and Other are the components the test objects carry; their reflected names are
// what the JSON entry, the component lookup and the message call refer to. Setup and clean-up that
// would distort a figure sit between PauseTiming and ResumeTiming, and most results are turned
// into time per object through an inverted rate counter. Each benchmark that runs to its end
// resets the engine for the next.
class Payload : public Behaviour {
public:
    int hits = 0;
    float speed = 1;
    std::string label = "cell";
    Ref<GameObject> partner;
    void Hit() { ++hits; }
    // The strings here are a contract with the rest of the file: CellEntry uses "speed", "label"
    // and "partner" as keys, and BM_SendMessage calls "Hit". Renaming one side alone breaks the
    // match.
    static void Reflect(TypeInfo<Payload>& t) {
        t.field("hits", &Payload::hits)
            .field("speed", &Payload::speed)
            .field("label", &Payload::label)
            .field("partner", &Payload::partner)
            .method("Hit", &Payload::Hit);
    }
};

class Other : public Behaviour {
public:
    int value = 0;
    static void Reflect(TypeInfo<Other>& t) { t.field("value", &Other::value); }
};

// The reset comes before CreateScene, so the new scene starts in a cleared engine. Call this
// before creating any object.
void Fresh() {
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    World::Get().CreateScene("Bench");
}

// Total objects handled over the run: 10 iterations with an argument of 4000 give 40000. It relies
// on the benchmark having an argument, so those registered without Arg compute their own count.
double PerObject(benchmark::State& state) {
    return static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
}

// Must be called after the timed loop, when the iteration count is final. 40000 objects in 40 ms
// come out as 1 microsecond each.
void PerObjectCounter(benchmark::State& state) {
    state.counters["ns_per_object"] =
        benchmark::Counter(PerObject(state), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N root objects destroyed in one frame.
void BM_DestroyRoots(benchmark::State& state) {
    Fresh();
    const int n = static_cast<int>(state.range(0));
    // Allocated once and refilled on each iteration. After the destroys the pointers are stale,
    // and the untimed loop overwrites them all before they are read again.
    std::vector<GameObject*> made(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) made[i] = GameObject::Create("o");
        state.ResumeTiming();
        for (GameObject* go : made) Destroy(go);
        // No game loop step runs here, so pending destroys are processed by hand at the world's
        // current time, which puts their cost inside the timed part.
        World::Get().ProcessDestroys(World::Get().now);
    }
    PerObjectCounter(state);
    GameLoop::ResetAll();
}
BENCHMARK(BM_DestroyRoots)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// The same, destroyed in a shuffled order (how a game's objects mostly go): memory is reached
// out of the order it was made in.
void BM_DestroyRootsShuffled(benchmark::State& state) {
    Fresh();
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> made(n);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // A fixed seed gives the same order on each run, so results stay comparable. The unsigned
    // arithmetic wraps by definition.
    uint32_t seed = 12345;
    for (int i = n - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        // Fisher-Yates shuffle: slot i swaps with a slot from 0 to i, so the order stays a
        // permutation and no object is destroyed twice. For n = 1000 the first seed becomes
        // 87628868, and slot 999 swaps with slot 868.
        std::swap(order[i], order[seed % (i + 1)]);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) made[i] = GameObject::Create("o");
        state.ResumeTiming();
        for (int i : order) Destroy(made[i]);
        World::Get().ProcessDestroys(World::Get().now);
    }
    PerObjectCounter(state);
    GameLoop::ResetAll();
}
BENCHMARK(BM_DestroyRootsShuffled)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// N children of one parent destroyed in one frame, first child first.
void BM_DestroyChildren(benchmark::State& state) {
    Fresh();
    const int n = static_cast<int>(state.range(0));
    // The parent outlives the iterations; only its children are destroyed, so each pass starts
    // with it empty again.
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> made(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            made[i] = GameObject::Create("o");
            made[i]->transform()->SetParent(parent->transform(), false);
        }
        state.ResumeTiming();
        for (GameObject* go : made) Destroy(go);
        World::Get().ProcessDestroys(World::Get().now);
    }
    PerObjectCounter(state);
    GameLoop::ResetAll();
}
BENCHMARK(BM_DestroyChildren)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// A scene of N roots, each with a child and a component, unloaded at once.
void BM_UnloadScene(benchmark::State& state) {
    Fresh();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The timed call unloads the scene, so each iteration needs a new one. Objects are given
        // this scene explicitly and do not land in the "Bench" scene.
        Scene* scene = World::Get().CreateScene("Big");
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("o", scene);
            go->AddComponent<Payload>();
            GameObject::Create("c", scene)->transform()->SetParent(go->transform(), false);
        }
        state.ResumeTiming();
        World::Get().UnloadScene(scene);
    }
    // The count is of roots, so the figure covers a root together with its child and its Payload.
    PerObjectCounter(state);
    GameLoop::ResetAll();
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// A button-like tree (root, three children, components with values and an inner reference)
// copied N times.
void BM_InstantiateObject(benchmark::State& state) {
    Fresh();
    GameObject* original = GameObject::Create("Cell");
    auto* p = original->AddComponent<Payload>();
    original->AddComponent<Other>()->value = 3;
    for (int i = 0; i < 3; ++i) {
        GameObject* kid = GameObject::Create("kid" + std::to_string(i));
        kid->transform()->SetParent(original->transform(), false);
        kid->AddComponent<Other>();
        // Overwritten on each pass, so it ends up pointing at kid2, an object inside the tree
        // being copied.
        p->partner = kid;
    }
    GameObject* parent = GameObject::Create("List");
    // The root and its three children. Change it together with the loop above.
    const int objectsPerCopy = 4;
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(Instantiate(original, parent->transform(), false));
        // Copies are cleared untimed after every 1000, which bounds memory and the parent's child
        // list without charging the removal to the copying.
        if (copies.size() == 1000) {
            state.PauseTiming();
            for (GameObject* c : copies) DestroyImmediate(c);
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objectsPerCopy,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameLoop::ResetAll();
}
BENCHMARK(BM_InstantiateObject)->Unit(benchmark::kMicrosecond);

// A real template of the game (the message box) placed and removed.
void BM_InstantiateTemplate(benchmark::State& state) {
    Fresh();
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data/Resources");
    const Template* tpl = Resources::Load<Template>("MessageBox");
    // Without the game's data the benchmark reports an error and leaves before the timed loop.
    if (!tpl) return state.SkipWithError("no MessageBox template");
    int objects = 0;
    for (auto _ : state) {
        GameObject* go = Instantiate(tpl);
        state.PauseTiming();
        // Counted on the first iteration only, while the copy is still alive; a nonzero count
        // skips the walk afterwards. Timing is already paused, so the walk costs the result
        // nothing.
        if (!objects) World::Get().ForEachObject([&](GameObject*) { ++objects; }, true);
        DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameLoop::ResetAll();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// A template that copies wholly without its file form (placed from its prototype), beside
// building the same entry each time (what every template placement used to cost).
nlohmann::json CellEntry() {
    nlohmann::json kids = nlohmann::json::array();
    // The last pass makes "kid2" with the id "k2", the id that the root's partner reference names
    // below.
    for (int i = 0; i < 3; ++i)
        kids.push_back({{"name", "kid" + std::to_string(i)}, {"id", "k" + std::to_string(i)},
                        {"components", {{{"type", "Other"}, {"value", i}}}}});
    // The JSON library reads a brace list of string-keyed pairs as an object and other lists as an
    // array, so the extra braces around the components are what make them a list.
    return {{"name", "Cell"},
            {"components",
             {{{"type", "Payload"}, {"speed", 2.5}, {"label", "row"}, {"partner", {{"$ref", "k2"}}}},
              {{"type", "Other"}, {"value", 3}}}},
            {"children", kids}};
}

void BM_InstantiatePrototypedTemplate(benchmark::State& state) {
    Fresh();
    // Made once outside the loop, so all iterations place copies of the same template.
    Template tpl("Bench/Cell", CellEntry());
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(Instantiate(&tpl));
        if (copies.size() == 1000) {
            state.PauseTiming();
            for (GameObject* c : copies) DestroyImmediate(c);
            copies.clear();
            state.ResumeTiming();
        }
    }
    // Four objects per copy: the cell and the three kids from CellEntry.
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * 4,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameLoop::ResetAll();
}
BENCHMARK(BM_InstantiatePrototypedTemplate)->Unit(benchmark::kMicrosecond);

void BM_BuildTemplateEntry(benchmark::State& state) {
    Fresh();
    // The JSON is prepared once, so the loop times building objects from it and not making the
    // entry.
    const nlohmann::json entry = CellEntry();
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        GameObject* go = ObjectBuilder::Build(entry, World::Get().ActiveScene(), nullptr);
        // Building and activating are separate calls here, and both are timed as part of placing
        // one object tree.
        World::Get().Activate(go);
        copies.push_back(go);
        if (copies.size() == 1000) {
            state.PauseTiming();
            for (GameObject* c : copies) DestroyImmediate(c);
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * 4,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameLoop::ResetAll();
}
BENCHMARK(BM_BuildTemplateEntry)->Unit(benchmark::kMicrosecond);

// An object of six components, the one asked for last.
GameObject* Crowded() {
    GameObject* go = GameObject::Create("crowd");
    // The four Other components come first, so a search in the order of adding passes them before
    // it reaches Payload.
    for (int i = 0; i < 4; ++i) go->AddComponent<Other>();
    go->AddComponent<Payload>();
    return go;
}

void BM_GetComponentByName(benchmark::State& state) {
    Fresh();
    GameObject* go = Crowded();
    // DoNotOptimize keeps the compiler from discarding a lookup whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent("Payload"));
    GameLoop::ResetAll();
}
BENCHMARK(BM_GetComponentByName);

void BM_SendMessage(benchmark::State& state) {
    Fresh();
    GameObject* go = Crowded();
    for (auto _ : state) benchmark::DoNotOptimize(go->SendMessage("Hit"));
    // Six is the five components added in Crowded plus the object's transform.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * 6,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameLoop::ResetAll();
}
BENCHMARK(BM_SendMessage);

// Find by name among N objects, the wanted one first in the hierarchy.
void BM_FindFirst(benchmark::State& state) {
    Fresh();
    GameObject::Create("wanted");
    // Starts at 1 because the wanted object is already there: an argument of 10000 gives 9999
    // others.
    for (int i = 1; i < state.range(0); ++i) GameObject::Create("o");
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("wanted"));
    GameLoop::ResetAll();
}
BENCHMARK(BM_FindFirst)->Arg(10000);

}  // namespace

// Registration stands outside the unnamed namespace, whose types are still visible in the rest of
// the file.
ENGINE_COMPONENT(Payload)
ENGINE_COMPONENT(Other)
