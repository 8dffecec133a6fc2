/*
 * Builds small object trees by hand, attaches a setup component and checks the hierarchy, names,
 * layers or materials it leaves. Some components are driven by calling their method directly;
 * others do their work in Awake or during a frame, so those tests run Frames before checking.
 * Where a component acts on waking, its object is switched off first, configured, then switched
 * on. Log messages are part of the checked results, so a capture is opened ahead of the call that
 * writes them.
 */
#include "world/setup/SceneSetup.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"
#include "world/setup/SceneEditing.h"
#include "world/tools/ObjectSelector.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;

namespace {

class SceneSetupTest : public enginetest::EngineTest {
protected:
    // A null parent leaves the object at the top of the scene. With false, SetParent keeps the
    // local values, so a new child sits at its parent's origin.
    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

// Two routes lead to the same shared root: b asks for it in Awake, a gets it during the first
// frame. The second half destroys that root and checks that the next request builds a new one.
TEST_F(SceneSetupTest, RootParentIsSharedAndMadeAgainOnceGone) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({3, 0, 0});
    a->AddComponent<SetRootParent>();
    GameObject* b = GameObject::Create("B");
    // Switched off so that Awake waits until setParentInAwake is set; on a live object the flag
    // would come too late.
    b->SetActive(false);
    b->AddComponent<SetRootParent>()->setParentInAwake = true;
    b->SetActive(true);  // its Awake, as in a loaded scene
    EXPECT_NE(b->transform()->parent(), nullptr);
    // The flag was not set on a, so it still has no parent before the frame runs.
    EXPECT_EQ(a->transform()->parent(), nullptr);
    Frames(1);
    Transform* root = SetRootParent::rootParent();
    EXPECT_EQ(root->gameObject()->name, "RootParent");
    EXPECT_EQ(a->transform()->parent(), root);
    EXPECT_EQ(b->transform()->parent(), root);
    // Moving under the root must not shift the object in the world.
    EXPECT_EQ(a->transform()->position(), Vector3(3, 0, 0));

    // Detached first, since destroying the root would take its children, b included, with it. The
    // call below must then notice that the old root is gone instead of handing it out again.
    b->transform()->SetParent(nullptr);
    DestroyImmediate(root->gameObject());
    b->GetComponent<SetRootParent>()->SetToRootParent();
    ASSERT_NE(b->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent()->gameObject()->name, "RootParent");
}

// The dock stands at x = 10, which makes the two modes tell apart. A boat at (1, 2, 3) that keeps
// its world values stays there; one that keeps its local values ends at 10 + 1 = 11.
TEST_F(SceneSetupTest, SetParentKeepsWorldOrLocalValues) {
    GameObject* dock = GameObject::Create("Dock");
    dock->transform()->SetPosition({10, 0, 0});
    struct Case { bool stays; bool toDock; Vector3 world; };
    for (const Case& c : {Case{true, true, {1, 2, 3}}, {false, true, {11, 2, 3}}, {true, false, {1, 2, 3}}}) {
        GameObject* boat = Child("Boat", c.toDock ? nullptr : dock);
        boat->transform()->SetPosition({1, 2, 3});
        // For the detaching cases the numbers are local to the dock, which puts the boat at world
        // x = 11 before the component runs.
        if (!c.toDock) boat->transform()->SetLocalPosition({1, 2, 3});
        auto* p = boat->AddComponent<SetParentTransform>();
        p->targetParent = c.toDock ? dock->transform() : nullptr;
        p->worldPositionStays = c.stays;
        Frames(1);
        EXPECT_EQ(boat->transform()->parent(), c.toDock ? dock->transform() : nullptr);
        // The detaching boat starts at world (11, 2, 3) and keeps its world values, so that is
        // where it must remain once it has no parent.
        EXPECT_EQ(boat->transform()->position(), c.toDock || !c.stays ? c.world : Vector3(11, 2, 3));
        DestroyImmediate(boat);
    }
}

// With a template set, the marker gives way to a copy at the same place under the same parent.
// Without one, a warning with the object's path is logged and the object stays.
TEST_F(SceneSetupTest, ReplaceSwapsInACopyOrLeavesTheObject) {
    Template cone("Props/Cone", Json{{"name", "Cone"}});
    GameObject* street = GameObject::Create("Street");
    GameObject* marker = Child("Marker", street);
    marker->transform()->SetLocalPosition({4, 0, 1});
    // Added while live, the way a loaded scene creates it.
    Log::Capture log;
    marker->SetActive(false);
    marker->AddComponent<Replace>()->replaceObj = &cone;
    marker->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "xdcfds"));
    // The swap is checked after a frame, when the marker has gone; a child count of 1 shows that
    // the copy took its place and did not join it.
    Frames(1);
    EXPECT_EQ(street->transform()->Find("Marker"), nullptr);
    ASSERT_EQ(street->transform()->childCount(), 1);
    // The street is at the origin, so the copy's world position equals the marker's local one.
    EXPECT_EQ(street->transform()->GetChild(0)->position(), Vector3(4, 0, 1));

    GameObject* keep = Child("Keep", street);
    keep->SetActive(false);
    keep->AddComponent<Replace>();
    keep->SetActive(true);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Street/Keep has no template"));
    EXPECT_NE(street->transform()->Find("Keep"), nullptr);
}

