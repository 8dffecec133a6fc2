/*
 * Drives the notification bus with small components and checks who hears a post, in what order and
 * with what payload. Handlers append a line to one shared list, and the tests empty that list as
 * they compare it, so an expectation covers what was heard since the last look. Listeners register
 * in Start and need a frame before they hear anything, while meddlers are registered by hand and
 * can post, change the lists or destroy the bus in the middle of a delivery. The bus finds
 * handlers by the names given in Reflect. The later tests cover bad names and the bus's life
 * within its scene.
 */
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "core/bus/NotificationNames.h"
#include "engine/core/Registration.h"
#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::LogLevel;
using engine::SceneManager;
using Notification = NotificationCenter::Notification;

namespace {
// Shared by the three component types below, so the order of entries shows the order of calls
// across objects. It outlives a test and has to be cleared between them.
std::vector<std::string> g_heard;

// Registers in Start, as the level rules do, for every name in `listen`.
class BusListener : public engine::Behaviour {
public:
    // Tells listeners apart in the shared list. Both fields are reflected, so a scene's JSON can
    // set them.
    std::string label = "listener";
    std::vector<std::string> listen;
    // Start runs in the first frame, not in AddComponent, which leaves time to fill in the fields
    // after the component is made.
    void Start() override {
        for (auto& name : listen) NotificationCenter::DefaultCenter()->AddObserver(this, name);
    }
    // A handler may take the notification or, as here, nothing; the bus calls both forms.
    void GoodAdd() { g_heard.push_back(label + ".GoodAdd"); }
    void GameFail(Notification* n) {
        std::string what = label + ".GameFail";
        // The pointer form of any_cast gives null when the payload is empty or of another type, so
        // the name is added just for a GameObject*.
        if (auto go = std::any_cast<GameObject*>(&n->objectdata)) what += "(" + (*go)->name + ")";
        g_heard.push_back(what);
    }
    void RideCar(Notification* n) {
        std::string what = label + ".RideCar";
        // A missing table and a missing key both leave the bare entry. The value must be stored as
        // a std::string: the cast throws on a string literal put in directly.
        if (n->data)
            if (auto it = n->data->find(NotificationNames::RideCar); it != n->data->end())
                what += "(" + std::any_cast<std::string>(it->second) + ")";
        g_heard.push_back(what);
    }
    // The table form without a table and the bare form hand over no payload at all.
    void OutSide(Notification* n) {
        // Asks whether there is a payload, not what type it has. The sender may be null, so it is
        // tested before its object is read.
        g_heard.push_back(label + ".OutSide data=" + (n->data ? "yes" : "none") +
                          " object=" + (n->objectdata.has_value() ? "yes" : "none") +
                          " sender=" + (n->sender ? n->sender->gameObject()->name : "none"));
    }
    // The method names here are the notification names the bus looks for; a handler left out would
    // not be found.
    static void Reflect(engine::TypeInfo<BusListener>& t) {
        t.field("label", &BusListener::label)
            .field("listen", &BusListener::listen)
            .method("GoodAdd", &BusListener::GoodAdd)
            .method("GameFail", &BusListener::GameFail)
            .method("RideCar", &BusListener::RideCar)
            .method("OutSide", &BusListener::OutSide);
    }
};

// Never registers; hears what its object's observer hears.
class BusBystander : public engine::Behaviour {
public:
    void GoodAdd() { g_heard.push_back("bystander.GoodAdd"); }
    // Records the name carried by the notification itself, which shows that it is filled in for
    // the receiver.
    void GameFail(Notification* n) { g_heard.push_back("bystander.GameFail:" + n->name); }
    // RideCar and OutSide are not offered here, so the bus passes this component over for those
    // names.
    static void Reflect(engine::TypeInfo<BusBystander>& t) {
        t.method("GoodAdd", &BusBystander::GoodAdd).method("GameFail", &BusBystander::GameFail);
    }
};

// Reacts to EatStar by posting, registering or unregistering while the bus delivers.
class BusMeddler : public engine::Behaviour {
public:
    std::string label = "meddler";
    // An empty action just records the call, which makes the component a plain witness.
    std::string action;  // "post", "add", "remove", "kill"
    // The component that "add" and "remove" act on; the other actions leave it unused.
    engine::Ref<Component> other;
    void EatStar() {
        // Recorded before acting, so whatever the action sets off comes after this entry in the
        // list.
        g_heard.push_back(label + ".EatStar");
        NotificationCenter* bus = NotificationCenter::DefaultCenter();
        if (action == "post") bus->PostNotification(this, NotificationNames::EatCash);
        if (action == "add") bus->AddObserver(other, NotificationNames::EatStar);
        if (action == "remove") bus->RemoveObserver(other, NotificationNames::EatStar);
        // Destroys the bus at once, while its PostNotification is still running further up the
        // stack. The local pointer is dangling after this, so nothing may use it below.
        if (action == "kill") engine::DestroyImmediate(bus->gameObject());
    }
    void EatCash() { g_heard.push_back(label + ".EatCash"); }
    // The fields are not reflected, so a meddler is set up in code and not from a scene's JSON.
    static void Reflect(engine::TypeInfo<BusMeddler>& t) {
        t.method("EatStar", &BusMeddler::EatStar).method("EatCash", &BusMeddler::EatCash);
    }
};
}  // namespace

