// The canvas redoes layout, draw order and pointer hits only after something changed: every
// kind of change must still show on the next frame, and a still frame must do no canvas work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;

namespace {

// Builds the canvases that the tests change, and reads the engine's work counters. Building and
// settling add to the counters too, so a test notes them once things rest and compares later
// readings with that.
class CanvasChangesTest : public canvastest::CanvasTest {
protected:
    // A 400-wide row of three children laid out by a horizontal group, and a label beside it
    // whose width a fitter takes from its text.
    struct Row {
        // Destroying this object takes the row down with it, so the other pointers must not be
        // used after that.
        GameObject* canvas;
        HorizontalLayoutGroup* group;
        std::vector<RectTransform*> children;
        // elements[i] sits on children[i].
        std::vector<LayoutElement*> elements;
        Text* label;
    };
    Row MakeRow() {
        Row r;
        r.canvas = MakeCanvas("RowCanvas");
        // The pivot in the lower left corner puts the panel at x 200 to 600. Three children of 100
        // then start at 200, 300 and 400, and the figures in the case table are reckoned from
        // there.
        RectTransform* panel = MakeRect("Panel", r.canvas, {0, 0}, {0, 0}, {200, 100}, {400, 50}, {0, 0});
        r.group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // Without this the spare 100 units would be shared out and the children would be wider
        // than their preferred 100.
        r.group->childForceExpandWidth = false;
        for (int i = 0; i < 3; ++i) {
            RectTransform* child = MakeRect("Child" + std::to_string(i), panel->gameObject(), {0, 0}, {0, 0},
                                            {0, 0}, {10, 10});
            auto* e = child->gameObject()->AddComponent<LayoutElement>();
            e->preferredWidth = 100;
            r.children.push_back(child);
            r.elements.push_back(e);
        }
        RectTransform* label = MakeRect("Label", r.canvas, {0, 0}, {0, 0}, {200, 300}, {10, 30}, {0, 0});
        r.label = label->gameObject()->AddComponent<Text>();
        r.label->fontSize = 20;  // 10 units a glyph
        r.label->horizontalOverflow = HorizontalWrapMode::Overflow;
        // Four glyphs make the label 40 wide. Eight letters at this size, or four at size 40, both
        // make 80.
        r.label->SetText("abcd");
        label->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        // Lets the new objects be laid out before a test reads or changes them.
        Frames(2);
        return r;
    }
    // Corner 0 is the lower left one. World corners take in where the parents stand, so the result
    // can be compared with the panel's own 200.
    static float Left(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return c[0].x;
    }
    static float Width(const RectTransform* rt) { return rt->rect().width; }

