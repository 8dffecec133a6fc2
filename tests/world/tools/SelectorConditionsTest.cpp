/*
 * Runs the selector's filters over the fixture's scene and compares the names that remain. A
 * filter sits on the selector's own object; Reset links it to that selector and, for most kinds,
 * sets the type of component to gather. CullResultWithResearch then searches again and removes
 * what fails, while the per-axis transform tests work on the results already there. The selector
 * is shared by all rows of a table, so its type and roots have to be set before a filter is added
 * and reset.
 */
#include "world/tools/SelectorConditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/world/tools/SelectorFixture.h"

using namespace engine;
using namespace selectortest;

namespace {

class SelectorConditionsTest : public SelectorTest {
public:
    // Adds to the selector's object, since that is where Reset looks for the selector. Selector()
    // must have run before, because the pointer is null until then.
    template <class C>
    C* Filter() {
        return selector->gameObject()->AddComponent<C>();
    }
};

// One row of the filter table. The filter is built by a callback because it can only be added once
// the selector has been set up for that row.
struct FilterCase {
    const char* what;
    bool onUi;  // roots: the canvas, else the props
    // Adds and sets the filter; its reset step names the kind of component to gather.
    std::function<SelectorCondition*(SelectorConditionsTest&)> make;
    Names kept;
};

// Reset runs before the body, so a body can still override the type that Reset chose, as the last
// two rows do. A comma inside braces would split the macro's arguments; bodies that contain one
// are therefore wrapped in parentheses.
#define FILTER(T, body) [](SelectorConditionsTest& s) -> SelectorCondition* { auto* f = s.Filter<T>(); f->Reset(); body; return f; }

TEST_F(SelectorConditionsTest, EachFilterKeepsWhatPassesItsTests) {
    // Empty words differ by list: among the except words they are skipped, among the expect words
    // they match everything. Object names and parent names ignore case, mesh names do not. Tags
    // match by part, so "Prop" also keeps PropHeavy. For materials one hit is enough either way:
    // CrateBig has both, so it is dropped by an excepted metal shader and kept by an expected
    // "Standard". Barrel is on layer 31, yet a mask with bit 31 does not select it.
    const FilterCase cases[] = {
        {"component required", false, FILTER(SelectorComponentCondition, f->expectComponent = true), {"Crate"}},
        {"component refused", false, FILTER(SelectorComponentCondition, (void)f), {"Props", "CrateBig", "Barrel", "Hidden"}},
        {"except sprite", true, FILTER(SelectorImageCondition, f->exceptSprites = {s.star.get()}), {"Coin", "Blank"}},
        {"except no sprite", true, FILTER(SelectorImageCondition, f->exceptSprites = {nullptr}), {"Star", "Coin"}},
        {"expect sprites", true, FILTER(SelectorImageCondition, (f->expectSprites = {s.coin.get(), nullptr})), {"Coin", "Blank"}},
        {"single sub-mesh", false, FILTER(SelectorMeshFilterCondition, f->requireSingleSubMesh = true), {"Crate", "CrateBig", "Hidden"}},
        {"multiple sub-meshes", false, FILTER(SelectorMeshFilterCondition, f->requireMultiSubMesh = true), {"Barrel"}},
        {"both sub-mesh counts", false,
         FILTER(SelectorMeshFilterCondition, f->requireSingleSubMesh = f->requireMultiSubMesh = true),
         {"Crate", "CrateBig", "Barrel", "Hidden"}},
        {"except mesh", false, FILTER(SelectorMeshFilterCondition, f->exceptMeshs = {&s.oneBox}), {"Barrel"}},
        {"expect mesh", false, FILTER(SelectorMeshFilterCondition, f->expectMeshs = {&s.twoParts}), {"Barrel"}},
        {"except mesh words", false, FILTER(SelectorMeshFilterCondition, (f->selfExceptWords = {"", "Crate"})), {"Barrel"}},
        {"mesh words keep case", false, FILTER(SelectorMeshFilterCondition, f->selfExpectWords = {"crate"}), {}},
        {"empty expect word", false, FILTER(SelectorMeshFilterCondition, f->selfExpectWords = {""}),
         {"Crate", "CrateBig", "Barrel", "Hidden"}},
        {"parent words", false, FILTER(SelectorNameCondition, f->parentKeyWords = {"prop"}),
         {"Props", "Crate", "CrateBig", "Barrel", "Hidden"}},
        {"parentless stays", false, FILTER(SelectorNameCondition, f->parentKeyWords = {"ui"}), {"Props"}},
        {"except names", false, FILTER(SelectorNameCondition, (f->selfExceptWords = {"", "crate"})), {"Props", "Barrel", "Hidden"}},
        {"expect names", false, FILTER(SelectorNameCondition, (f->selfExpectWords = {"BAR", "hid"})), {"Barrel", "Hidden"}},
        {"single material", false, FILTER(SelectorRendererCondition, f->requireSingleMatetrial = true), {"Crate", "Barrel", "Hidden"}},
        {"multiple materials", false, FILTER(SelectorRendererCondition, f->requireMultiMatetrial = true), {"CrateBig"}},
        {"except material", false, FILTER(SelectorRendererCondition, f->exceptMaterials = {&s.metal}), {"Crate", "Hidden"}},
        {"expect material", false, FILTER(SelectorRendererCondition, f->expectMaterials = {&s.metal}), {"CrateBig", "Barrel"}},
        {"except texture", false, FILTER(SelectorRendererCondition, f->exceptTextures = {&s.bark}), {"Barrel"}},
        {"expect texture", false, FILTER(SelectorRendererCondition, f->expectTextures = {&s.steel}), {}},
        {"except shader", false, FILTER(SelectorRendererCondition, f->exceptShaders = {"Unlit/Color"}), {"Crate", "Hidden"}},
        {"expect shader", false, FILTER(SelectorRendererCondition, f->expectShaders = {"Standard"}), {"Crate", "CrateBig", "Hidden"}},
        {"except tags", false, FILTER(SelectorTagAndLayerCondition, (f->exceptTags = {"", "Heavy"})),
         {"Props", "Crate", "Barrel", "Hidden"}},
        {"expect tag", false, FILTER(SelectorTagAndLayerCondition, f->expectTags = {"Prop"}), {"Crate", "CrateBig", "Hidden"}},
        {"empty expect tag", false, FILTER(SelectorTagAndLayerCondition, f->expectTags = {""}),
         {"Props", "Crate", "CrateBig", "Barrel", "Hidden"}},
        {"except layer", false, FILTER(SelectorTagAndLayerCondition, f->exceptLayers = 1 << 8), {"Props", "CrateBig", "Barrel"}},
        {"layer 31 never inside", false, FILTER(SelectorTagAndLayerCondition, f->expectLayers = (1 << 9) | (1 << 31)), {"CrateBig"}},
        {"except font", true, FILTER(SelectorTextCondition, f->exceptFonts = {"Plain"}), {"Title"}},
        {"expect font", true, FILTER(SelectorTextCondition, f->expectFonts = {"Plain"}), {"Body", "Note"}},
        {"except styles", true, FILTER(SelectorTextCondition, (f->exceptFontsStyle = {FontStyle::Bold, FontStyle::Italic})), {"Body"}},
        {"expect style", true, FILTER(SelectorTextCondition, f->expectFontsStyle = {FontStyle::Italic}), {"Note"}},
        {"texts' style test passes other kinds", true,
         FILTER(SelectorTextCondition, (f->expectFontsStyle = {FontStyle::Italic}, s.selector->targetTypeName = "Transform")),
         {"UI", "Star", "Coin", "Blank", "Title", "Body", "Note"}},
        {"images' expect test drops other kinds", true,
         FILTER(SelectorImageCondition, (f->expectSprites = {s.star.get()}, s.selector->targetTypeName = "Graphic")), {"Star"}},
    };
    for (const FilterCase& c : cases) {
        // Puts the type back to Transform, which the previous row's filter may have changed. The
        // name filter does not set a type itself and relies on this.
        Selector("Transform", {c.onUi ? ui : props});
        SelectorCondition* f = c.make(*this);
        // Searches before it culls, so nothing removed in an earlier row is missing here.
        f->CullResultWithResearch();
        EXPECT_EQ(Kept(), c.kept) << c.what;
        // Removes the filter from the shared object, so that the next row has just its own filter
        // there.
        DestroyImmediate(f);
    }
}

TEST_F(SelectorConditionsTest, ResetFindsTheSelectorAndNamesTheKind) {
    Selector("Transform", {props});
    struct Case { std::function<SelectorCondition*()> add; const char* type; };
    // Row order matters. The name filter leaves the type alone, so its expected "Transform" comes
    // from the component filter just before it; placed after the text row it would read "Text".
    for (const Case& c : {Case{[&] { return Filter<SelectorRendererCondition>(); }, "Renderer"},
                          {[&] { return Filter<SelectorMeshFilterCondition>(); }, "MeshFilter"},
                          {[&] { return Filter<SelectorImageCondition>(); }, "Image"},
                          {[&] { return Filter<SelectorTextCondition>(); }, "Text"},
                          {[&] { return Filter<SelectorComponentCondition>(); }, "Transform"},
                          {[&] { return Filter<SelectorNameCondition>(); }, "Transform"},  // keeps the last one
                          {[&] { return Filter<SelectorTransformCondition>(); }, "Transform"}}) {
        SelectorCondition* f = c.add();
        // Adding the component is not enough to link it; the link is made by Reset.
        EXPECT_EQ(f->targetSelector.get(), nullptr);
        f->Reset();
        EXPECT_EQ(f->targetSelector.get(), selector);
        EXPECT_EQ(selector->targetTypeName, c.type);
    }
}

TEST_F(SelectorConditionsTest, WithoutASelectorNothingHappens) {
    Selector("Transform", {props});
    // Fills the results first. On an empty list the calls below would pass without proving
    // anything.
    selector->SearchType();
    auto* f = GameObject::Create("Loose")->AddComponent<SelectorNameCondition>();
    // No object in the scene has this word in its name, so a filter that did reach the selector
    // would leave none of the five.
    f->selfExpectWords = {"nothing"};
    f->Reset();
    f->CullResultWithResearch();
    f->CullResult();
    EXPECT_EQ(Kept().size(), 5u);
}

TEST_F(SelectorConditionsTest, TransformTestsCompareOneAxis) {
    props->transform()->Find("Crate")->SetLocalPosition({2, 0, 0});
    props->transform()->Find("CrateBig")->SetLocalPosition({5, 0, 0});
    props->transform()->Find("Barrel")->SetLocalPosition({-1, 0, 0});
    props->transform()->Find("Barrel")->SetLocalScale({1, 3, 1});
    props->transform()->Find("Hidden")->SetLocalEulerAngles({0, 90, 0});
    // The flag chooses the comparison with the value: 0 keeps equal, 1 keeps greater, -1 keeps
    // less, and another number such as 2 keeps nothing. For x against 2, Crate at 2 is equal,
    // CrateBig at 5 is greater, and Props, Barrel and Hidden at 0, -1 and 0 are less.
    struct Case { void (SelectorTransformCondition::*test)(); float value; int flag; Names kept; };
    const Case cases[] = {
        {&SelectorTransformCondition::CullTranformLocalPositionX, 2, 0, {"Crate"}},
        {&SelectorTransformCondition::CullTranformLocalPositionX, 2, 1, {"CrateBig"}},
        {&SelectorTransformCondition::CullTranformLocalPositionX, 2, -1, {"Props", "Barrel", "Hidden"}},
        {&SelectorTransformCondition::CullTranformLocalPositionX, 2, 2, {}},
        {&SelectorTransformCondition::CullTranformLocalScaleY, 1, 1, {"Barrel"}},
        {&SelectorTransformCondition::CullTranformLocalRotationY, 45, 1, {"Hidden"}},
    };
    for (const Case& c : cases) {
        Selector("Transform", {props});
        // Gathers all five transforms, the inactive one included.
        selector->SearchType();
        auto* f = Filter<SelectorTransformCondition>();
        f->Reset();
        f->targetValue = c.value;
        f->flag = c.flag;
        // The axis is chosen by calling one of the test methods, so the general call has no test
        // to apply. It leaves a full result list for the member function called next.
        f->CullResultWithResearch();  // searches again and culls nothing
        EXPECT_EQ(Kept().size(), 5u);
        (f->*c.test)();
        EXPECT_EQ(Kept(), c.kept) << c.value << " " << c.flag;
        DestroyImmediate(f);
    }
}

}  // namespace