// Registered by type name, which is how the scenes in these tests can ask for a listener or a
// bystander.
ENGINE_COMPONENT(BusListener)
ENGINE_COMPONENT(BusBystander)
ENGINE_COMPONENT(BusMeddler)

namespace {
class NotificationCenterTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Entries left by an earlier test would otherwise turn up in this test's first Take.
        g_heard.clear();
    }
    // Hands over what was heard and leaves the list empty, so the next expectation starts afresh.
    std::vector<std::string> Take() { return std::exchange(g_heard, {}); }

    GameObject* Listener(const std::string& name, const std::string& label, std::vector<std::string> listen) {
        GameObject* go = GameObject::Create(name);
        auto* l = go->AddComponent<BusListener>();
        // Set after AddComponent but before the next frame, when Start reads the names to
        // register.
        l->label = label;
        l->listen = std::move(listen);
        return go;
    }
    BusMeddler* Meddler(const std::string& label, const std::string& action) {
        // The object takes its name from the label. The meddler isn't registered here: the test
        // does that itself and so decides the order of delivery.
        GameObject* go = GameObject::Create(label);
        auto* m = go->AddComponent<BusMeddler>();
        m->label = label;
        m->action = action;
        return m;
    }
    // Gives 0 both for an unknown name and for a name with an empty list; a test that must tell
    // them apart also asks the table with contains.
    static size_t Observers(std::string_view name) {
        auto& table = NotificationCenter::DefaultCenter()->notifications;
        auto it = table.find(name);
        return it == table.end() ? 0 : it->second.size();
    }
};

TEST_F(NotificationCenterTest, DeliversToEveryComponentOfTheObserverObjectWithAndWithoutPayload) {
    SceneManager::LoadSceneFromJson("Level1", Json::parse(R"({"objects": [
        {"name": "Rules", "components": [
            {"type": "BusListener", "label": "rules", "listen": ["GoodAdd", "GameFail", "RideCar", "OutSide"]},
            {"type": "BusBystander"}]},
        {"name": "Car"}
    ]})"));
    Frames(1);  // Start registers
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    auto* sender = GameObject::Find("Car")->transform();

    bus->PostNotification(sender, NotificationNames::GoodAdd);
    // Only the listener registered, yet the bystander on the same object hears the post too, after
    // it, in the order of the components.
    EXPECT_EQ(Take(), (std::vector<std::string>{"rules.GoodAdd", "bystander.GoodAdd"}));

    bus->PostNotification(sender, NotificationNames::GameFail, std::any(GameObject::Find("Car")));
    EXPECT_EQ(Take(), (std::vector<std::string>{"rules.GameFail(Car)", "bystander.GameFail:GameFail"}));

    // The key matches the one the handler looks up, and the value is wrapped as a std::string
    // because the handler casts to exactly that type.
    NotificationCenter::Hashtable table{{"RideCar", std::string("trigger")}};
    bus->PostNotification(sender, NotificationNames::RideCar, table);
    EXPECT_EQ(Take(), (std::vector<std::string>{"rules.RideCar(trigger)"}));

    // The typed empty pointer picks the form that takes a table, but without a table. It must
    // reach the handler just as the bare form below does.
    bus->PostNotification(nullptr, NotificationNames::OutSide, std::shared_ptr<NotificationCenter::Hashtable>{});
    bus->PostNotification(sender, NotificationNames::OutSide);
    EXPECT_EQ(Take(), (std::vector<std::string>{"rules.OutSide data=none object=none sender=none",
                                                "rules.OutSide data=none object=none sender=Car"}));
}