    // These are running totals, so only the difference between two readings means anything.
    long Layouts() const { return Canvas::updateCounts().layoutRebuilds; }
    long Orders() const { return Canvas::updateCounts().orderRebuilds; }
    long Raycasts() const { return EventSystem::current()->pointerRaycasts(); }
};

TEST_F(CanvasChangesTest, EveryKindOfChangeShowsOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Row&)> change;
        std::function<void(Row&)> expect;
        // How long to wait before looking. One frame is the promise under test; a change that
        // itself takes effect only at the end of a frame needs one more.
        int frames = 1;
    };
    // Examples from a row at 200, 300 and 400: a first child of 150 moves the second to 350, a
    // spacing of 20 puts the third at 200 + 2 x 120 = 440, and a left padding of 30 puts the first
    // at 230. A second layout element asking for 120 wins over the 100 of the first, so the next
    // child starts at 320.
    const std::vector<Case> cases = {
        {"a layout element's field", [](Row& r) { r.elements[0]->preferredWidth = 150; },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 350, 1e-3f); }},
        {"ignoreLayout", [](Row& r) { r.elements[0]->ignoreLayout = true; },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 200, 1e-3f); }},
        {"the group's spacing", [](Row& r) { r.group->spacing = 20; },
         [](Row& r) { EXPECT_NEAR(Left(r.children[2]), 440, 1e-3f); }},
        {"the group's padding", [](Row& r) { r.group->padding.left = 30; },
         [](Row& r) { EXPECT_NEAR(Left(r.children[0]), 230, 1e-3f); }},
        {"a child switched off", [](Row& r) { r.children[0]->gameObject()->SetActive(false); },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 200, 1e-3f); }},
        {"a layout element switched off", [](Row& r) { r.elements[1]->SetEnabled(false); },
         [](Row& r) { EXPECT_NEAR(Width(r.children[1]), 0, 1e-3f); }},
        {"the sibling order", [](Row& r) { r.children[2]->SetAsFirstSibling(); },
         [](Row& r) { EXPECT_NEAR(Left(r.children[2]), 200, 1e-3f); }},
        {"a child added",
         [](Row& r) {
             auto* go = GameObject::Create("Late", r.canvas->scene());
             RectTransform::Ensure(go)->SetSizeDelta({10, 10});
             go->AddComponent<LayoutElement>()->preferredWidth = 40;
             // Joins the group with its element already set. As the first sibling, 40 wide, it
             // pushes the old first child from 200 to 240.
             go->transform()->SetParent(r.group->transform(), false);
             go->transform()->SetAsFirstSibling();
         },
         [](Row& r) { EXPECT_NEAR(Left(r.children[0]), 240, 1e-3f); }},
        // Destroyed at the end of the frame, laid out without it on the next.
        {"a child destroyed", [](Row& r) { Destroy(r.children[0]->gameObject()); },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 200, 1e-3f); }, 2},
        {"a layout element added",
         [](Row& r) { r.children[0]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 120; },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 320, 1e-3f); }},
        {"the text", [](Row& r) { r.label->SetText("abcdefgh"); },
         [](Row& r) { EXPECT_NEAR(Width(r.label->rectTransform()), 80, 1e-3f); }},
        {"the font size", [](Row& r) { r.label->fontSize = 40; },
         [](Row& r) { EXPECT_NEAR(Width(r.label->rectTransform()), 80, 1e-3f); }},
        {"the fitter's mode",
         [](Row& r) {
             // The text asks for no minimum width, so fitting to the minimum gives 0.
             r.label->GetComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::MinSize;
         },
         [](Row& r) { EXPECT_NEAR(Width(r.label->rectTransform()), 0, 1e-3f); }},
        {"the group's own size",
         [](Row& r) {
             // The 600 units leave 300 spare, 100 for each child, so each is 200 wide and the
             // second starts at 400. Wider without expansion would leave it at 300, and expansion
             // without the new width would put it at about 333, so the result needs both writes.
             r.group->childForceExpandWidth = true;
             r.group->GetComponent<RectTransform>()->SetSizeDelta({600, 50});
         },
         [](Row& r) { EXPECT_NEAR(Left(r.children[1]), 400, 1e-3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh row for each case keeps the changes from adding up.
        Row row = MakeRow();
        // The starting places are pinned first, since the expected figures tell of a change only
        // if the row began at 300 and the label at 40.
        ASSERT_NEAR(Left(row.children[1]), 300, 1e-3f);
        ASSERT_NEAR(Width(row.label->rectTransform()), 40, 1e-3f);
        c.change(row);
        Frames(c.frames);
        c.expect(row);
        // Destruction waits for the end of the frame, so one frame clears this row away before the
        // next is built.
        Destroy(row.canvas);
        Frames(1);
    }
}

TEST_F(CanvasChangesTest, AStillFrameDoesNoCanvasWork) {
    Row row = MakeRow();
    // With a second canvas the counts can tell work on one canvas from work on both.
    GameObject* other = MakeCanvas("Other");
    MakeImageAt("Far", other, {900, 600}, {50, 50});
    Input::SetMousePosition({5, 5});
    // Building the scene and placing the pointer cause work of their own, which has to be over
    // before the counters are noted.
    Frames(10);
    long layouts = Layouts(), orders = Orders(), raycasts = Raycasts();
    Frames(10);
    EXPECT_EQ(Layouts(), layouts);
    EXPECT_EQ(Orders(), orders);
    EXPECT_EQ(Raycasts(), raycasts);

    // Colours are drawn, not laid out.
    row.label->SetColor(Color(1, 0, 0, 1));
    Frames(2);
    EXPECT_EQ(Layouts(), layouts);

    // A change lays out its own canvas again, once, then things rest.
    row.elements[2]->preferredWidth = 60;
    Frames(1);
    EXPECT_EQ(Layouts(), layouts + 1) << "only the changed canvas";
    Frames(5);
    long settled = Layouts();
    // One follow-up pass is allowed after the first; after that the count must stand.
    EXPECT_LE(settled, layouts + 2);
    Frames(5);
    EXPECT_EQ(Layouts(), settled);
    // The new width moves things but does not change what is drawn over what.
    EXPECT_EQ(Orders(), orders);

    // An explicit update still lays out everything.
    Canvas::ForceUpdateCanvases();
    // Two canvases, so two more layouts, although neither has changed since it settled.
    EXPECT_EQ(Layouts(), settled + 2);
}

// Only the part holding a change is laid out again, but all of it: the groups and fitters above
// the change that take sizes from below.
TEST_F(CanvasChangesTest, AChangeDeepInsideLaysOutTheGroupsAboveIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    // The pivot in the upper left corner holds the top edge at y 600, so the column grows
    // downwards.
    RectTransform* column = MakeRect("Column", canvas, {0, 0}, {0, 0}, {100, 600}, {200, 10}, {0, 1});
    auto* list = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Keeps the rows at their preferred heights, so the column's height is their plain sum.
    list->childForceExpandHeight = false;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<LayoutElement*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = MakeRect("Row" + std::to_string(i), column->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
        auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // The row's height comes from its cell, so a change in a cell has to climb through the row
        // and the column to the fitter.
        line->childControlHeight = true;
        RectTransform* cell = MakeRect("Cell", row->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
        rows.push_back(cell->gameObject()->AddComponent<LayoutElement>());
        rows.back()->preferredHeight = 20;
    }
    // Stands outside the column, so the first change below must not count it.
    RectTransform* apart = MakeRect("Apart", canvas, {0, 0}, {0, 0}, {800, 300}, {50, 50});
    apart->gameObject()->AddComponent<Text>()->SetText("apart");
    Frames(10);
    ASSERT_NEAR(column->rect().height, 60, 1e-3f);

    long layouts = Layouts();
    rows[0]->preferredHeight = 50;
    Frames(1);
    // 50 + 20 + 20, where it was 3 x 20 before.
    EXPECT_NEAR(column->rect().height, 90, 1e-3f);
    EXPECT_NEAR(Left(rows[2]->GetComponent<RectTransform>()), 100, 1e-3f);
    Vector3 c[4];
    rows[2]->transform()->parent()->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 1 is the upper left one. The first two rows take 50 + 20 = 70 from the top edge at
    // 600, so the last begins at 530.
    EXPECT_NEAR(c[1].y, 600 - 70, 1e-3f) << "the last row moved down";
    EXPECT_EQ(Layouts(), layouts + 1) << "one part, the column";

    // A text nobody lays out costs one look at itself.
    Frames(10);
    layouts = Layouts();
    apart->GetComponent<Text>()->SetText("still apart");
    Frames(1);
    EXPECT_EQ(Layouts(), layouts + 1);
}

TEST_F(CanvasChangesTest, AStillPointerSeesWhatChangedUnderIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* below = MakeImageAt("Below", canvas, {300, 300}, {200, 200});
    // Covers 75 to 125, away from the pointer at 300, which lies on Below. It is made after Below,
    // so it is in front once the two overlap.
    Image* target = MakeImageAt("Target", canvas, {100, 100}, {50, 50});
    // The fixture's own Log, which notes the pointer events of an object in the events list, not
    // the engine's log.
    Log(below->gameObject());
    Log(target->gameObject());
    auto* group = target->gameObject()->AddComponent<CanvasGroup>();
    Input::SetMousePosition({300, 300});
    Frames(2);
    ASSERT_EQ(events, std::vector<std::string>{"enter Below"});

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* seen;  // the object under the pointer afterwards
    };
    // The cases share one scene and build on each other, so their order matters: each starts from
    // what the one before left. The expected object differs from the previous one every time, so a
    // change that goes unnoticed cannot pass.
    const std::vector<Case> cases = {
        {"moved in by its anchored position", [&] { target->rectTransform()->SetAnchoredPosition({300, 300}); },
         "Target"},
        {"raycastTarget off", [&] { target->raycastTarget = false; }, "Below"},
        {"raycastTarget on", [&] { target->raycastTarget = true; }, "Target"},
        {"its group lets the pointer through", [&] { group->blocksRaycasts = false; }, "Below"},
        {"its group blocks again", [&] { group->blocksRaycasts = true; }, "Target"},
        {"scaled flat", [&] { target->transform()->SetLocalScale(Vector3(0, 0, 1)); }, "Below"},
        {"scaled back", [&] { target->transform()->SetLocalScale(Vector3::one()); }, "Target"},
        {"switched off", [&] { target->SetEnabled(false); }, "Below"},
        {"switched on", [&] { target->SetEnabled(true); }, "Target"},
        {"moved away by its transform", [&] { target->transform()->SetPosition({600, 600, 0}); }, "Below"},
        {"moved back by its transform", [&] { target->transform()->SetPosition({300, 300, 0}); }, "Target"},
        {"sent behind", [&] { target->transform()->SetAsFirstSibling(); }, "Below"},
        {"brought to the front", [&] { target->transform()->SetAsLastSibling(); }, "Target"},
        {"its object hidden", [&] { target->gameObject()->SetActive(false); }, "Below"},
        {"its object shown", [&] { target->gameObject()->SetActive(true); }, "Target"},
        {"a canvas sorted above", [&] {
             // The higher sorting order lifts this whole canvas over the first one, whatever the
             // sibling order there.
             GameObject* top = MakeCanvas("Top", 5);
             Log(MakeImageAt("Cover", top, {300, 300}, {20, 20})->gameObject());
         },
         "Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The pointer has not moved, so only the change itself can bring about a new hit test.
        Frames(1);
        const PointerEventData* data = EventSystem::current()->GetPointerData(-1);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->pointerEnter.get(), nullptr);
        EXPECT_EQ(data->pointerEnter->name, c.seen);
        // Still afterwards: no more hit tests.
        long raycasts = Raycasts();
        Frames(3);
        EXPECT_EQ(Raycasts(), raycasts);
    }
}

TEST_F(CanvasChangesTest, AButtonFollowsItsGroupWrittenInCode) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* image = MakeImageAt("Button", canvas, {300, 300}, {100, 50});
    auto* button = image->gameObject()->AddComponent<Button>();
    // With no fade the tint is at its final colour after one frame and can be compared exactly.
    button->colors.fadeDuration = 0;
    RectTransform* holder = MakeRect("Holder", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
    // The group governs what lies below it, so the button has to be moved under the holder first.
    // The false keeps its local placement.
    image->transform()->SetParent(holder, false);
    Frames(2);
    ASSERT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    ASSERT_EQ(image->tintColor(), button->colors.normalColor * button->colors.colorMultiplier);

    // A plain write to a field, with no call that tells the button; the button has to find out by
    // the next frame.
    group->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tintColor(), button->colors.disabledColor * button->colors.colorMultiplier);
    group->interactable = true;
    Frames(1);
    EXPECT_EQ(image->tintColor(), button->colors.normalColor * button->colors.colorMultiplier);
    // The group allows input again, so this time the disabled colour comes from the button's own
    // flag.
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tintColor(), button->colors.disabledColor * button->colors.colorMultiplier);
}

// A closed panel is scaled flat: its scroll view has no bounds to keep the content in.
TEST_F(CanvasChangesTest, AScrollViewScaledFlatLeavesItsContentWhereItIs) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {300, 300}, {200, 100});
    RectTransform* content = MakeRect("Content", view->gameObject(), {0, 0}, {0, 1}, {0, 0}, {600, 0}, {0, 0.5f});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The content is 600 wide in a view of 200, so clamping lets it stand between -400 and 0. At
    // -250 it is well inside, and a push to either end would show.
    content->SetAnchoredPosition({-250, 0});
    Frames(2);
    ASSERT_NEAR(content->anchoredPosition().x, -250, 1e-3f);

    view->SetLocalScale(Vector3(0, 0, 1));
    Frames(5);
    EXPECT_NEAR(content->anchoredPosition().x, -250, 1e-3f);
    view->SetLocalScale(Vector3::one());
    Frames(2);
    // The view is whole again and clamps as before, which must not disturb a place that was within
    // bounds all along.
    EXPECT_NEAR(content->anchoredPosition().x, -250, 1e-3f);
}

}  // namespace
