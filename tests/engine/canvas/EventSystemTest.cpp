/*
 * Feeds simulated mouse and touch input to the canvas event system and checks which object is hit
 * and which handlers run. The first group asks TopAt for the object under a screen point while
 * draw order, visibility, groups, canvases and raycasters change. The click and drag groups build
 * controls, move the pointer through them and read click counters or the event log. Tests that set
 * Input directly must run a frame before they check, because that is when the input is processed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/Text.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

using ::testing::ElementsAre;

class HitTest : public CanvasTest {};

// Images are placed by their centre. Back covers 200 to 400 on both axes and Front 250 to 450, so
// (380, 380) lies in both and (220, 220) in Back alone.
TEST_F(HitTest, TopmostGraphicTakesTheHit) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);
    // Created after High, but sorted below it.
    GameObject* later = MakeCanvas("Later", 0);
    Image* back = MakeImageAt("Back", low, {300, 300}, {200, 200});
    Image* front = MakeImageAt("Front", low, {350, 350}, {200, 200});
    EXPECT_EQ(TopAt({380, 380}), front->gameObject());
    EXPECT_EQ(TopAt({220, 220}), back->gameObject());

    // Later siblings lie over earlier ones, so the first place puts Front under Back without
    // moving it.
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopAt({380, 380}), back->gameObject());

    // OnHigh covers 370 to 390 and OnLater 360 to 400. At 380 sorting order 5 beats 0. At 395
    // OnHigh is missed, and the tie at order 0 between Low and Later goes to Later, the canvas
    // made last.
    Image* onHigh = MakeImageAt("OnHigh", high, {380, 380}, {20, 20});
    Image* onLater = MakeImageAt("OnLater", later, {380, 380}, {40, 40});
    EXPECT_EQ(TopAt({380, 380}), onHigh->gameObject());
    EXPECT_EQ(TopAt({395, 395}), onLater->gameObject());

    // A nested canvas with its own sorting order lifts its subtree above the others.
    RectTransform* popup = MakeRect("Popup", later, {0, 0}, {0, 0}, {380, 380}, {10, 10});
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    popup->gameObject()->AddComponent<Image>();
    EXPECT_EQ(TopAt({380, 380}), popup->gameObject());
    // Without the override the order 10 no longer counts: Popup sorts with Later at 0 and falls
    // behind OnHigh at 5.
    popupCanvas->overrideSorting = false;
    EXPECT_EQ(TopAt({380, 380}), onHigh->gameObject());

    // The list runs front to back: High first, then Later, where Popup follows OnLater among the
    // siblings and so lies over it, then Low, where Front is still the first sibling and so comes
    // last.
    EXPECT_THAT(EventSystem::current()->RaycastAll({380, 380}),
                ElementsAre(onHigh->gameObject(), popup->gameObject(), onLater->gameObject(), back->gameObject(),
                            front->gameObject()));
}

TEST_F(HitTest, WhatThePointerPassesThroughAndWhatItDoesNot) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* below = MakeImageAt("Below", canvas, {500, 300}, {300, 300});
    Image* clear = MakeImageAt("Clear", canvas, {500, 300}, {100, 100});
    clear->SetColor(Color(1, 1, 1, 0));
    EXPECT_EQ(TopAt({500, 300}), clear->gameObject()) << "an invisible image still catches touches";

    clear->raycastTarget = false;
    EXPECT_EQ(TopAt({500, 300}), below->gameObject());
    clear->raycastTarget = true;

    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* onPanel = MakeImageAt("OnPanel", panel->gameObject(), {500, 300}, {50, 50});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    EXPECT_EQ(TopAt({500, 300}), onPanel->gameObject());
    // The group sits on Panel, which has no graphic, yet the flag lets the pointer through its
    // child OnPanel to Clear underneath.
    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt({500, 300}), clear->gameObject());
    group->blocksRaycasts = true;
    group->SetAlpha(0);
    EXPECT_EQ(TopAt({500, 300}), onPanel->gameObject()) << "a faded group still blocks";

    auto* nested = panel->gameObject()->AddComponent<Canvas>();
    nested->SetEnabled(false);
    EXPECT_EQ(TopAt({500, 300}), clear->gameObject()) << "a switched-off canvas hides its subtree";
    nested->SetEnabled(true);

    onPanel->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt({500, 300}), clear->gameObject());
    EXPECT_EQ(TopAt({10, 10}), nullptr);

    // Scaled flat to hide it: it must not catch touches anywhere on screen.
    Image* flat = MakeImageAt("Flat", canvas, {900, 600}, {50, 50});
    // Flat is the last sibling, so if it counted as hit everywhere it would win at both points
    // below. With x and y scale 0 its transform has no inverse to bring a pointer into local
    // space.
    flat->transform()->SetLocalScale(Vector3(0, 0, 1));
    EXPECT_EQ(TopAt({10, 10}), nullptr);
    EXPECT_EQ(TopAt({500, 300}), clear->gameObject());
}

// The canvas's raycaster decides what of it takes touches.
TEST_F(HitTest, TheRaycasterDecidesWhetherItsCanvasTakesTouches) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* face = MakeImageAt("Face", canvas, {300, 300}, {100, 100});
    // Back lies over Face as the later sibling in the same place, so the one that answers shows
    // whether the turned graphic was skipped.
    Image* back = MakeImageAt("Back", canvas, {300, 300}, {100, 100});
    back->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));  // shows its back
    EXPECT_EQ(TopAt({300, 300}), back->gameObject()) << "without a raycaster every graphic takes touches";

    auto* caster = canvas->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(TopAt({300, 300}), face->gameObject()) << "a graphic turned away is passed over";
    caster->ignoreReversedGraphics = false;
    EXPECT_EQ(TopAt({300, 300}), back->gameObject());

    // Objects in front block only canvases seen through a camera, and only when asked.
    int asked = 0;
    // The hook is static and outlives the test, while the lambda refers to the local counter. It
    // has to be reset before the test ends; the checks in between are EXPECTs, which carry on
    // after a failure, so the reset is still reached.
    GraphicRaycaster::objectInFront = [&](const GraphicRaycaster&, Vector2, BlockingObjects) {
        ++asked;
        return true;
    };
    caster->blockingObjects = BlockingObjects::All;
    EXPECT_EQ(TopAt({300, 300}), back->gameObject()) << "an overlay canvas is in front of everything";
    canvas->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    EXPECT_EQ(TopAt({300, 300}), nullptr);
    EXPECT_GT(asked, 0);
    caster->blockingObjects = BlockingObjects::None;
    EXPECT_EQ(TopAt({300, 300}), back->gameObject());
    GraphicRaycaster::objectInFront = nullptr;

    // A disabled raycaster differs from a missing one: the first check of this test had none and
    // still got a hit.
    caster->SetEnabled(false);
    EXPECT_EQ(TopAt({300, 300}), nullptr) << "a switched-off raycaster takes its canvas out";
}

// Two buttons with a gap between them: in x, A covers 150 to 250 and B 350 to 450. The counters
// add up through a test and start at zero in the next, as gtest builds a new fixture for each.
class ClickTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas("Canvas");
        a = MakeImageAt("A", canvas, {200, 200}, {100, 100})->gameObject();
        b = MakeImageAt("B", canvas, {400, 200}, {100, 100})->gameObject();
        buttonA = a->AddComponent<Button>();
        buttonB = b->AddComponent<Button>();
        buttonA->onClick.AddListener([this] { ++clicksA; });
        buttonB->onClick.AddListener([this] { ++clicksB; });
    }
    GameObject* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Button* buttonA = nullptr;
    Button* buttonB = nullptr;
    int clicksA = 0, clicksB = 0;
};

TEST_F(ClickTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    Press({200, 200});
    Release({400, 200});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);

    Press({200, 200});
    MoveTo({205, 203});
    Release({205, 203});
    EXPECT_EQ(clicksA, 1);

    // Press and release in one frame count too.
    Input::SetMousePosition({400, 200});
    // Down and up are both set before the frame runs, so the button is already up when the frame
    // looks at it. The click depends on the press being remembered, not on the current state.
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ClickTest, PartsOfAControlAndSwitchedOffControls) {
    // The label on a button is hit, the button handles the click.
    RectTransform* icon = MakeRect("Icon", a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    // Icon has no click handler, so the click goes up the parents to the Button on A.
    icon->gameObject()->AddComponent<Image>();
    Click({200, 200});
    EXPECT_EQ(clicksA, 1);

    buttonA->interactable = false;
    Click({200, 200});
    EXPECT_EQ(clicksA, 1);
    buttonA->interactable = true;

    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group sits on the canvas above both buttons and overrules their own flags, which are
    // true here. The sum stays at 1 from the first click.
    group->interactable = false;
    Click({200, 200});
    Click({400, 200});
    EXPECT_EQ(clicksA + clicksB, 1);
    group->interactable = true;
    Click({400, 200});
    EXPECT_EQ(clicksB, 1);
}

// Enter and exit go to the hovered object and then its parents. Going from A to B stays within
// Canvas, so Canvas gets one enter, and its exit waits until the pointer reaches the empty point
// (700, 600).
TEST_F(ClickTest, EnterAndExitFollowThePointer) {
    Log(canvas);
    Log(a);
    Log(b);
    MoveTo({200, 200});
    MoveTo({400, 200});
    MoveTo({700, 600});
    EXPECT_THAT(events, ElementsAre("enter A", "enter Canvas", "exit A", "enter B", "exit B", "exit Canvas"));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    MoveTo({200, 200});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(ClickTest, FingersAreSeparatePointers) {
    Input::touchSupported = true;
    // Each finger id keeps its own press, so two fingers can hold A and B at once, and lifting
    // both in one frame clicks each button once.
    Input::BeginTouch(1, {200, 200});
    Input::BeginTouch(2, {400, 200});
    Frames(1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(2));
    Input::EndTouch(1);
    Input::EndTouch(2);
    Frames(1);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);

    // Down on A, slid over to B and lifted there: neither is clicked.
    Input::BeginTouch(3, {200, 200});
    Frames(1);
    Input::MoveTouch(3, {400, 200});
    Frames(1);
    Input::EndTouch(3);
    Frames(1);
    EXPECT_EQ(clicksA + clicksB, 2);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(3)) << "a lifted finger is over nothing";
}

class DragTest : public CanvasTest {};

// Panel covers 100 to 500, so the press is on its very corner and still counts as inside. The move
// to 105 is 5 px from the press and starts nothing; the one to 115 is 15 px and gives begin-drag
// and the first drag together.
TEST_F(DragTest, DragStartsPastTheThresholdAndReportsEachMove) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeImageAt("Panel", canvas, {300, 300}, {400, 400})->gameObject();
    auto* log = LogDrags(panel);
    Press({100, 100});
    MoveTo({105, 100});  // under the 10 px threshold
    MoveTo({115, 100});
    MoveTo({130, 110});
    Release({130, 110});
    // The dragged object also takes the click (it can tell by e.dragging).
    EXPECT_THAT(events, ElementsAre("enter Panel", "down Panel", "begin-drag Panel", "drag Panel", "drag Panel",
                                    "up Panel", "click Panel", "end-drag Panel"));
    ASSERT_EQ(log->dragDeltas.size(), 2u);
    // Deltas run from the previous pointer position, not from the press: 115 - 105 = 10, then 130
    // - 115 = 15 and 110 - 100 = 10.
    EXPECT_EQ(log->dragDeltas[0], Vector2(10, 0));
    EXPECT_EQ(log->dragDeltas[1], Vector2(15, 10));
    EXPECT_TRUE(log->draggingSeenInDrag);
}

// Item takes the press and its parent List the drag. When the 20 px move starts the drag, Item
// gets its up at once, before the first drag event, and loses the click. Item reaches from y 275
// to 325, so the release at 320 is still over it: the drag cancels the click, not leaving the
// button.
TEST_F(DragTest, DraggingFromAButtonReleasesItWithoutAClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* list = MakeImageAt("List", canvas, {300, 300}, {400, 400})->gameObject();
    LogDrags(list);
    RectTransform* item = MakeRect("Item", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    item->gameObject()->AddComponent<Image>();
    int clicks = 0;
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Log(item->gameObject());
    Press({300, 300});
    MoveTo({300, 320});
    Release({300, 320});
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(events, ElementsAre("enter Item", "enter List", "down Item", "begin-drag List", "up Item", "drag List",
                                    "end-drag List"));
}

}  // namespace