// The component is used first with its default layer name, which therefore has to be the "Ground"
// registered here. The layer goes to the object and to its child.
TEST_F(SceneSetupTest, LayersByName) {
    LayerMask::SetLayerName(9, "Ground");
    GameObject* hill = GameObject::Create("Hill");
    GameObject* rock = Child("Rock", hill);
    auto* l = hill->AddComponent<SetObjectLayer>();
    l->SetToTargetLayer();
    EXPECT_EQ(hill->layer, 9);
    EXPECT_EQ(rock->layer, 9);
    l->targetlayerName = "Nowhere";
    Log::Capture log;
    l->SetToTargetLayer();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no layer named 'Nowhere'"));
    // Layer names are static state and would otherwise carry over into later tests.
    LayerMask::ResetNames();
}

TEST_F(SceneSetupTest, TemplateListSortsReportsConflictsAndFindsTheLast) {
    // The empty Json gives no name, so a template takes the last part of its path: three of these
    // are called Cone.
    Template a1("A/Cone", Json::object()), a2("B/Cone", Json::object()), a3("C/Cone", Json::object()),
        barrel("A/Barrel", Json::object());
    auto* list = GameObject::Create("Kit")->AddComponent<SceneObjectTemplateList>();
    list->templates = {&a1, nullptr, &barrel, &a2, &a3};
    Log::Capture log;
    // Sorting drops the null entry and puts Barrel at index 0, with the cones at 1 to 3. Clashes
    // are reported between neighbours, so three equal names give two errors, 1 with 2 and 2 with
    // 3, and none for 1 with 3.
    list->SortTemplateList();
    ASSERT_EQ(list->templates.size(), 4u);
    EXPECT_EQ(list->templates[0].get(), &barrel);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "KitError name Conflict with element index 1 and 2"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "KitError name Conflict with element index 2 and 3"));
    EXPECT_EQ(log.Entries().size(), 2u);
    // Among equal names the last one wins, and a3 is still behind a1 and a2 after the sort. The
    // lookup is case sensitive.
    EXPECT_EQ(list->GetTemplate("Cone"), &a3);
    EXPECT_EQ(list->GetTemplate("cone"), nullptr);
}

