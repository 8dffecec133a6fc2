/*
 * Runs the text, number, layer, path, component lookup, destroy and list helpers of
 * ExtensityMethod, and the axis access of VectorAxis, against fixed expectations. Tests that
 * create game objects use the engine fixture; the others call the static helpers directly. Tables
 * of cases run in a loop under a trace that helps to tell which row failed. Refused input is
 * checked from two sides, the neutral result or untouched data and the lines held by a
 * Log::Capture, so a capture has to be opened before the call it watches.
 */
#include <limits>
#include <string>
#include <vector>

#include "core/helpers/ExtensityMethod.h"
#include "core/helpers/VectorAxis.h"
#include "engine/core/Registration.h"
#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::LogLevel;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using ExtensityMethodLibrary::ExtensityMethod;

namespace {
// A component whose label tells one instance from another, so a lookup by type name can be checked
// for which objects it found and in what order. It derives from Behaviour, which the base type
// lookup below depends on.
class HelperMarker : public engine::Behaviour {
public:
    std::string label;
    // Ties the JSON key "label" to the field; the scene text in the lookup test fills it through
    // this key, so both must change together.
    static void Reflect(engine::TypeInfo<HelperMarker>& t) { t.field("label", &HelperMarker::label); }
};
}  // namespace

ENGINE_COMPONENT(HelperMarker)

namespace {

class ExtensityMethodTest : public enginetest::EngineTest {
protected:
    // The cast is unchecked: pass only the results of a lookup for "HelperMarker", without nulls.
    // The order of the input is kept, since the tests compare it.
    static std::vector<std::string> Labels(const std::vector<Component*>& found) {
        std::vector<std::string> out;
        for (Component* c : found) out.push_back(static_cast<HelperMarker*>(c)->label);
        return out;
    }
    // Makes each name the child of the one before and returns the deepest object, so callers climb
    // with parent() to reach the others. {"a", "b", "c"} builds a/b/c and returns c; an empty list
    // returns null.
    static GameObject* Chain(const std::vector<std::string>& names) {
        GameObject* parent = nullptr;
        GameObject* go = nullptr;
        for (auto& n : names) {
            go = GameObject::Create(n);
            if (parent) go->transform()->SetParent(parent->transform());
            parent = go;
        }
        return go;
    }
};

// Groups are counted from the right end of the whole-number part, so the short group comes first:
// "1234567" by 3 gives 1, 234, 567. "-123" guards the edge where counting the sign as a digit
// would yield "-,123".
TEST(ExtensityMethodText, ToSeparatedNumber) {
    struct Case {
        std::string text;
        int n;
        std::string separator;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"123", 3, ",", "123"},
        {"123456", 3, ",", "123,456"},
        {"1234567", 3, ",", "1,234,567"},
        {"1234567890", 3, ",", "1,234,567,890"},
        {"12.5", 3, ",", "12.5"},
        {"1234567.8912", 3, ",", "1,234,567.8912"},  // the part from the last "." stays
        {"-123456", 3, ",", "-123,456"},  // the sign stays out of the groups
        {"-123", 3, ",", "-123"},
        {"-1234.5", 3, ",", "-1,234.5"},
        {"12345678", 4, " ", "1234 5678"},
        {"1234567", 3, "'", "1'234'567"},
        {"", 3, ",", ""},
        {"1234", 3, "", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " N=" + std::to_string(c.n));
        EXPECT_EQ(ExtensityMethod::ToSeparatedNumber(c.text, c.n, c.separator), c.expected);
    }
}

