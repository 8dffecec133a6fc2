/*
 * Records when the engine calls a component's hooks and compares that record with the expected
 * order. The small components below append a line to g_events as they are woken, started, updated
 * or destroyed, and Take hands the lines over and empties the list, so a check sees only what
 * happened since the last one. Objects come from code, from JSON or from Instantiate, and Frames
 * or Seconds moves the loop on. Other tests cover Refs to destroyed objects, calls by name and
 * copying.
 */
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Logs its hooks under the label it has at that moment. AddComponent on an active object wakes it
// at once, so a label given afterwards shows from Start on and the first two lines read "p". A
// label from JSON is in place before Awake.
class Probe : public Behaviour {
public:
    std::string label = "p";
    int received = 0;
    float lastValue = 0;
    Ref<GameObject> spawnOnStart;
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override {
        g_events.push_back(label + ".Start");
        // The spawned probe has no spawnOnStart of its own, so the chain ends after one object.
        // The reference only serves as a switch; the object it points to is not used.
        if (spawnOnStart) {
            GameObject* child = GameObject::Create("spawned");
            auto* p = child->AddComponent<Probe>();
            p->label = "spawned";  // set after Awake: the log reads "p.Awake" for it
        }
    }
    void Update() override { g_events.push_back(label + ".Update"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
    void Ping() { ++received; }
    void Value(float v) { lastValue = v; ++received; }
    // JSON data and SendMessage reach members by these names. The counters are left out, since the
    // tests read them directly.
    static void Reflect(TypeInfo<Probe>& t) {
        t.field("label", &Probe::label)
            .field("spawnOnStart", &Probe::spawnOnStart)
            .method("Ping", &Probe::Ping)
            .method("Value", &Probe::Value);
    }
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// A per-frame hook overridden in an unregistered class between the registered one and Behaviour.
class Ticking : public Behaviour {
public:
    void Update() override { g_events.push_back("tick.Update"); }
};
class LateTicking : public Ticking {
public:
    void LateUpdate() override { g_events.push_back("tick.LateUpdate"); }
};

// Its Object base is not at the start of it: fields and methods by name must still land.
struct Padding {
    virtual ~Padding() = default;
    // Known values in front of the Behaviour part. A write by name that missed the base's offset
    // could land here and change them.
    int guard[4] = {7, 7, 7, 7};
};
class OffsetProbe : public Padding, public Behaviour {
public:
    float speed = 0;
    void Boost(float v) { speed += v; }
    static void Reflect(TypeInfo<OffsetProbe>& t) {
        t.field("speed", &OffsetProbe::speed).method("Boost", &OffsetProbe::Boost);
    }
};

// Notes what its object's parent and scene hold when it goes.
class Witness : public Behaviour {
public:
    // Runs while its own object is still listed. With a and b already gone, the witness on c notes
    // "c:cdef"; an object without a parent lists the scene's roots instead.
    void OnDestroy() override {
        Transform* parent = transform()->parent();
        std::string seen = gameObject()->name + ":";
        if (parent)
            for (Transform* t : parent->children()) seen += t->gameObject()->name;
        else
            for (GameObject* go : gameObject()->scene()->GetRootGameObjects()) seen += go->name;
        g_events.push_back(seen);
    }
};

// No hooks of its own: waking it runs no game code.
class Quiet : public Behaviour {
public:
    int value = 0;
    // Called in a later frame, not as part of waking. A "quiet.Start" in the record therefore
    // means that the component lived long enough to start.
    void Start() override { g_events.push_back("quiet.Start"); }
    static void Reflect(TypeInfo<Quiet>& t) { t.field("value", &Quiet::value); }
};

// Switches its own object off as it is enabled.
class SwitchOff : public Behaviour {
public:
    void OnEnable() override {
        g_events.push_back("switch.OnEnable");
        // Calls back into activation while it is still going through this object's components.
        gameObject()->SetActive(false);
    }
};

class LifecycleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideLoadStartBeforeFirstUpdate) {
    Json doc = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
        {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}
    ]})");
    SceneManager::LoadSceneFromJson("L", doc);
    // An object finishes both hooks before its child begins, and the inactive C stays silent. The
    // parentheses around the vector keep the macro from splitting it at its commas.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    // An object inactive at load wakes and starts when first enabled.
    GameObject::Find("A");  // keeps the search paths exercised
    auto* c = FindObjectOfType<Probe>(true);
    ASSERT_NE(c, nullptr);
    // The closing true includes inactive objects, which is how C is reached; Find would pass it
    // over.
    World::Get().ForEachObject([](GameObject* go) { if (go->name == "C") go->SetActive(true); }, true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frames(1);
    auto ev = Take();
    // The newcomer starts before any update of that frame, including those of the older a and b.
    EXPECT_EQ(ev.front(), "c.Start");
}

