// The info viewers and small debugging components on a headless canvas and world.
#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/gui/GUI.h"
#include "tests/support/CanvasFixture.h"
#include "world/debug/AnimatorStatePreview.h"
#include "world/debug/ColorShow.h"
#include "world/debug/DebugOverlay.h"
#include "world/debug/PointerPad.h"
#include "world/debug/RectTransformInfoViewer.h"
#include "world/debug/ShowTestInfo.h"
#include "world/debug/TestComponents.h"
#include "world/debug/TestWindow.h"

using namespace engine;

namespace {

class InfoViewers : public canvastest::CanvasTest {};

// The result is the pivot's position as a fraction of the parent's size, here 400 by 200. In the
// second case the anchor lies at 200 and the offset adds 100, so x is 300 / 400 = 0.75. In the
// fourth the anchor is the far corner: (400 - 100) / 400 and (200 - 50) / 200 both give 0.75.
TEST_F(InfoViewers, TheInParentAnchorIsWhereThePivotSitsInTheParent) {
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeCentred("Parent", canvas, {0, 0}, {400, 200});
    struct Case {
        Vector2 anchorMin, anchorMax, position, pivot, expected;
    };
    for (Case c : {Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                   Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {0.5f, 0.5f}, {0.75f, 0.5f}},
                   Case{{0, 0}, {0, 0}, {40, 20}, {0, 0}, {0.1f, 0.1f}},
                   Case{{1, 1}, {1, 1}, {-100, -50}, {1, 1}, {0.75f, 0.75f}},
                   Case{{0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}}) {
        RectTransform* item = MakeRect("Item", parent->gameObject(), c.anchorMin, c.anchorMax, c.position, {50, 50}, c.pivot);
        Vector2 got = RectTransformInfoViewer::CaculateInParentAnchor(item);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.position.x;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.position.y;
    }
    // A root, or a parent without size, reports the middle.
    RectTransform* root = MakeRect("Root", nullptr, {0, 0}, {0, 0}, {30, 30}, {10, 10});
    EXPECT_EQ(RectTransformInfoViewer::CaculateInParentAnchor(root), Vector2(0.5f, 0.5f));
    // A size of zero cannot be divided by, so the result is exactly the middle and not infinity or
    // NaN.
    EXPECT_EQ(RectTransformInfoViewer::CaculateAnchorPosition(12, 0, 0, 1, 0.5f), 0.5f);
}

TEST_F(InfoViewers, ReanchoringKeepsTheElementWhereItStands) {
    GameObject* canvas = MakeCanvas();
    RectTransform* parent = MakeCentred("Parent", canvas, {0, 0}, {400, 200});
    for (int mode = 0; mode < 3; ++mode) {
        // The anchors span half the width and the full height, so the negative sizes shrink that
        // area: 200 - 60 = 140 wide and 200 - 40 = 160 high. The pivot lies at x 0.3 * 200 + 30 =
        // 90 and y 0.6 * 200 - 20 = 100, which makes the in-parent anchor (0.225, 0.5).
        RectTransform* item = MakeRect("Item", parent->gameObject(), {0, 0}, {0.5f, 1}, {30, -20}, {-60, -40}, {0.3f, 0.6f});
        auto* viewer = item->gameObject()->AddComponent<RectTransformInfoViewer>();
        viewer->Reset();
        Frames(1);
        Vector3 before[4], after[4];
        // Corners in world space show the real placement. Anchored position and size are measured
        // from the anchors, so they have to change when the anchors move.
        item->GetWorldCorners(before);
        if (mode == 0) viewer->SetHorizontalToParentAnchor();
        if (mode == 1) viewer->SetVerticalToParentAnchor();
        if (mode == 2) viewer->SetAllAnchorToParentAnchor();
        item->GetWorldCorners(after);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.01f) << "mode " << mode;
            EXPECT_NEAR(after[i].y, before[i].y, 0.01f) << "mode " << mode;
        }
        // The pivot does not move, so this value is the same before and after, and the changed
        // anchors must equal it.
        Vector2 anchor = viewer->valueInfo.inParentAnchor;
        // Mode 0 changes only the horizontal anchors and mode 1 only the vertical ones, so the
        // untouched axis is left out of the comparison.
        if (mode != 1) {
            EXPECT_EQ(item->anchorMin().x, anchor.x);
        }
        if (mode != 0) {
            EXPECT_EQ(item->anchorMax().y, anchor.y);
        }
        // The viewer's stored values must match the element right after the operation, with no
        // frame in between to refresh them.
        EXPECT_EQ(viewer->valueInfo.rectSize, Vector2(item->rect().width, item->rect().height));
    }
    Log::Capture log;
    // A null target must end in a logged error and not in a crash.
    RectTransformInfoViewer::SetToParentAnchorBothAxis(nullptr, {0.5f, 0.5f});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetToParentAnchorByAxis Null targetRect value"));
}