TEST(ExtensityMethodText, ToSeparatedNumberRefusesAGroupSizeBelowOne) {
    for (int n : {0, -3}) {
        // A new capture for each size keeps the count at one per call instead of adding up over
        // the loop.
        Log::Capture log;
        EXPECT_EQ(ExtensityMethod::ToSeparatedNumber("1234567", n, ","), "1234567");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

// Each flag lifts one bound: 11 in 0..10 passes only with ignoreMax, and -1 only with ignoreMin.
// The row 3 in 3..3 covers a range of zero width, which still holds its single value.
TEST(ExtensityMethodNumbers, IsInRange) {
    struct Case {
        float value, a, b;
        bool ignoreMax, ignoreMin;
        bool expected;
    };
    const std::vector<Case> cases = {
        {5, 10, 0, false, false, true},  // bounds in either order
        {5, 0, 10, false, false, true},
        {10, 0, 10, false, false, true},  // inclusive
        {0, 0, 10, false, false, true},
        {11, 0, 10, false, false, false},
        {11, 0, 10, true, false, true},
        {-1, 0, 10, false, false, false},
        {-1, 0, 10, false, true, true},
        {-1, 10, 0, true, true, true},
        {3, 3, 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.a << ".." << c.b << " ignoreMax=" << c.ignoreMax
                                          << " ignoreMin=" << c.ignoreMin);
        EXPECT_EQ(ExtensityMethod::isInRange(c.value, c.a, c.b, c.ignoreMax, c.ignoreMin), c.expected);
        // The Vector2 overload is called without flags, so only rows with both flags off can share
        // their expected value with it.
        if (!c.ignoreMax && !c.ignoreMin) {
            EXPECT_EQ(ExtensityMethod::isInRange(c.value, Vector2(c.a, c.b)), c.expected);
        }
    }
}

TEST_F(ExtensityMethodTest, IsInLayerMask) {
    struct Case {
        int layer;
        int mask;
        bool expected;
    };
    // A layer is inside when its own bit is set in the mask: layer 8 needs 1 << 8, and ~(1 << 8)
    // holds every bit but that one. Layer 31 is refused even where its bit is set, as in -1.
    const std::vector<Case> cases = {
        {0, 1, true},
        {0, 2, false},
        {8, 1 << 8, true},
        {8, ~(1 << 8), false},
        {30, -1, true},
        {31, -1, false},  // the sign bit never counts
        {31, std::numeric_limits<int>::min(), false},
        {5, 0, false},
    };
    GameObject* go = GameObject::Create("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " mask " << c.mask);
        go->layer = c.layer;
        EXPECT_EQ(ExtensityMethod::IsInLayerMask(go, c.mask), c.expected);
    }
    // Out-of-range layers and no object are never inside.
    for (int layer : {-1, 32, 40}) {
        go->layer = layer;
        // The mask -1 has all bits set, so the false result has to come from the range check on
        // the layer and not from the mask.
        EXPECT_FALSE(ExtensityMethod::IsInLayerMask(go, -1));
    }
    Log::Capture log;
    EXPECT_FALSE(ExtensityMethod::IsInLayerMask(nullptr, -1));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ExtensityMethodTest, SetObjectLayer) {
    GameObject* c = Chain({"a", "b", "c"});
    GameObject* b = c->transform()->parent()->gameObject();
    GameObject* a = b->transform()->parent()->gameObject();

    ExtensityMethod::SetObjectLayer(a, 5, false);
    // New objects start on layer 0, so the two zeros show that the children were left alone. The
    // round brackets around the braces keep the macro from splitting its arguments at the inner
    // commas.
    EXPECT_EQ(std::vector<int>({a->layer, b->layer, c->layer}), std::vector<int>({5, 0, 0}));
    ExtensityMethod::SetObjectLayer(a, 9, true);
    EXPECT_EQ(std::vector<int>({a->layer, b->layer, c->layer}), std::vector<int>({9, 9, 9}));

    Log::Capture log;
    // The recursive flag is on in all three refused calls, so a bad layer that was written to any
    // object of the chain would show up in the last comparison.
    ExtensityMethod::SetObjectLayer(a, 32, true);
    ExtensityMethod::SetObjectLayer(a, -1, true);
    ExtensityMethod::SetObjectLayer(nullptr, 3, true);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(std::vector<int>({a->layer, b->layer, c->layer}), std::vector<int>({9, 9, 9}));
}

TEST_F(ExtensityMethodTest, GetPath) {
    GameObject* c = Chain({"a", "b", "c"});
    engine::Transform* b = c->transform()->parent();
    engine::Transform* a = b->parent();
    struct Case {
        engine::Transform* t;
        bool containRoot;
        std::string expected;
    };
    // Without containRoot the topmost name is dropped, so c gives "b/c". The root itself is the
    // exception: dropping its only name would leave nothing, so it gives "a" either way.
    const std::vector<Case> cases = {
        {c->transform(), false, "b/c"}, {c->transform(), true, "a/b/c"}, {b, false, "b"},
        {b, true, "a/b"},               {a, false, "a"},                 {a, true, "a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        EXPECT_EQ(ExtensityMethod::GetPath(k.t, k.containRoot), k.expected);
    }
    Log::Capture log;
    EXPECT_EQ(ExtensityMethod::GetPath(nullptr, true), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ExtensityMethodTest, ComponentsByTypeNameWalkDepthFirstAndRespectInactiveBranches) {
    // Off is inactive itself, while UnderOff is cut off only through its parent. On carries no
    // marker, so a search has to pass through it to reach Deep. Last carries two markers, to show
    // how many are taken from one object.
    engine::SceneManager::LoadSceneFromJson("Garage", Json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "HelperMarker", "label": "root"}], "children": [
            {"name": "Off", "active": false, "components": [{"type": "HelperMarker", "label": "off"}], "children": [
                {"name": "UnderOff", "components": [{"type": "HelperMarker", "label": "underOff"}]}]},
            {"name": "On", "children": [
                {"name": "Deep", "components": [{"type": "HelperMarker", "label": "deep"}]}]},
            {"name": "Last", "components": [{"type": "HelperMarker", "label": "last"},
                                             {"type": "HelperMarker", "label": "second"}]}]}
    ]})"));
    GameObject* root = GameObject::Find("Root");
    GameObject* off = root->transform()->Find("Off")->gameObject();

    // One component per object is returned: Last has two markers, but only its first appears. Deep
    // comes before Last because a branch is finished before its next sibling is visited.
    EXPECT_EQ(Labels(ExtensityMethod::GetComponentsInChildren(root, "HelperMarker", false)),
              (std::vector<std::string>{"root", "deep", "last"}));
    EXPECT_EQ(Labels(ExtensityMethod::GetComponentsInChildren(root, "HelperMarker", true)),
              (std::vector<std::string>{"root", "off", "underOff", "deep", "last"}));
    // Starting at an inactive object counts as an inactive branch too, so the start gets no
    // special treatment.
    EXPECT_TRUE(ExtensityMethod::GetComponentsInChildren(off, "HelperMarker", false).empty());
    // Base type names find derived components too.
    EXPECT_EQ(ExtensityMethod::GetComponentsInChildren(root, "Behaviour", false).size(), 3u);

    // Turns a null result into "none", so a failed search can be compared as text like the others.
    auto label = [](Component* c) { return c ? static_cast<HelperMarker*>(c)->label : std::string("none"); };
    EXPECT_EQ(label(ExtensityMethod::GetComponentInChildren(root, "HelperMarker", false)), "root");
    EXPECT_EQ(label(ExtensityMethod::GetComponentInChildren(off, "HelperMarker", false)), "none");
    EXPECT_EQ(label(ExtensityMethod::GetComponentInChildren(off, "HelperMarker", true)), "off");
    GameObject* on = root->transform()->Find("On")->gameObject();
    EXPECT_EQ(label(ExtensityMethod::GetComponentInChildren(on, "HelperMarker", false)), "deep");

    // Bad names: logged, neutral result.
    Log::Capture log;
    EXPECT_TRUE(ExtensityMethod::GetComponentsInChildren(root, "", true).empty());
    EXPECT_EQ(ExtensityMethod::GetComponentInChildren(root, "", true), nullptr);
    auto entries = log.Entries();
    // Stops the test here if the count is wrong, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(entries[0].message, "is NUll");
    EXPECT_EQ(entries[1].message, "is NUll");
    log.Clear();
    // An unknown type name and a null object each have to leave their own entry, which makes two
    // since the clear.
    EXPECT_TRUE(ExtensityMethod::GetComponentsInChildren(root, "NoSuchType", true).empty());
    EXPECT_EQ(ExtensityMethod::GetComponentInChildren(nullptr, "HelperMarker", true), nullptr);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(ExtensityMethodTest, DestroyObject) {
    GameObject* go = GameObject::Create("Crate");
    Ref<GameObject> ref(go);
    // Opened before the valid call, so a total of two entries also proves that destroying a living
    // object logs nothing.
    Log::Capture log;
    ExtensityMethod::DestroyObject(go);
    EXPECT_TRUE(ref);  // at the end of the frame, not at once
    Frames(1);
    EXPECT_FALSE(ref);
    // The reference now points at a destroyed object, and it has to be handled like the plain null
    // on the next line.
    ExtensityMethod::DestroyObject(ref);
    ExtensityMethod::DestroyObject(nullptr);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(entries[0].message, "Destroy Target Object is NULL");
}