TEST_F(LifecycleTest, ObjectsCreatedDuringStartStartBeforeTheirFirstUpdate) {
    GameObject* go = GameObject::Create("root");
    auto* p = go->AddComponent<Probe>();
    p->spawnOnStart = go;
    Take();
    Frames(1);
    auto ev = Take();
    // root starts, the spawned probe starts in the same pass, then both update next frame onwards.
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[0], "p.Start");
    EXPECT_EQ(ev[1], "p.Awake");
    EXPECT_EQ(ev[2], "p.OnEnable");
    // The label was set between waking and starting, so the same probe that logged "p.Awake" now
    // logs under its new name.
    EXPECT_EQ(ev[3], "spawned.Start");
}

// Components waiting for Start that go first never start; objects made in their place (their
// memory is reused) start once each, in order.
TEST_F(LifecycleTest, ComponentsGoneBeforeTheirStartNeverStartAndTheirSuccessorsStartOnce) {
    std::vector<GameObject*> gone;
    for (int i = 0; i < 3; ++i) gone.push_back(GameObject::Create("gone"));
    for (GameObject* go : gone) go->AddComponent<Quiet>();
    GameObject* keep = GameObject::Create("keep");
    auto* dropped = keep->AddComponent<Probe>();
    dropped->label = "dropped";
    for (GameObject* go : gone) DestroyImmediate(go);
    // Removes only the component; its object stays. No frame has run yet, so this probe and the
    // three Quiet ones are all still waiting to start.
    DestroyImmediate(dropped);
    for (int i = 0; i < 3; ++i) GameObject::Create("new")->AddComponent<Probe>()->label = "n" + std::to_string(i);
    Take();
    Frames(2);
    // The whole record is compared, so a stray "quiet.Start" or "dropped.Start", or a second start
    // of a new probe, would fail here.
    EXPECT_EQ(Take(), (std::vector<std::string>{"n0.Start", "n1.Start", "n2.Start", "n0.Update", "n1.Update",
                                                "n2.Update", "n0.Update", "n1.Update", "n2.Update"}));
}

// A hook that switches the object off stops the wake there, whether or not the components after
// it have hooks; a Ref held past the object and a reset reads null.
TEST_F(LifecycleTest, AHookSwitchingItsObjectOffStopsTheWakeOfTheRest) {
    Json entry = Json::parse(R"({"name": "o", "components": [{"type": "Quiet"}, {"type": "SwitchOff"},
        {"type": "Quiet"}, {"type": "Probe", "label": "late"}]})");
    GameObject* go = ObjectBuilder::Build(entry, scene, nullptr);
    // Build alone runs no hooks; Activate does the waking.
    World::Get().Activate(go);
    EXPECT_EQ(Take(), (std::vector<std::string>{"switch.OnEnable"}));
    const auto& comps = go->components();
    // Index 0 is the object's transform, so the four components from the JSON are at 1 to 4, with
    // SwitchOff at 2 and the probe at 4.
    EXPECT_FALSE(comps[1]->isActiveAndEnabled());
    EXPECT_FALSE(comps[3]->isActiveAndEnabled());
    EXPECT_FALSE(comps[4]->isActiveAndEnabled());
    GameObject* copy = Instantiate(go);
    // Copied while the original is off, so the copy is off too and adds nothing to the record.
    EXPECT_FALSE(copy->activeSelf());
    Ref<Component> held(copy->components()[1].get());
    Ref<Component> second = held;
    // Clearing one Ref must not disturb the other, which goes on following the same component.
    held = nullptr;
    go->SetActive(true);  // off again at once: the probe after it never wakes
    EXPECT_EQ(Take(), (std::vector<std::string>{"switch.OnEnable"}));
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(comps[4]->HasAwoken());
    // Takes every object made above with it, so go, copy and comps must not be used after this
    // line. WasDestroyed tells such a Ref from one that was empty all along.
    GameLoop::ResetAll();
    EXPECT_FALSE(second);
    EXPECT_TRUE(second.WasDestroyed());
    scene = World::Get().CreateScene("Again");
}

TEST_F(LifecycleTest, SetActiveCascadesSynchronouslyThroughSubtree) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    a->AddComponent<Probe>()->label = "a";
    b->AddComponent<Probe>()->label = "b";
    Frames(1);
    Take();
    a->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
    EXPECT_FALSE(b->activeInHierarchy());
    // The child's own switch is untouched; only the parent holds it back. That is why switching
    // the parent on again brings the child back.
    EXPECT_TRUE(b->activeSelf());
    a->SetActive(true);
    // Only OnEnable repeats; Awake and Start are once in a component's life.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));
    // Disabling one behaviour touches only it.
    b->GetComponent<Probe>()->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    GameObject* go = GameObject::Create("x");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    Frames(1);
    Take();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    // The plain pointers go and p are stale from here on, so only the Refs are asked.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(ref.WasDestroyed());
    auto ev = Take();
    EXPECT_EQ(ev.back(), "p.OnDestroy");
    EXPECT_EQ(GameObject::Find("x"), nullptr);
}

