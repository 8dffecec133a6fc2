// Values with conversions of their own (events, curves, gradients, meshes) copied object to
// object hold what writing the file form and reading it back gives, messages included.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas/Event.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Registration.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Carries the values under test, one field per kind of conversion. The list starts with one event,
// so a case can add a call to onPick[0] without growing it first.
class CopyFieldsProbe : public Behaviour {
public:
    Event<> onTap;
    std::vector<Event<int>> onPick{1};
    AnimationCurve curve;
    Gradient gradient;
    Ref<Mesh> mesh;
    // Does nothing, as the tests copy calls and do not fire them; it exists to give the calls a
    // registered method to name.
    void Tapped() {}
    static void Reflect(TypeInfo<CopyFieldsProbe>& t) {
        t.field("onTap", &CopyFieldsProbe::onTap)
            .field("onPick", &CopyFieldsProbe::onPick)
            .field("curve", &CopyFieldsProbe::curve)
            .field("gradient", &CopyFieldsProbe::gradient)
            .field("mesh", &CopyFieldsProbe::mesh)
            .method("Tapped", &CopyFieldsProbe::Tapped);
    }
};

// Names references by their place in the copy (objects, then components, depth first).
class CopyFieldsPlaces : public WriteContext {
public:
    std::unordered_map<const Object*, size_t> place;
    // Two copies have different instance ids, so a reference within the copied tree is written as
    // its place, which matches when both copies point to the corresponding object. A reference out
    // of the tree must still reach the very same object, so there the id is compared. The target
    // must not be null.
    Json RefFor(const Object* target) override {
        if (auto it = place.find(target); it != place.end()) return {{"inside", it->second}};
        return {{"outside", target->GetInstanceID()}};
    }
};

// Turns a tree into JSON that can be compared with another copy's. It lists the objects and
// components, numbers them, and then writes the fields of the probes it finds. Names, transforms
// and other components take part in the numbering but are not themselves compared.
Json CopyFieldsDescribe(GameObject* root) {
    std::vector<Object*> all;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        all.push_back(go);
        for (auto& c : go->components()) all.push_back(c.get());
        for (Transform* t : go->transform()->children()) walk(t->gameObject());
    };
    walk(root);
    CopyFieldsPlaces places;
    // Numbering is finished before any field is written, because a probe on the root can refer to
    // a child that comes later in the walk.
    for (size_t i = 0; i < all.size(); ++i) places.place[all[i]] = i;
    Json out = Json::array();
    for (Object* o : all)
        if (auto* p = dynamic_cast<CopyFieldsProbe*>(o))
            for (auto& f : p->GetTypeDesc()->fields) out.push_back(f.write(p, places));
    return out;
}

class CopyFieldsTest : public enginetest::EngineTest {};

// Clones one original twice, directly and through the file form, and expects equal fields and
// equal messages. The file form is the yardstick: a direct copy must also repeat its losses and
// complaints.
TEST_F(CopyFieldsTest, OwnConversionsCopyAsThroughTheFileForm) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each case fills the probe on the original; child lies inside the cloned tree and outside
    // does not, so both sorts of reference can be set up.
    struct Case {
        const char* what;
        std::function<void(CopyFieldsProbe*, GameObject* child, GameObject* outside)> set;
    };
    const Case cases[] = {
        {"calls into the tree and out of it, with and without arguments",
         [](CopyFieldsProbe* p, GameObject* child, GameObject* outside) {
             p->onTap.AddPersistentCall(child, "Tapped");
             p->onTap.AddPersistentCall(outside, "SetActive", Json(false));
             p->onPick[0].AddPersistentCall(p, "Tapped", Json(3), "CopyFieldsProbe");
             PersistentCall byObject;
             byObject.target = p;
             byObject.method = "Tapped";
             byObject.argIsObject = true;
             byObject.argObject = child;
             p->onTap.persistentCalls.push_back(byObject);
         }},
        {"a call whose target is gone, and one without a method",
         [](CopyFieldsProbe* p, GameObject*, GameObject*) {
             p->onTap.AddPersistentCall(nullptr, "Tapped");
             p->onTap.AddPersistentCall(p, "");
         }},
        {"an argument that reads as a reference, an object argument that is gone",
         [](CopyFieldsProbe* p, GameObject*, GameObject*) {
             // This argument is plain data shaped like a reference, with no object behind it, so
             // the two ways of copying could easily read it differently.
             p->onTap.AddPersistentCall(p, "Tapped", Json{{"$ref", "x"}});
             PersistentCall byObject;
             byObject.target = p;
             byObject.method = "Tapped";
             byObject.argIsObject = true;
             p->onTap.persistentCalls.push_back(byObject);
         }},
        {"curve steps, a huge tangent, wrap modes",
         [inf](CopyFieldsProbe* p, GameObject*, GameObject*) {
             // Infinite tangents have no JSON number, while 3e38 is still finite, just under the
             // largest float.
             p->curve = AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(0.5f, 2, -inf, 3e38f), Keyframe(1, 0)});
             p->curve.postWrapMode = WrapMode::PingPong;
         }},
        {"gradient keys with colour alpha, fixed mode",
         [](CopyFieldsProbe* p, GameObject*, GameObject*) {
             p->gradient.SetKeys({{Color(1, 0, 0, 0.25f), 0}, {Color(0, 1, 0, 1), 1}}, {{0.5f, 0}, {1, 1}});
             p->gradient.mode = GradientMode::Fixed;
         }},
        {"a built-in mesh, and none", [](CopyFieldsProbe* p, GameObject*, GameObject*) {
             p->mesh = Primitives::Find("Primitive/Cube");
         }},
    };
    for (const Case& c : cases) {
        GameObject* outside = GameObject::Create("Outside");
        GameObject* original = GameObject::Create("Original");
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(original->transform(), false);
        c.set(original->AddComponent<CopyFieldsProbe>(), child, outside);

        Log::Capture direct;
        GameObject* a = ObjectBuilder::Clone(original, scene, nullptr);
        // The entries are copied and the capture cleared before the second clone, so its messages
        // cannot mix with those of the direct copy.
        auto directLog = direct.Entries();
        direct.Clear();
        Log::Capture viaFile;
        GameObject* b = ObjectBuilder::CloneThroughFileForm(original, scene, nullptr);
        ASSERT_TRUE(a && b) << c.what;
        EXPECT_EQ(CopyFieldsDescribe(a), CopyFieldsDescribe(b)) << c.what;
        auto fileLog = viaFile.Entries();
        // The counts must agree first, since the loop below uses one index for both lists.
        ASSERT_EQ(directLog.size(), fileLog.size()) << c.what;
        // The same complaint; a direct copy names the place by object and field, not by JSON path.
        auto said = [](const LogEntry& e) { return e.message.substr(e.message.find(": ") + 2); };
        // Messages are compared from after their first \": \", which drops the place. For example,
        // \"here: bad value\" and \"there: bad value\" count as the same.
        for (size_t i = 0; i < fileLog.size(); ++i) {
            EXPECT_EQ(directLog[i].level, fileLog[i].level) << c.what;
            EXPECT_EQ(said(directLog[i]), said(fileLog[i])) << c.what;
        }
        // The next case starts without this one's objects; child is not listed because it hangs
        // under original.
        for (GameObject* go : {outside, original, a, b}) DestroyImmediate(go);
    }
}

}  // namespace

// Registration gives the probe the type description whose fields CopyFieldsDescribe walks.
ENGINE_COMPONENT(CopyFieldsProbe)