TEST_F(NotificationCenterTest, RegisteringTwiceDeliversOncePerPost) {
    // The name is listed twice and then added once more by hand, three registrations in all, and
    // one call is expected.
    GameObject* go = Listener("Rules", "rules", {"GoodAdd", "GoodAdd"});
    Frames(1);
    NotificationCenter::DefaultCenter()->AddObserver(go->GetComponent<BusListener>(), "GoodAdd");
    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "GoodAdd");
    EXPECT_EQ(Take(), (std::vector<std::string>{"rules.GoodAdd"}));
}

TEST_F(NotificationCenterTest, ObserverDestroyedMidSceneIsSkippedAndPruned) {
    GameObject* first = Listener("First", "first", {"GoodAdd"});
    GameObject* second = Listener("Second", "second", {"GoodAdd"});
    Frames(1);
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->PostNotification(nullptr, "GoodAdd");
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.GoodAdd", "second.GoodAdd"}));

    engine::Destroy(first);
    // Destroy is deferred, so a frame has to pass before the object is gone.
    Frames(1);
    bus->PostNotification(nullptr, "GoodAdd");
    EXPECT_EQ(Take(), (std::vector<std::string>{"second.GoodAdd"}));
    // Counted after the post: by then the dead entry has left the list, and the living observer
    // has kept its place.
    EXPECT_EQ(Observers("GoodAdd"), 1u);

    // Nobody left: the name stays, with an empty list, and posting it is not "not found".
    engine::Destroy(second);
    Frames(1);
    Log::Capture log;
    bus->PostNotification(nullptr, "GoodAdd");
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(bus->notifications.contains("GoodAdd"));
    EXPECT_EQ(Observers("GoodAdd"), 0u);
    EXPECT_FALSE(log.Contains("Notify list not found"));
}

TEST_F(NotificationCenterTest, RemoveObserverDropsTheNameWithItsLastObserver) {
    GameObject* go = Listener("Rules", "rules", {"GoodAdd"});
    Frames(1);
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    Log::Capture log;
    bus->RemoveObserver(go->GetComponent<BusListener>(), "EatStar");  // never registered: silent
    EXPECT_TRUE(log.Entries().empty());
    bus->RemoveObserver(go->GetComponent<BusListener>(), "GoodAdd");
    // Removing the last observer drops the name itself, unlike destroying it, which leaves an
    // empty list behind.
    EXPECT_FALSE(bus->notifications.contains("GoodAdd"));
    bus->PostNotification(nullptr, "GoodAdd");
    EXPECT_TRUE(Take().empty());
}

TEST_F(NotificationCenterTest, PostFromInsideAHandlerIsDeliveredBeforeTheOuterWalkGoesOn) {
    auto* poster = Meddler("poster", "post");
    auto* cashier = Meddler("cashier", "");
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->AddObserver(poster, "EatStar");
    bus->AddObserver(cashier, "EatStar");
    bus->AddObserver(cashier, "EatCash");
    // The inner post is not queued. The poster is called, its EatCash reaches the cashier at once,
    // and then the outer walk goes on to the cashier's EatStar.
    bus->PostNotification(nullptr, "EatStar");
    EXPECT_EQ(Take(), (std::vector<std::string>{"poster.EatStar", "cashier.EatCash", "cashier.EatStar"}));
}