// First the static copy of placement is tested alone, then the component that finds a template by
// name and swaps it in.
TEST_F(SceneSetupTest, PlacementCopyAndTemplateReplace) {
    GameObject* street = GameObject::Create("Street");
    Child("First", street);
    GameObject* src = Child("Lamp", street);
    Child("Last", street);
    src->transform()->SetLocalPosition({1, 2, 3});
    src->transform()->SetLocalScale({2, 2, 2});
    struct Case { bool useTemplateName, ignoreScale; const char* name; Vector3 scale; };
    // The two flags decide whose name and scale survive. With both false the target becomes "Lamp"
    // at scale 2; with both true it keeps "Post" and scale 3. Parent, sibling index and local
    // position come from the source either way.
    for (const Case& c : {Case{false, false, "Lamp", {2, 2, 2}}, {true, true, "Post", {3, 3, 3}}}) {
        GameObject* target = GameObject::Create("Post");
        target->transform()->SetLocalScale({3, 3, 3});
        SceneObjectTemplateReplace::CopyTransformInfo(src->transform(), target->transform(), c.useTemplateName, c.ignoreScale);
        EXPECT_EQ(target->name, c.name);
        EXPECT_EQ(target->transform()->parent(), street->transform());
        // The target takes the source's own slot, between First and Last. Destroying it below
        // gives the next case the same starting order.
        EXPECT_EQ(target->transform()->GetSiblingIndex(), 1);
        EXPECT_EQ(target->transform()->localPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(target->transform()->localScale(), c.scale);
        DestroyImmediate(target);
    }

    // Through the component: the list's template of the object's name; none leaves it.
    Template post("Props/Lamp", Json{{"name", "Lamp"}, {"components", Json::array({Json{{"type", "MeshFilter"}}})}});
    auto* kit = GameObject::Create("Kit")->AddComponent<SceneObjectTemplateList>();
    auto* swap = src->AddComponent<SceneObjectTemplateReplace>();
    swap->templateList = kit;
    Log::Capture log;
    // The kit is still empty, so this call must warn and leave the lamp as it is.
    swap->ReplaceWithTemplate();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no template for Street/Lamp"));
    EXPECT_EQ(street->transform()->Find("Lamp"), src->transform());
    kit->templates = {&post};
    swap->ReplaceWithTemplate();
    Frames(1);
    // Looked up again because the old lamp has been replaced. The new one is recognised by its
    // MeshFilter, which the old lamp did not have, and the count of 3 shows that the old one is
    // gone.
    Transform* lamp = street->transform()->Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_NE(lamp->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(lamp->GetSiblingIndex(), 1);
    EXPECT_EQ(street->transform()->childCount(), 3);
}

TEST_F(SceneSetupTest, RenamesAndReportsSiblingClashes) {
    GameObject* street = GameObject::Create("Street");
    Child("Lamp_A", street);
    struct Case { const char* start; const char* oldName; const char* target; bool tail; const char* out; };
    // An old name of "*" replaces the whole name; other text is replaced wherever it occurs, so
    // "Cone_Cone" becomes "Post_Post", and a name without it is left alone. With the tail mark the
    // target is appended, unless the name already ends with it.
    const Case cases[] = {
        {"Cone (3)", "*", "Cone", false, "Cone"},
        {"Cone_Cone", "Cone", "Post", false, "Post_Post"},
        {"Cone", "Nope", "Post", false, "Cone"},
        {"Cone", "", "Post", true, "ConePost"},
        {"ConePost", "", "Post", true, "ConePost"},
        {"Lamp", "*", "Lamp_A", false, "Lamp_A"},
    };
    for (const Case& c : cases) {
        GameObject* go = Child(c.start, street);
        auto* r = go->AddComponent<MultipleRename>();
        r->oldName = c.oldName;
        r->targetName = c.target;
        r->addTailMark = c.tail;
        Log::Capture log;
        r->RenameObject();
        EXPECT_EQ(go->name, c.out) << c.start;
        // Comparing two booleans checks both directions: the warning appears when the new name
        // equals the sibling Lamp_A, and stays away in the other cases.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "two siblings are now named 'Street/Lamp_A'"), std::string(c.out) == "Lamp_A");
        DestroyImmediate(go);
    }
    GameObject* box = Primitives::CreateObject(PrimitiveType::Cube);
    auto* r = box->AddComponent<MultipleRename>();
    r->RenameWithMeshName();
    EXPECT_EQ(box->name, "Cube (Instance)");  // in play, after its own copy
    // Without a mesh there is no name to take, so the object keeps its own.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<MultipleRename>()->RenameWithMeshName();
    EXPECT_EQ(bare->name, "Bare");
}

TEST_F(SceneSetupTest, DisplayModelDropsComponentsAndParts) {
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<MeshFilter>();
    GameObject* body = Child("Body", car);
    body->AddComponent<MeshFilter>();
    GameObject* engineBay = Child("Engine", body);
    GameObject* wheel = Child("Wheel", car);
    wheel->AddComponent<MeshFilter>();
    wheel->AddComponent<MeshRenderer>();
    auto* d = car->AddComponent<CreateDisplayCar>();
    // The list holds the same part twice and a null; GetObjectPath must reduce it to one path
    // relative to the car. CreateDisplayObj then deletes by these paths, so they are gathered
    // first.
    d->objlist = {engineBay->transform(), nullptr, engineBay->transform()};
    d->GetObjectPath();
    EXPECT_EQ(d->deletaObject, std::vector<std::string>{"Body/Engine"});
    d->components = {"", "MeshFilter"};
    // Empty names are passed over. An unknown type logs an error but does not stop the loop, since
    // MeshRenderer behind it is still removed from the wheel.
    d->childComponents = {"", "NoSuchType", "MeshRenderer"};
    Log::Capture log;
    d->CreateDisplayObj();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "get Compoennt Error NoSuchType"));
    EXPECT_EQ(car->GetComponent<MeshFilter>(), nullptr);
    // The first component list applies to the car itself, so the body keeps its MeshFilter.
    EXPECT_NE(body->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(wheel->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(body->transform()->Find("Engine"), nullptr);
}

TEST_F(SceneSetupTest, MaterialSwapsChainOnTheSelectorsRenderers) {
    Material red, green, blue, keep;
    GameObject* tools = GameObject::Create("Tools");
    auto* selector = tools->AddComponent<ObjectSelector>();
    auto* filter = tools->AddComponent<SelectorRendererCondition>();
    auto* swap = tools->AddComponent<MaterialReplace>();
    // After both Resets the swap reads its objects through the filter on the same tools object,
    // not straight from the selector.
    filter->Reset();
    swap->Reset();
    EXPECT_EQ(swap->selector.get(), filter);
    GameObject* sign = Primitives::CreateObject(PrimitiveType::Cube);
    sign->GetComponent<MeshRenderer>()->SetSharedMaterials({&red, &keep, &green});
    GameObject* other = Primitives::CreateObject(PrimitiveType::Cube);
    other->GetComponent<MeshRenderer>()->SetSharedMaterials({&red});
    // Only sign is a root. The other cube also carries red, so its unchanged slot shows that the
    // swap keeps to what the selector found.
    selector->roots = {sign->transform()};
    selector->SearchType();
    // Old and new materials pair up by index: red to green, green to blue. Blue has no partner,
    // which gives the count of 1 in the warning and leaves blue slots as they are.
    swap->oldMaterials = {&red, &green, &blue};
    swap->newMaterials = {&green, &blue};
    Log::Capture log;
    swap->Replace();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 old materials have no new one"));
    const auto& slots = sign->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].get(), &blue);  // red -> green -> blue
    EXPECT_EQ(slots[1].get(), &keep);
    EXPECT_EQ(slots[2].get(), &blue);
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->sharedMaterials()[0].get(), &red);
}

}  // namespace