TEST_F(ExtensityMethodTest, ClearNullItemKeepsTheOrderOfTheLiving) {
    std::vector<Ref<GameObject>> list;
    for (auto n : {"a", "b", "c", "d", "e"}) list.emplace_back(GameObject::Create(n));
    // The null in front shifts every index by one: the list is now null, a, b, c, d, e, so index 2
    // is b and index 3 is c. Two dead neighbours expose a removal loop that steps over the item
    // after an erased one.
    list.insert(list.begin(), Ref<GameObject>(nullptr));
    engine::Destroy(list[2].get());  // b and c: two in a row
    engine::Destroy(list[3].get());
    // Destruction waits for the end of the frame; without this step b and c would still count as
    // living.
    Frames(1);
    ExtensityMethod::ClearNullItem(list);
    std::vector<std::string> names;
    for (auto& r : list) names.push_back(r->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "d", "e"}));
}

TEST_F(ExtensityMethodTest, SortByNameOrdersLikeTextAndPutsNullsLast) {
    std::vector<Ref<GameObject>> list;
    for (auto n : {"car10", "Bus", "car2", "apple", "Car2", "bus"}) list.emplace_back(GameObject::Create(n));
    list.insert(list.begin() + 2, Ref<GameObject>(nullptr));
    // Reads the list by reference, so each call shows the order at that moment.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r ? r->name : "null");
        return out;
    };
    ExtensityMethod::SortByName(list, false);
    // Case is ignored first and only breaks ties, lower case ahead: bus, then Bus. Digits are
    // compared as characters, so car10 precedes car2 because 1 sorts before 2.
    EXPECT_EQ(names(), (std::vector<std::string>{"apple", "bus", "Bus", "car10", "car2", "Car2", "null"}));
    ExtensityMethod::SortByName(list, true);
    // Descending order mirrors the ties as well, but the null stays at the end, so reversing the
    // whole ascending list would not pass.
    EXPECT_EQ(names(), (std::vector<std::string>{"Car2", "car2", "car10", "Bus", "bus", "apple", "null"}));
}