// Many objects gone in one frame: game code running on the way sees each earlier one gone,
// and the lists keep the survivors in order, whether or not the objects have hooks.
TEST_F(LifecycleTest, DestroyingManyInOneFrameKeepsListsRightForHooksAndAfter) {
    struct Case {
        bool underParent;
        std::string witnesses;  // which of a..f carry a Witness
        std::string destroyed;
        std::vector<std::string> seen;
        std::string left;
    };
    // In the first case a, b, c and e go in that order. By the time c's hook runs, a and b have
    // left the list but e has not, which gives "c:cdef"; e then sees "def". Without a parent the
    // six are roots, and P, made first, leads the list. The last case destroys a after b, d and f,
    // so a sees "Pace".
    const Case cases[] = {
        {true, "ce", "abce", {"c:cdef", "e:def"}, "df"},
        {false, "ce", "abce", {"c:Pcdef", "e:Pdef"}, "Pdf"},
        {true, "", "fedcba", {}, ""},
        {false, "a", "bdfa", {"a:Pace"}, "Pce"},
    };
    for (const Case& k : cases) {
        // A fresh world for every case, so that the object count at the end covers this case
        // alone.
        World::Get().Reset();
        World::Get().CreateScene("S");
        g_events.clear();
        GameObject* parent = GameObject::Create("P");
        std::map<char, GameObject*> made;
        for (char n : std::string("abcdef")) {
            GameObject* go = GameObject::Create(std::string(1, n));
            if (k.underParent) go->transform()->SetParent(parent->transform(), false);
            if (k.witnesses.find(n) != std::string::npos) go->AddComponent<Witness>();
            made[n] = go;
        }
        Frames(1);
        std::vector<Ref<GameObject>> refs;
        for (char n : k.destroyed) {
            // The Ref is taken before Destroy, while the object is certain to be there.
            refs.emplace_back(made[n]);
            Destroy(made[n]);
        }
        Frames(1);
        EXPECT_EQ(g_events, k.seen) << k.destroyed;
        std::string left;
        if (k.underParent)
            for (Transform* t : parent->transform()->children()) left += t->gameObject()->name;
        else
            for (GameObject* go : parent->scene()->GetRootGameObjects()) left += go->name;
        EXPECT_EQ(left, k.left) << k.destroyed;
        for (auto& r : refs) {
            EXPECT_FALSE(r);
        }
        // P is counted by the leading 1. Among roots P is also part of left, so one is taken off
        // again: "Pdf" gives 1 + 3 - 1 = 3, and "df" under a parent gives 1 + 2 = 3.
        EXPECT_EQ(World::Get().ObjectCount(), 1 + k.left.size() - (k.underParent ? 0 : 1));
    }
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // Checked 0.1 seconds before and after the due time, so that the length of a frame does not
    // decide the result.
    Seconds(0.4);
    EXPECT_TRUE(ref);
    Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSingleLoad) {
    GameObject* keep = GameObject::Create("keep");
    GameObject* lose = GameObject::Create("lose");
    DontDestroyOnLoad(keep);
    Ref<GameObject> k(keep), l(lose);
    SceneManager::LoadSceneFromJson("Next", Json::parse(R"({"objects": []})"));
    EXPECT_TRUE(k);
    // No frame has passed: a single load removes the old scene's objects at once, unlike Destroy.
    EXPECT_FALSE(l);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Next");
}

TEST_F(LifecycleTest, HookExceptionsAreLoggedNotPropagated) {
    Log::Capture cap;
    // Made before the probe, so the throw comes ahead of the probe's update in the frame. The
    // probe must still get both of its updates.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("p")->AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.Update"), 2);
}