TEST_F(InfoViewers, TheFrameRateReadsEveryHalfSecondAndCatchesUpAfterALongFrame) {
    GameObject* go = GameObject::Create("Fps");
    auto* text = go->AddComponent<Text>();
    auto* fps = go->AddComponent<ShowTestInfo>();
    fps->info = text;
    // 29 frames are about 0.483 s, so no reading is due and the text is still empty. Three more
    // bring it to about 0.533 s, past the first mark.
    Frames(29);  // just under half a second at 60 frames per second
    EXPECT_EQ(text->text(), "");
    Frames(3);
    // The frames of the first period, counted from the start frame on, over half a second.
    EXPECT_NEAR(fps->m_CurrentFps, 60, 4);
    EXPECT_EQ(text->text(), std::to_string(fps->m_CurrentFps) + " FPS");
    float mark = fps->m_FpsNextPeriod;
    // Counted from the start, the clock goes from about 0.53 s to 1.73 s while the mark goes only
    // from 1.0 s to 1.5 s. The mark is still behind, so the next frame moves it again, to 2.0 s.
    Frames(1, 1.2);  // one long frame: the mark moves one period per frame, not to now
    EXPECT_NEAR(fps->m_FpsNextPeriod, mark + 0.5f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(fps->m_FpsNextPeriod, mark + 1.0f, 1e-4f);
}

TEST_F(InfoViewers, ThePointerPadKeepsASnapshotOfTheLastEvent) {
    GameObject* canvas = MakeCanvas();
    // The pad covers x 200 to 400 and y 250 to 350, so the press and both moves stay inside it.
    // The info text is placed far away so that it cannot catch the pointer.
    Image* padImage = MakeImageAt("Pad", canvas, {300, 300}, {200, 100});
    auto* pad = padImage->gameObject()->AddComponent<PointerPad>();
    pad->infoText = MakeImageAt("Info", canvas, {900, 600}, {10, 10})->gameObject()->AddComponent<Text>();
    Press({280, 300});
    EXPECT_EQ(pad->value.pressPosition, Vector2(280, 300));
    // A press alone is not a drag; the flag is expected only after the moves.
    EXPECT_FALSE(pad->value.dragging);
    MoveTo({320, 310});
    MoveTo({340, 310});
    EXPECT_TRUE(pad->value.dragging);
    EXPECT_TRUE(pad->value.IsPointerMoving);
    EXPECT_EQ(pad->value.position, Vector2(340, 310));
    EXPECT_EQ(pad->value.lastPress.get(), padImage->gameObject());
    // The text still gives the press point although the pointer has moved on to (340, 310).
    EXPECT_NE(pad->infoText->text().find("pressed at (280, 300)"), std::string::npos) << pad->infoText->text();
    Release();
}

TEST_F(InfoViewers, TextsOfColoursAndFileNames) {
    GetColorData data;
    // The alpha of 0.2 does not reach the text, which ends in 255 all the same.
    data.nowColor = Color(1, 0, 0, 0.2f);
    data.GetColor();
    EXPECT_EQ(data.colordata, "'255,0,0,255");
    data.nowColor = Color(0.5f, 0.999f, 0.1f, 1);
    data.GetColor();
    // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, 0.999 * 255 = 254.7 gives
    // 254 and 0.1 * 255 = 25.5 gives 25.
    EXPECT_EQ(data.colordata, "'127,254,25,255");

    GameObject* go = GameObject::Create("Label");
    auto* text = go->AddComponent<Text>();
    text->SetColor(Color(1, 0.5f, 0, 1));
    auto* show = go->AddComponent<ColorShow>();
    show->targetText = text;
    Frames(1);
    // This component rounds instead, so the same 0.5 becomes 128, and it writes spaces and no
    // leading apostrophe.
    EXPECT_EQ(show->currentMax.value, "255, 128, 0, 255");

    // A forward slash takes precedence: a path with both kinds is cut at the slash and keeps the
    // backslash after it. Backslashes separate only where there is no slash, and a path ending in
    // a slash gives an empty name.
    struct Case { const char* source; const char* name; };
    for (Case c : {Case{"Anim/Rider/Flip.anim", "Flip.anim"}, Case{"C:\\clips\\Wheelie", "Wheelie"},
                   Case{"a\\b/c\\d", "c\\d"}, Case{"plain", "plain"}, Case{"ends/", ""}})
        EXPECT_EQ(AnimatorStatePreview::GetFileName(c.source), c.name) << c.source;
}

// A window with an operation of the daily window's name, as the garage's is.
class DailyStandIn : public Behaviour {
public:
    int shown = 0;
    void ShowWindow() { ++shown; }
    // Registers the method under its name, which is how the test window can call it without
    // knowing this type.
    static void Reflect(TypeInfo<DailyStandIn>& t) { t.method("ShowWindow", &DailyStandIn::ShowWindow); }
};

TEST_F(InfoViewers, TheTestWindowTogglesSettingsAndOpensTheDailyWindowByName) {
    GameObject* settings = GameObject::Create("Settings");
    settings->SetActive(false);
    GameObject* daily = GameObject::Create("Daily");
    auto* window = daily->AddComponent<DailyStandIn>();
    // The window starts switched off, so OpenDaily has to switch its object on as well as call
    // ShowWindow.
    daily->SetActive(false);
    auto* test = GameObject::Create("TestWindow")->AddComponent<TestWindow>();
    test->settingobj = settings;
    test->dailyobj = window;

    test->OpenHelp();
    EXPECT_TRUE(settings->activeSelf());
    test->OpenHelp();
    EXPECT_FALSE(settings->activeSelf());
    test->OpenDaily();
    EXPECT_TRUE(daily->activeSelf());
    EXPECT_EQ(window->shown, 1);

    Log::Capture log;
    // A component of a type that has no such method: the call by name must fail with a log line.
    test->dailyobj = GameObject::Create("Other")->AddComponent<ShowTestInfo>();
    test->OpenDaily();
    EXPECT_TRUE(log.Contains("no ShowWindow"));
    test->dailyobj = nullptr;
    test->OpenDaily();  // nothing to open: said, not a crash
    EXPECT_TRUE(log.Contains("no daily window"));
}

// The speed viewer as the overlay knows it: by name, with a reset step and a GUI switch.
class ViewerStandIn : public Behaviour {
public:
    // Both start false and are set only by the calls below, so they record that the overlay made
    // them.
    bool reset = false, gui = false;
    Ref<Component> linked;
    void Reset() { reset = true; }
    void SetShowGUIInfo(bool flag) { gui = flag; }
    static void Reflect(TypeInfo<ViewerStandIn>& t) {
        // The overlay reaches the field and both methods through these names, so they must match
        // the strings it uses and the link set up in the test.
        t.field("linked", &ViewerStandIn::linked)
            .method("Reset", &ViewerStandIn::Reset)
            .method("SetShowGUIInfo", &ViewerStandIn::SetShowGUIInfo);
    }
};

TEST_F(InfoViewers, TheOverlayDressesTheLevelsVehicleAndLinksItsPanelsOnceTheyExist) {
    GameObject* root = GameObject::Create("Overlay");
    // Kept inactive while it is being set up, so that the overlay does not start before its viewer
    // type, links and panel are in place.
    root->SetActive(false);
    auto* overlay = root->AddComponent<DebugOverlay>();
    overlay->viewerType = "ViewerStandIn";
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform(), false);
    auto* target = panel->AddComponent<ViewerStandIn>();
    // Read in order: on the panel component of the first type, fill the named field with the
    // component of the last type found on the object called StuntControl.
    overlay->links.push_back({"ViewerStandIn", "linked", "StuntControl", "ShowTestInfo"});
    root->SetActive(true);
    // Several frames with neither a vehicle nor the link's source: the overlay must wait without
    // creating or linking anything.
    Frames(3);
    EXPECT_EQ(overlay->viewer(), nullptr);
    EXPECT_FALSE(target->linked);

    GameObject* bus = GameObject::Create("Bus");
    bus->tag = "Player";
    GameObject* control = GameObject::Create("StuntControl");
    auto* wanted = control->AddComponent<ShowTestInfo>();
    // One frame is enough for both, so the overlay goes on looking after it has started instead of
    // searching only once.
    Frames(1);
    auto* viewer = dynamic_cast<ViewerStandIn*>(overlay->viewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->gameObject(), bus);
    EXPECT_TRUE(viewer->reset);
    EXPECT_TRUE(viewer->gui);
    EXPECT_EQ(target->linked.get(), wanted);
    // More frames must not add a second viewer to the same vehicle.
    Frames(2);
    EXPECT_EQ(bus->GetComponents<ViewerStandIn>().size(), 1u);
}