TEST_F(NotificationCenterTest, ListChangesDuringItsOwnDeliveryTakeEffectSafely) {
    struct Case {
        std::string action;
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    const std::vector<Case> cases = {
        // Unregistered during the walk: not called any more, this post included.
        {"remove", {"a.EatStar"}, {"a.EatStar"}},
        // Registered during the walk: hears the next post.
        {"add", {"a.EatStar", "b.EatStar"}, {"a.EatStar", "b.EatStar", "c.EatStar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Each case needs a bus without the last one's observers. The reset takes the scene away
        // too, so a new one is made for the objects below, and the shared list is emptied by hand.
        engine::GameLoop::ResetAll();
        engine::World::Get().CreateScene("Test");
        g_heard.clear();
        auto* a = Meddler("a", c.action);
        auto* b = Meddler("b", "");
        auto* late = Meddler("c", "");
        // For "remove" the target is b, which the walk has yet to reach when a acts. For "add" it
        // is c, which isn't registered when the walk begins.
        a->other = c.action == "remove" ? static_cast<Component*>(b) : static_cast<Component*>(late);
        NotificationCenter* bus = NotificationCenter::DefaultCenter();
        bus->AddObserver(a, "EatStar");
        bus->AddObserver(b, "EatStar");
        bus->PostNotification(nullptr, "EatStar");
        EXPECT_EQ(Take(), c.firstPost);
        // "add" re-adds an existing observer on the second post: still once each.
        bus->PostNotification(nullptr, "EatStar");
        EXPECT_EQ(Take(), c.secondPost);
    }
}

TEST_F(NotificationCenterTest, HandlerThatDestroysTheBusStopsTheWalk) {
    auto* a = Meddler("a", "kill");
    auto* b = Meddler("b", "");
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->AddObserver(a, "EatStar");
    bus->AddObserver(b, "EatStar");
    // The reference turns null when the bus is destroyed, so it can be asked afterwards; the plain
    // pointer can't.
    engine::Ref<NotificationCenter> oldBus(bus);
    bus->PostNotification(nullptr, "EatStar");
    // b was registered and still waiting, but the list it stood in went with the bus.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.EatStar"}));
    EXPECT_FALSE(oldBus);
    // Asking for the default bus makes a new one, and it starts without registrations.
    EXPECT_TRUE(NotificationCenter::DefaultCenter()->notifications.empty());
}

TEST_F(NotificationCenterTest, BadNamesAreLoggedAndIgnored) {
    struct Case {
        std::string name;
        bool post;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", false, "Null name specified for notification in AddObserver."},
        {"", true, "Null name sent to PostNotification."},
        {"GoodAdd", true, "Notify list not found in PostNotification: GoodAdd"},
    };
    // It listens to nothing, so the table is empty and even a good name like GoodAdd has no list
    // to find.
    GameObject* go = Listener("Rules", "rules", {});
    Frames(1);
    auto* listener = go->GetComponent<BusListener>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        NotificationCenter* bus = NotificationCenter::DefaultCenter();
        // Capturing begins after the bus exists, so anything logged while it is made doesn't count
        // as the one expected entry.
        Log::Capture log;
        if (c.post) bus->PostNotification(listener, c.name);
        else bus->AddObserver(listener, c.name);
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Info);
        EXPECT_EQ(entries[0].message, c.expected);
        // A refused call leaves no trace: posting an unknown name must not create an empty list
        // for it.
        EXPECT_TRUE(bus->notifications.empty());
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(NotificationCenterTest, BusLivesAndDiesWithItsScene) {
    SceneManager::LoadSceneFromJson("Garage", Json::parse(R"({"objects": [
        {"name": "Shop", "components": [{"type": "BusListener", "label": "old", "listen": ["GoodAdd"]}]}
    ]})"));
    Frames(1);
    NotificationCenter* first = NotificationCenter::DefaultCenter();
    // Asking twice within a scene gives the same bus, so registrations and posts meet in one
    // table.
    EXPECT_EQ(first, NotificationCenter::DefaultCenter());
    ASSERT_EQ(first->gameObject()->name, "Default Notification Center");
    EXPECT_EQ(first->gameObject()->scene(), SceneManager::GetActiveScene());
    engine::Ref<NotificationCenter> oldBus(first);

    SceneManager::LoadSceneFromJson("Level1", Json::parse(R"({"objects": [
        {"name": "Rules", "components": [{"type": "BusListener", "label": "new", "listen": ["GameFail"]}]}
    ]})"));
    // Checked before a frame runs: the old bus is gone as soon as the new scene is loaded.
    EXPECT_FALSE(oldBus);
    Frames(1);
    NotificationCenter* fresh = NotificationCenter::DefaultCenter();
    EXPECT_EQ(fresh->gameObject()->scene()->name, "Level1");
    EXPECT_EQ(fresh->notifications.size(), 1u);  // only the new scene's registration

    Log::Capture log;
    // GoodAdd was registered in the garage, so the new bus must treat it as unknown.
    fresh->PostNotification(nullptr, "GoodAdd");
    EXPECT_TRUE(log.Contains("Notify list not found in PostNotification: GoodAdd"));
    EXPECT_TRUE(Take().empty());
}

}  // namespace