TEST_F(LifecycleTest, SendMessageReachesEveryComponentAndReportsMissingReceiver) {
    GameObject* go = GameObject::Create("m");
    auto* a = go->AddComponent<Probe>();
    auto* b = go->AddComponent<Probe>();
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_EQ(a->received, 1);
    EXPECT_EQ(b->received, 1);
    go->SendMessage("Value", 2.5);  // a double becomes the float parameter
    EXPECT_FLOAT_EQ(a->lastValue, 2.5f);

    Log::Capture cap;
    EXPECT_FALSE(go->SendMessage("Nope"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SendMessage Nope has no receiver!"));
    // Drops the error just caught, so that the count below concerns only the call that allows a
    // missing receiver.
    cap.Clear();
    go->SendMessage("Nope", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);

    // Inactive objects receive nothing; BroadcastMessage reaches active children.
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(go->transform());
    auto* c = child->AddComponent<Probe>();
    go->BroadcastMessage("Ping");
    // The child had no message before, so this one came down from its parent.
    EXPECT_EQ(c->received, 1);
    child->SetActive(false);
    go->BroadcastMessage("Ping");
    EXPECT_EQ(c->received, 1);
}

TEST_F(LifecycleTest, ByNameLookUpsFollowTheTextNotTheBufferHoldingIt) {
    GameObject* go = GameObject::Create("n");
    auto* probe = go->AddComponent<Probe>();
    EXPECT_EQ(go->GetComponent(std::string_view()), nullptr);
    char name[8] = "Probe";  // one buffer whose text changes between calls
    EXPECT_EQ(go->GetComponent(std::string_view(name)), probe);
    // Same address and same length as "Probe", but other text: a look-up that remembered the
    // buffer rather than its content would still return the probe. The copied length includes the
    // closing zero. "Ping" and "Pong" repeat this for methods.
    std::memcpy(name, "Prob!", 6);
    EXPECT_EQ(go->GetComponent(std::string_view(name)), nullptr);
    std::memcpy(name, "Ping", 5);
    EXPECT_TRUE(go->SendMessage(std::string_view(name)));
    std::memcpy(name, "Pong", 5);
    EXPECT_FALSE(go->SendMessage(std::string_view(name), {}, SendMessageOptions::DontRequireReceiver));
    // Still one: the call for "Pong" did not end up in Ping.
    EXPECT_EQ(probe->received, 1);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    Json entry = Json::parse(R"({"name": "Car", "id": "car",
        "components": [{"type": "Probe", "label": "car", "spawnOnStart": {"$ref": "wheel"}}],
        "children": [{"name": "Wheel", "id": "wheel", "transform": {"localPosition": [1, 0, 0]}}]})");
    GameObject* original = ObjectBuilder::Build(entry, scene, nullptr);
    // Wakes the original, and the Take after it drops those lines, so the record below belongs to
    // the copy alone.
    World::Get().Activate(original);
    Take();
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Car(Clone)");
    auto* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->label, "car");
    // The copy's reference has to lead to the wheel under the copy, not to the original's. Only
    // the top object gets "(Clone)" in its name, so the child is still found as "Wheel".
    EXPECT_EQ(p->spawnOnStart.get(), copy->transform()->Find("Wheel")->gameObject());
    // The label reads "car" already in Awake, so fields are copied before the hooks run.
    // Instantiate does the waking itself.
    EXPECT_EQ(Take(), (std::vector<std::string>{"car.Awake", "car.OnEnable"}));
    EXPECT_FLOAT_EQ(copy->transform()->Find("Wheel")->localPosition().x, 1.0f);
}

TEST_F(LifecycleTest, HooksRunWhereverInTheClassChainTheyAreOverridden) {
    GameObject::Create("t")->AddComponent<LateTicking>();
    Frames(2);
    // In each frame Update comes before LateUpdate, although the two are overridden in different
    // classes.
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick.Update", "tick.LateUpdate", "tick.Update", "tick.LateUpdate"}));
}

TEST_F(LifecycleTest, FieldsAndMethodsByNameReachAComponentWhoseObjectBaseIsNotFirst) {
    Json entry = Json::parse(R"({"name": "o", "components": [{"type": "OffsetProbe", "speed": 3}]})");
    GameObject* go = ObjectBuilder::Build(entry, scene, nullptr);
    World::Get().Activate(go);
    auto* p = go->GetComponent<OffsetProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 3.0f);
    go->SendMessage("Boost", 1.5f);
    // 3 from the JSON plus the 1.5 that was sent.
    EXPECT_FLOAT_EQ(p->speed, 4.5f);
    // The first and last guards stand for the whole block in front of the Behaviour part.
    EXPECT_EQ(p->guard[0], 7);
    EXPECT_EQ(p->guard[3], 7);
    GameObject* copy = Instantiate(go);
    // The copy takes the live value, not the 3 the object was built with.
    EXPECT_FLOAT_EQ(copy->GetComponent<OffsetProbe>()->speed, 4.5f);
}

}  // namespace

// These make the types known by name, as the "type" entries in the JSON need. The classes sit in
// an unnamed namespace, so the lines have to stay in the same source file, after the definitions.
ENGINE_COMPONENT(Probe)
ENGINE_COMPONENT(Witness)
ENGINE_COMPONENT(Thrower)
ENGINE_COMPONENT(LateTicking)
ENGINE_COMPONENT(OffsetProbe)
ENGINE_COMPONENT(Quiet)
ENGINE_COMPONENT(SwitchOff)
