/*
 * Checks how objects are gathered from root objects by type, and the static helpers around that:
 * asset search texts, names that carry a child count, and hierarchy lookups. A search leaves its
 * finds in the selector's results, and the tests compare their names in order, because order and
 * duplicates matter to what is kept.
 */
#include "world/tools/ObjectSelector.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/world/tools/SelectorFixture.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;
using namespace selectortest;

namespace {

class ObjectSelectorTest : public SelectorTest {};

TEST_F(ObjectSelectorTest, GathersDepthFirstFromEveryRoot) {
    Selector("Transform", {props, ui});
    selector->SearchType();
    // A root comes before its children, and roots follow in list order.
    EXPECT_EQ(Kept(), (Names{"Props", "Crate", "CrateBig", "Barrel", "Hidden", "UI", "Star", "Coin", "Blank", "Title",
                              "Body", "Note"}));

    // With the last argument false, Hidden is left out; the Renderer search below, without it,
    // finds one more.
    Selector("MeshRenderer", {props}, false);
    selector->SearchType();
    EXPECT_EQ(Kept(), (Names{"Crate", "CrateBig", "Barrel"}));

    // A base type gathers its kinds; an empty root list leaves nothing.
    Selector("Renderer", {props});
    selector->SearchType();
    EXPECT_EQ(Kept().size(), 4u);
    Selector("Renderer", {});
    selector->SearchType();
    EXPECT_TRUE(selector->results.empty());
}

TEST_F(ObjectSelectorTest, MissingRootsAreLoggedAndNestedRootsCountTwice) {
    GameObject* crate = props->transform()->Find("Crate")->gameObject();
    // Crate is a root itself and also lies under Props, so it is found twice. The null between
    // them is logged with its index and the search goes on.
    Selector("Transform", {crate, nullptr, props}, false);
    Log::Capture log;
    selector->SearchType();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Root Item Elemnt At Index1"));
    EXPECT_EQ(Kept(), (Names{"Crate", "Props", "Crate", "CrateBig", "Barrel"}));

    selector->results.push_back(nullptr);
    SelectorCondition::CullDuplicateItems(selector->results);
    // The null goes, and of the two Crate entries the later one stays, which is why Props now
    // comes first.
    EXPECT_EQ(Kept(), (Names{"Props", "Crate", "CrateBig", "Barrel"}));
}

TEST_F(ObjectSelectorTest, AssetSearchTexts) {
    using A = ObjectSelector::AssetType;
    EXPECT_EQ(ObjectSelector::GetFilterStr(A::All), "t:object");
    EXPECT_EQ(ObjectSelector::GetFilterStr(A::Mesh), "t:Mesh");
    EXPECT_EQ(ObjectSelector::GetFilterStr(A::PhysicMaterial), "t:PhysicMaterial");
    struct Case { const char* type; const char* text; };
    // The text up to the first dot is cut off, so "game.parts.Wheel" keeps "parts.Wheel".
    // Behaviour and GameObject are searched as Script and Template. Texts made from a type name
    // end in a space; those made from the enum above do not.
    for (const Case& c : {Case{"engine.Mesh", "t:Mesh "}, {"Mesh", "t:Mesh "}, {"engine.Behaviour", "t:Script "},
                          {"engine.GameObject", "t:Template "}, {"game.parts.Wheel", "t:parts.Wheel "}})
        EXPECT_EQ(ObjectSelector::GetFilterStr(c.type), c.text) << c.type;
    EXPECT_EQ(ObjectSelector::GetFilterStr<Mesh>(), "t:Mesh ");
    EXPECT_TRUE(ObjectSelector::IsSubAssetType<Sprite>());
    EXPECT_FALSE(ObjectSelector::IsSubAssetType<Material>());
    EXPECT_FALSE(ObjectSelector::IsSubAssetType<Transform>());
    EXPECT_TRUE(ObjectSelector::IsSubAssetType(A::AnimationClip));
    EXPECT_FALSE(ObjectSelector::IsSubAssetType(A::Texture));
}

TEST_F(ObjectSelectorTest, RenamesByChildCount) {
    struct Case { const char* name; int32_t colon; const char* renamed; };
    // The colon counts when a whole number follows the last one; spaces and a sign are accepted.
    // Then the number is replaced by 4, the child count of Props. Otherwise the index is -1 and
    // ":4" is appended, as for "Props:99999999999", whose number does not fit 32 bits.
    for (const Case& c : {Case{"Props", -1, "Props:4"}, {"Props:12", 5, "Props:4"}, {"Props: -3 ", 5, "Props:4"},
                          {"Props:+7", 5, "Props:4"}, {"Props:x", -1, "Props:x:4"}, {"Props:", -1, "Props::4"},
                          {"a:1:b", -1, "a:1:b:4"}, {"Props:99999999999", -1, "Props:99999999999:4"}}) {
        EXPECT_EQ(ObjectSelector::indexOfCountId(c.name), c.colon) << c.name;
        props->name = c.name;
        ObjectSelector::RenameWithChildCount(props);
        EXPECT_EQ(props->name, c.renamed);
    }
    GameObject* lone = Make("Lone", nullptr);
    ObjectSelector::RenameWithChildCount(lone);
    EXPECT_EQ(lone->name, "Lone:0");
}

TEST_F(ObjectSelectorTest, HierarchyHelpers) {
    Transform* crate = props->transform()->Find("Crate");
    Transform* barrel = props->transform()->Find("Barrel");
    // Siblings meet at their parent, and an object paired with itself or with null gives itself.
    // Objects in separate trees share nothing, hence null.
    EXPECT_EQ(ObjectSelector::GetRootParent(crate, barrel), props->transform());
    EXPECT_EQ(ObjectSelector::GetRootParent(crate, crate), crate);
    EXPECT_EQ(ObjectSelector::GetRootParent(crate, nullptr), crate);
    EXPECT_EQ(ObjectSelector::GetRootParent(crate, ui->transform()), nullptr);
    EXPECT_TRUE(ObjectSelector::IsParentContain({props->transform()}, crate));
    EXPECT_FALSE(ObjectSelector::IsParentContain({ui->transform()}, crate));
    EXPECT_EQ(ObjectSelector::FirstOrLastChildren(props->transform(), 3)->name, "Hidden");
    // -1 asks for the last child, which is index 3 of the four here.
    EXPECT_EQ(ObjectSelector::FirstOrLastChildren(props->transform(), -1)->name, "Hidden");
    EXPECT_EQ(ObjectSelector::FirstOrLastChildren(props->transform(), 0)->name, "Crate");
    EXPECT_EQ(ObjectSelector::FirstOrLastChildren(crate, 0), nullptr);
    // Minimum and maximum are taken per axis, so the result can mix both inputs.
    EXPECT_EQ(ObjectSelector::CheckMinPosiiton({1, 5, -2}, {3, 0, 0}), Vector3(1, 0, -2));
    EXPECT_EQ(ObjectSelector::CheckMaxPosiiton({1, 5, -2}, {3, 0, 0}), Vector3(3, 5, 0));

    props->transform()->SetPosition({10, 0, 0});
    crate->SetLocalPosition({1, 0, 0});
    ObjectSelector::SetParent(crate, ui->transform());
    EXPECT_EQ(crate->parent(), ui->transform());
    // The world position survives the new parent: 10 + 1 = 11.
    EXPECT_EQ(crate->position(), Vector3(11, 0, 0));
}

}  // namespace