TEST(VectorAxisTest, ReadsAndWritesTheChosenComponent) {
    using Axis = VectorAxis::Axis;
    const Vector3 v3(1, 2, 3);
    const Vector2 v2(4, 5);
    EXPECT_EQ(VectorAxis::GetValue(v3, Axis::X), 1);
    EXPECT_EQ(VectorAxis::GetValue(v3, Axis::Y), 2);
    EXPECT_EQ(VectorAxis::GetValue(v3, Axis::Z), 3);
    EXPECT_EQ(VectorAxis::GetValue(v2, Axis::X), 4);
    EXPECT_EQ(VectorAxis::GetValue(v2, Axis::Y), 5);

    struct Case {
        Axis axis;
        Vector3 expected3;
        Vector2 expected2;
        std::string error;  // empty: no log line
    };
    // Z is valid for a Vector3 but missing from a Vector2, so that row changes one vector, leaves
    // the other and still logs. The value 7 names no axis and leaves both alone; its message shows
    // the number in place of a letter.
    const std::vector<Case> cases = {
        {Axis::X, {9, 2, 3}, {9, 5}, ""},
        {Axis::Y, {1, 9, 3}, {4, 9}, ""},
        {Axis::Z, {1, 2, 9}, {4, 5}, "Error Axis :Z"},
        {static_cast<Axis>(7), {1, 2, 3}, {4, 5}, "Error Axis :7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Vector3 a = v3;
        Vector2 b = v2;
        Log::Capture log;
        // 9 occurs in neither starting vector, so a write to the wrong component cannot go
        // unnoticed.
        VectorAxis::SetValue(a, c.axis, 9);
        VectorAxis::SetValue(b, c.axis, 9);
        EXPECT_EQ(a, c.expected3);
        EXPECT_EQ(b, c.expected2);
        if (c.error.empty()) {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
            // Reading an axis that the Vector2 lacks yields 0 and not one of its components.
            EXPECT_EQ(VectorAxis::GetValue(v2, c.axis), 0);
        }
    }
}

}  // namespace