TEST_F(InfoViewers, SmallTestComponents) {
    GameObject* tagged = GameObject::Create("Road7");
    tagged->tag = "SpeedRoad";
    auto* find = GameObject::Create("Finder")->AddComponent<FindObject>();
    // The search by tag runs within the first frame and clears DoOnce when it has found the
    // object.
    Frames(1);
    EXPECT_EQ(find->ObjectName, "Road7");
    EXPECT_FALSE(find->DoOnce);

    for (int i = 0; i < 3; ++i) GameObject::Create("Tree");
    auto* cleaner = GameObject::Create("Keeper")->AddComponent<Dontde>();
    // One call removes all three objects of that name, and at once: the lookup below runs without
    // a frame in between.
    cleaner->sas();
    EXPECT_EQ(GameObject::Find("Tree"), nullptr);
    cleaner->sas();  // none left: nothing happens

    // A fixed seed makes the 20 random positions the same in every run, so a failure can be
    // repeated.
    Random::InitState(7);
    auto* respawn = GameObject::Create("Crate")->AddComponent<RespawnController>();
    for (int i = 0; i < 20; ++i) {
        respawn->Spawn();
        Vector3 p = respawn->transform()->position();
        EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= 20 && p.y <= 40 && p.z >= -5 && p.z <= 5) << p.x << " " << p.y << " " << p.z;
    }

    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    // The component is on the child only, so finding it proves that the search by type name goes
    // down the hierarchy.
    child->AddComponent<ShowTestInfo>();
    auto* lister = parent->AddComponent<DemoScript1>();
    lister->targetTypeName = "ShowTestInfo";
    lister->GetComponentList();
    EXPECT_EQ(lister->list.size(), 1u);
    EXPECT_EQ(lister->current.get(), child->GetComponent<ShowTestInfo>());
}

}  // namespace

ENGINE_COMPONENT(DailyStandIn)
ENGINE_COMPONENT(ViewerStandIn)
