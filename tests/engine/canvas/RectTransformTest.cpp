/*
 * Checks how anchors, pivot, anchored position and size turn into a rect and a place in the world,
 * and back again. A table of placements is run both from position and size and from the two
 * offsets. Further tests resize, move, reparent and scale rects and load them from scene data. The
 * last table changes a chain of nested rects whose values have already been read, to show that
 * kept values follow. Some checks read right after the change, while those that depend on the
 * canvas pass run a frame first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/canvas/CanvasScaler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The columns depend on each other: offsetMin is anchoredPosition minus pivot times sizeDelta, and
// offsetMax is offsetMin plus sizeDelta. A new case has to keep to this, since one test sets
// position and size and the other sets the offsets.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // local, pivot at 0
    Vector2 localPosition;  // in the parent, whose rect is (-200, -150, 400, 300)
    Vector2 offsetMin, offsetMax;
};

// Size is the anchors' span in the parent plus sizeDelta. For the top bar the span is 400 x 0, so
// the size is 390 x 60, and with pivot (0.5, 1) the rect starts at (-195, -60). The pivot sits 5
// below the parent's top edge, 150 - 5 = 145. Its offsetMin is 0 - 0.5 * -10 = 5 across and -5 -
// 60 = -65 up.
const RectCase kRectCases[] = {
    {"centre point",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {0, 0},
     {-50, -25},
     {50, 25}},
    {"bottom-left point",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {0, 0, 100, 50},
     {-190, -130},
     {10, 20},
     {110, 70}},
    {"top-right point",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {80, 40},
     {-80, -40, 80, 40},
     {190, 140},
     {-90, -50},
     {-10, -10}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -150, 400, 300}, {0, 0}, {0, 0}, {0, 0}},
    {"stretch with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-190, -130, 380, 260},
     {0, 0},
     {10, 20},
     {-10, -20}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-10, 60}, {-195, -60, 390, 60}, {0, 145}, {5, -65}, {-5, -5}},
    {"middle half, pivot left",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0, 0.5f},
     {0, 0},
     {0, 30},
     {0, -15, 200, 30},
     {-100, 0},
     {0, -15},
     {0, 15}},
};

class RectMathTest : public CanvasTest, public ::testing::WithParamInterface<RectCase> {
protected:
    // The default centre pivot gives this rect the (-200, -150, 400, 300) that the table's local
    // positions count from.
    RectTransform* Parent() {
        auto* go = GameObject::Create("Parent", scene);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta({400, 300});
        return rt;
    }
    RectTransform* Child(RectTransform* parent) {
        auto* go = GameObject::Create(GetParam().name, scene);
        // The parent is set on the transform the object has before it gains a rect; the
        // RectTransform added next must take over that link, or the anchors would have no parent
        // to span.
        go->transform()->SetParent(parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(GetParam().anchorMin);
        rt->SetAnchorMax(GetParam().anchorMax);
        rt->SetPivot(GetParam().pivot);
        return rt;
    }
};

TEST_P(RectMathTest, RectAndPlacementFollowAnchorsPivotAndSize) {
    const RectCase& c = GetParam();
    RectTransform* rt = Child(Parent());
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    ExpectRect(rt->rect(), c.rect);
    ExpectNear(Vector2(rt->localPosition()), c.localPosition, "localPosition");
    ExpectNear(rt->offsetMin(), c.offsetMin, "offsetMin");
    ExpectNear(rt->offsetMax(), c.offsetMax, "offsetMax");
}

// The same table backwards. Each setter has to leave the opposite corner alone, or the second call
// would spoil what the first one set.
TEST_P(RectMathTest, OffsetsGiveTheSameRect) {
    const RectCase& c = GetParam();
    RectTransform* rt = Child(Parent());
    rt->SetOffsetMin(c.offsetMin);
    rt->SetOffsetMax(c.offsetMax);
    ExpectRect(rt->rect(), c.rect);
    ExpectNear(rt->anchoredPosition(), c.anchoredPosition, "anchoredPosition");
    ExpectNear(rt->sizeDelta(), c.sizeDelta, "sizeDelta");
}

INSTANTIATE_TEST_SUITE_P(Cases, RectMathTest, ::testing::ValuesIn(kRectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             std::string n = info.param.name;
                             // A name such as "bottom-left point" becomes bottom_left_point, as
                             // gtest takes no spaces or punctuation there.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

using RectTransformTest = CanvasTest;

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentIsResized) {
    auto* parent = GameObject::Create("Panel", scene)->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
    auto* stretched = GameObject::Create("Fill", scene);
    stretched->transform()->SetParent(parent, false);
    auto* fill = stretched->AddComponent<RectTransform>();
    fill->SetPlacement({0, 0}, {1, 1}, {0, 0}, {-20, -20});
    auto* cornerGo = GameObject::Create("Corner", scene);
    cornerGo->transform()->SetParent(fill, false);
    auto* corner = cornerGo->AddComponent<RectTransform>();
    // The centre lies 5 in from the fill's top-right corner and the box is 10 wide, so its right
    // and top edges meet those of the fill.
    corner->SetPlacement({1, 1}, {1, 1}, {-5, -5}, {10, 10});

    // The resize has to pass through two levels: fill becomes 600 - 20 by 500 - 20, and the corner
    // box follows the fill's new top-right corner.
    parent->SetSizeDelta({600, 500});

    ExpectRect(fill->rect(), {-290, -240, 580, 480});
    Vector3 w[4];
    corner->GetWorldCorners(w);
    // The corner box stays 5 units inside the top-right of the resized fill.
    EXPECT_NEAR(w[0].x, 290 - 10, 1e-3f);
    EXPECT_NEAR(w[2].x, 290, 1e-3f);
    EXPECT_NEAR(w[2].y, 240, 1e-3f);
    ExpectNear(corner->anchoredPosition(), {-5, -5}, "anchoredPosition kept");
}

TEST_F(RectTransformTest, SizeFromCurrentAnchorsAndFromAParentEdge) {
    auto* parent = GameObject::Create("Panel", scene)->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
    auto* go = GameObject::Create("Item", scene);
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetPlacement({0, 0}, {0.5f, 1}, {0, 0}, {0, 0});

    // The anchors span 200 x 300 of the parent. Asking for 150 x 100 has to leave the anchors
    // alone and store the difference, -50 and -200, in sizeDelta.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(rt->rect().width, 150, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 100, 1e-3f);
    ExpectNear(rt->sizeDelta(), {-50, -200}, "sizeDelta against the anchors' span");

    // The inset is measured inwards from the named edge and the size goes on from there: the
    // parent's top is at 150, so the item runs from 130 down to 70.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 60);
    Vector3 w[4];
    rt->GetWorldCorners(w);
    EXPECT_NEAR(w[1].y, 150 - 20, 1e-3f);  // top edge 20 below the parent's top
    EXPECT_NEAR(w[0].y, 150 - 80, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 120);
    rt->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, -200 + 30, 1e-3f);
    EXPECT_NEAR(w[3].x, -200 + 150, 1e-3f);
}

TEST_F(RectTransformTest, OverlayCanvasMapsOntoScreenPixelsThroughTheScaler) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {640, 360};
    RectTransform* badge = MakeRect("Badge", canvas, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1});
    // The scaler's factor is applied during the frame. The fixture's screen is 1280 x 720, twice
    // the reference, so the badge's 10 unit inset becomes 20 px and its 100 x 50 become 200 x 100.
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    Vector3 w[4];
    badge->GetWorldCorners(w);
    EXPECT_NEAR(w[2].x, 1260, 1e-2f);
    EXPECT_NEAR(w[2].y, 700, 1e-2f);
    EXPECT_NEAR(w[0].x, 1060, 1e-2f);
    EXPECT_NEAR(w[0].y, 600, 1e-2f);

    // Both screens have the reference's aspect ratio, so width and height agree on the factor, now
    // 3. The inset grows to 30 px and the width to 300.
    Screen::SetSize(1920, 1080);
    Frames(1);
    badge->GetWorldCorners(w);
    EXPECT_NEAR(w[2].x, 1920 - 30, 1e-2f);
    EXPECT_NEAR(w[2].y, 1080 - 30, 1e-2f);
    EXPECT_NEAR(w[0].x, 1890 - 300, 1e-2f);
}

TEST_F(RectTransformTest, DirectMovesOfTheTransformBecomeTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* icon = MakeRect("Icon", canvas, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    // What a position tween or a drag script does.
    icon->SetPosition(Vector3(300, 200, 0));
    ExpectNear(icon->anchoredPosition(), {300, 200}, "after SetPosition");
    // Later frames must not bring back the placement from before the move, which they would if the
    // anchored position had not been updated with it.
    Frames(2);
    Vector3 p = icon->position();
    EXPECT_NEAR(p.x, 300, 1e-3f);
    EXPECT_NEAR(p.y, 200, 1e-3f);
    icon->SetLocalPosition(icon->localPosition() + Vector3(10, 0, 0));
    ExpectNear(icon->anchoredPosition(), {310, 200}, "after SetLocalPosition");
}

TEST_F(RectTransformTest, ReparentingKeepsLocalValuesOrScreenPlacement) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* left = MakeRect("Left", canvas, {0, 0}, {0, 0}, {200, 300}, {300, 400});
    RectTransform* right = MakeRect("Right", canvas, {0, 0}, {0, 0}, {900, 300}, {300, 400});
    RectTransform* item = MakeRect("Item", left->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {40, 40});

    // With false the anchored values stay and the place changes: (10, 20) from the centre of Right
    // at (900, 300) is (910, 320).
    item->SetParent(right, false);
    ExpectNear(item->anchoredPosition(), {10, 20}, "local values kept");
    ExpectNear(Vector2(item->position()), {910, 320}, "placed in the new parent");

    // With true the place stays and the anchored values change: (910, 320) seen from the centre of
    // Left at (200, 300) is (710, 20).
    item->SetParent(left, true);
    ExpectNear(Vector2(item->position()), {910, 320}, "screen placement kept");
    ExpectNear(item->anchoredPosition(), {710, 20}, "anchored to the new parent");
    ExpectNear(item->sizeDelta(), {40, 40}, "size kept");
}

TEST_F(RectTransformTest, SceneFilesSetAnchorsPivotPositionAndDepth) {
    // Anchored gives both kinds of position: its anchoredPosition decides x and y, and
    // localPosition adds only the depth 5. ByLocal has no anchoredPosition, so its localPosition
    // decides; with centre anchors both come out as the same numbers.
    Json doc = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [
         {"name": "Anchored", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
           "pivot": [1, 0], "anchoredPosition": [-20, 30], "sizeDelta": [100, 40], "localPosition": [0, 0, 5]}},
         {"name": "ByLocal", "transform": {"type": "RectTransform", "localPosition": [40, -60, 0]}}]}]})");
    ASSERT_NE(SceneManager::LoadSceneFromJson("Rects", doc), nullptr);
    auto* anchored = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/Anchored")->transform());
    auto* byLocal = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/ByLocal")->transform());
    ASSERT_NE(anchored, nullptr);
    ASSERT_NE(byLocal, nullptr);
    Frames(1);
    ExpectNear(anchored->anchoredPosition(), {-20, 30}, "anchoredPosition from the file");
    EXPECT_FLOAT_EQ(anchored->localPosition().z, 5.0f);
    Vector3 w[4];
    anchored->GetWorldCorners(w);
    EXPECT_NEAR(w[3].x, 1260, 1e-3f);  // bottom-right corner, 20 px in from the screen's right
    EXPECT_NEAR(w[3].y, 30, 1e-3f);
    ExpectNear(Vector2(byLocal->localPosition()), {40, -60}, "localPosition from the file");
    ExpectNear(byLocal->anchoredPosition(), {40, -60}, "centre anchors");
}

// Rects are kept between reads: every change that reaches a rect through its parents must show
// in the next read, whether or not the canvas pass has run since.
struct RectChain {
    RectTransform* root;    // 400 x 300 at the origin
    RectTransform* middle;  // stretched, 20 in from each side
    RectTransform* leaf;    // stretched, 10 in from each side of the middle
    RectTransform* other;   // 200 x 100 at (1000, 0)
};

// When placed is false the world corners are not checked and bottomLeft is left empty. The size is
// checked in each case, before and after a frame.
struct RectCacheCase {
    const char* change;
    std::function<RectTransform*(RectChain&, Scene*)> apply;  // gives the rect to look at
    Vector2 size;
    bool placed;  // the world corners follow at once (a parent that gains a rect waits for the pass)
    Vector2 bottomLeft;
};

// Most expected values come from walking down the chain. With the root at 600 x 500 the middle is
// 560 x 460 and the leaf 540 x 440, from (-270, -220). Under other, which is 200 x 100 around
// (1000, 0), a moved middle is 160 x 60 and its leaf 140 x 40, from (930, -20).
const RectCacheCase kRectCacheCases[] = {
    {"root resized", [](RectChain& c, Scene*) { c.root->SetSizeDelta({600, 500}); return c.leaf; }, {540, 440},
     true, {-270, -220}},
    {"middle anchors", [](RectChain& c, Scene*) { c.middle->SetAnchorMax({0.5f, 1}); return c.leaf; }, {140, 240},
     true, {-170, -120}},
    {"middle pivot", [](RectChain& c, Scene*) { c.middle->SetPivot({0, 0}); return c.leaf; }, {340, 240}, true,
     {-190, -140}},
    {"middle offsets", [](RectChain& c, Scene*) { c.middle->SetOffsetMin({40, 40}); return c.leaf; }, {320, 220},
     true, {-150, -100}},
    {"middle placement", [](RectChain& c, Scene*) {
         // The middle becomes a fixed 60 x 50 box centred 100 in from the root's bottom-left, at
         // (-100, -50). Taking 10 off each side leaves the leaf 40 x 30, from (-120, -65).
         c.middle->SetPlacement({0, 0}, {0, 0}, {100, 100}, {60, 50});
         return c.leaf;
     }, {40, 30}, true, {-120, -65}},
    {"leaf reparented", [](RectChain& c, Scene*) { c.leaf->SetParent(c.other, false); return c.leaf; }, {180, 80},
     true, {910, -40}},
    {"middle reparented", [](RectChain& c, Scene*) { c.middle->SetParent(c.other, false); return c.leaf; },
     {140, 40}, true, {930, -20}},
    {"middle cloned", [](RectChain& c, Scene*) {
         // The rect to look at is the copy's leaf, not the original. It must be worked out under
         // its new parent and not come with the 340 x 240 already read from the original.
         GameObject* copy = Instantiate(c.middle->gameObject(), c.other, false);
         return RectTransform::Of(copy->transform()->GetChild(0));
     }, {140, 40}, true, {930, -20}},
    {"plain parent gains a rect", [](RectChain& c, Scene* scene) {
         GameObject* plain = GameObject::Create("Plain", scene);
         c.leaf->SetParent(plain->transform(), false);
         // A parent without a rect has no size to span, so the width is the bare sizeDelta. Once
         // Ensure gives the parent a rect of the default 100 x 100, the leaf becomes 100 - 20 =
         // 80. EXPECT is needed here because ASSERT cannot be used in a lambda that returns a
         // value.
         EXPECT_EQ(c.leaf->rect().width, -20);
         RectTransform::Ensure(plain);
         return c.leaf;
     }, {80, 80}, false, {}},
    {"middle loses its rect", [](RectChain& c, Scene*) {
         // Putting a plain Transform in place of the middle's rect takes away the size the leaf
         // stretched over, so only its sizeDelta of -20 is left.
         c.middle->gameObject()->AddComponentInstance(std::make_unique<Transform>());
         return c.leaf;
     }, {-20, -20}, false, {}},
};

TEST_F(RectTransformTest, KeptRectsFollowEveryChangeAbove) {
    for (const RectCacheCase& k : kRectCacheCases) {
        SCOPED_TRACE(k.change);
        RectChain c{};
        // Each case gets a chain of its own, so the changes do not add up. Nothing is looked up by
        // name, so the repeated names do no harm.
        c.root = MakeRect("Root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
        c.middle = MakeRect("Middle", c.root->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-40, -40});
        c.leaf = MakeRect("Leaf", c.middle->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
        c.other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        c.other->SetLocalPosition({1000, 0, 0});
        ExpectRect(c.leaf->rect(), {-170, -120, 340, 240});  // read once, so it is kept

        RectTransform* seen = k.apply(c, scene);
        ASSERT_NE(seen, nullptr);
        // Read before any frame has run, so a kept value that missed the change would still show
        // 340 x 240 here.
        ExpectNear(seen->rect().size(), k.size, "size");
        if (k.placed) {
            Vector3 w[4];
            seen->GetWorldCorners(w);
            ExpectNear(Vector2(w[0]), k.bottomLeft, "bottom-left corner");
        }
        // The canvas pass must come to the same size as the direct read did.
        Frames(1);
        ExpectNear(seen->rect().size(), k.size, "size after a frame");
    }
}

}  // namespace
