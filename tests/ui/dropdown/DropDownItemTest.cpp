/*
 * Covers the drop-down with plain text choices: filling the list, laying it out, folding, choosing
 * and reporting changes. Init makes or reuses one element per choice and sets the value; a click
 * on the box starts folding or unfolding, and a click on an element changes the value, the marks
 * and the box text together. While open, the menu and its mask are moved to the canvas, and they
 * return to their old places after folding. Folding runs over time, so the tests let 0.6 seconds
 * pass before they look at the result or click an element.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/ui/dropdown/DropDownFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Dirction = DropDownItem::DropDownDirction;

namespace {

using Strings = std::vector<std::string>;

class DropDown : public uitest::DropDownTest {};

TEST_F(DropDown, InitMakesOneElementPerChoiceAndShowsTheSelection) {
    DropDownItem* dd = Build();
    Log::Capture log;
    dd->Init(Strings{"One", "Two", "Three"}, "Two");
    EXPECT_THAT(Labels(dd), ElementsAre("One", "Two", "Three"));
    for (auto& e : dd->itemButtons) {
        EXPECT_EQ(e->gameObject()->name, e->text());
    }
    EXPECT_EQ(dd->Value(), "Two");
    EXPECT_EQ(dd->selectValue->text(), "Two");
    EXPECT_THAT(Marks(dd), ElementsAre(false, true, false));
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_TRUE(dd->foldFlag);
    // Folded means flat in the direction in which the list opens: height 0 for a list that opens
    // downwards, with the width kept.
    EXPECT_EQ(dd->itemButtonRoot->localScale(), Vector3(1, 0, 1));
    EXPECT_FALSE(dd->menuBgMask->gameObject()->activeSelf());
    EXPECT_FALSE(dd->itemPrefab->gameObject()->activeSelf()) << "the template stays out of sight";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// What Init must leave behind for one selection. An event is due only if the selection asked for
// is changed by being refused: "Five" becomes empty and raises one, while an empty selection stays
// empty and raises none, although both log an error.
struct InitCase {
    const char* what;
    Strings choices;
    std::string select;
    std::string value;
    int events;
    const char* logLine;  // null: no error
};
// Lets the test framework print the row's name in place of the raw bytes of the struct.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.what; }

class InitSelection : public uitest::DropDownTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitSelection, AChoiceIsKeptAnythingElseBecomesEmpty) {
    const InitCase& c = GetParam();
    DropDownItem* dd = Build();
    Log::Capture log;
    dd->Init(c.choices, c.select);
    EXPECT_EQ(dd->Value(), c.value) << c.what;
    ASSERT_EQ(static_cast<int>(changes.size()), c.events) << c.what;
    for (DropDownItem* d : changes) {
        EXPECT_EQ(d, dd) << "the event carries the drop-down";
    }
    if (c.logLine) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logLine)) << c.what;
        // Holds for the empty list as well, where there are no elements to look at.
        EXPECT_THAT(Marks(dd), ::testing::Each(false)) << c.what;
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, InitSelection,
    ::testing::Values(InitCase{"a listed choice", {"One", "Two", "Three"}, "Two", "Two", 0, nullptr},
                      InitCase{"an unlisted choice", {"One", "Two"}, "Five", "", 1,
                               "DropDown didn't have a selection of Value(Five)"},
                      InitCase{"no choice", {"One", "Two"}, "", "", 0, "DropDown didn't have a selection of Value()"},
                      InitCase{"an empty list", {}, "One", "", 1, "DropDown didn't have a selection of Value(One)"}));

TEST_F(DropDown, LaterInitsReuseElementsAndDropTheSurplus) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two", "Three"}, "One");
    // The objects are remembered, not the labels, since reuse means that the same object now
    // carries another text.
    std::vector<GameObject*> first;
    for (auto& e : dd->itemButtons) first.push_back(e->gameObject());
    dd->Init(Strings{"A", "B", "C", "D", "E"}, "E");
    ASSERT_THAT(Labels(dd), ElementsAre("A", "B", "C", "D", "E"));
    // Three elements exist and five are needed, so the first three must be the old objects and
    // only two are new.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(dd->itemButtons[i]->gameObject(), first[i]) << "reused";
    }
    EXPECT_THAT(Marks(dd), ElementsAre(false, false, false, false, true));

    dd->Init(Strings{"x", "y"}, "y");
    // Surplus elements leave at the end of a frame, so the child count below is right only after
    // one has passed.
    Frames(1);
    EXPECT_THAT(Labels(dd), ElementsAre("x", "y"));
    // The two elements and the template are all that is left in the list panel.
    EXPECT_EQ(dd->itemButtonRoot->childCount(), 3);
}

TEST_F(DropDown, InitWithAListKeepsTheValueWhenListedElseTakesTheFirst) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two", "Three"}, "Two");
    // "Two" is in the new list and stays selected. The next list does not have it, so its first
    // entry is taken.
    dd->Init(Strings{"Zero", "Two"});
    EXPECT_EQ(dd->Value(), "Two");
    dd->Init(Strings{"Red", "Green"});
    EXPECT_EQ(dd->Value(), "Red");
    // A single text selects within the present list, and a call with no argument keeps both the
    // list and the value.
    dd->Init("Green");
    EXPECT_EQ(dd->Value(), "Green");
    dd->Init();
    EXPECT_EQ(dd->Value(), "Green");
    EXPECT_THAT(dd->itemList, ElementsAre("Red", "Green"));
}

// The expected layout for one direction. The anchor serves as anchorMin, anchorMax and pivot at
// once, so the list shares the box's edge on the side it starts from and grows away from there;
// places are the elements' positions relative to that edge.
struct GeometryCase {
    Dirction direction;
    Vector2 anchor;
    Vector2 panelSize;
    std::vector<Vector2> places;
    Vector3 foldScale;
    Vector2 cellSize;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << EnumName(c.direction); }

class ListGeometry : public uitest::DropDownTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ListGeometry, TheListHangsFromTheBoxTowardsItsDirection) {
    const GeometryCase& c = GetParam();
    DropDownItem* dd = Build();
    // Has to be set before Init, which does the layout.
    dd->direction = c.direction;
    dd->Init(Strings{"One", "Two", "Three"}, "One");
    RectTransform* list = dd->itemButtonRoot.get();
    std::string name = EnumName(c.direction);
    EXPECT_EQ(list->anchorMin(), c.anchor) << name;
    EXPECT_EQ(list->anchorMax(), c.anchor) << name;
    EXPECT_EQ(list->pivot(), c.anchor) << name;
    EXPECT_EQ(list->anchoredPosition(), Vector2::zero()) << name;
    EXPECT_EQ(list->rect().size(), c.panelSize) << name;
    EXPECT_EQ(dd->foldScale, c.foldScale) << name;
    for (size_t i = 0; i < c.places.size(); ++i) {
        RectTransform* cell = dd->itemButtons[i]->elementRect();
        EXPECT_EQ(cell->anchoredPosition(), c.places[i]) << name << " element " << i;
        EXPECT_EQ(cell->pivot(), c.anchor) << name;
        EXPECT_EQ(cell->rect().size(), c.cellSize) << name << ": sized to the box";
        EXPECT_TRUE(cell->gameObject()->activeSelf());
    }
}

// The box is 160 by 40 and the template 120 by 30. Downwards, the first element starts 40 below
// the box's top, just past the box, and the others follow in steps of 30: -40, -70, -100. The
// panel includes the box's share, so its height is 40 + 3 * 30 = 130. Sideways the steps are 120,
// starting at 160, and the width is 160 + 3 * 120 = 520.
INSTANTIATE_TEST_SUITE_P(
    Table, ListGeometry,
    ::testing::Values(GeometryCase{Dirction::Down, {0.5f, 1}, {160, 130}, {{0, -40}, {0, -70}, {0, -100}}, {1, 0, 1},
                                   {160, 30}},
                      GeometryCase{Dirction::Up, {0.5f, 0}, {160, 130}, {{0, 40}, {0, 70}, {0, 100}}, {1, 0, 1},
                                   {160, 30}},
                      // Sideways the elements keep their own width and take the box's height.
                      GeometryCase{Dirction::Left, {1, 0.5f}, {520, 40}, {{-160, 0}, {-280, 0}, {-400, 0}}, {0, 1, 1},
                                   {120, 40}},
                      GeometryCase{Dirction::Right, {0, 0.5f}, {520, 40}, {{160, 0}, {280, 0}, {400, 0}}, {0, 1, 1},
                                   {120, 40}}));

TEST_F(DropDown, OpeningLiftsTheListAboveTheClippingPanelAndChoosingKeepsItOpen) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two", "Three"}, "One");
    Frames(1);
    Transform* menu = dd->menuRoot();
    // Remembered before opening, because lifting changes the parent and with it the index.
    int menuPlace = menu->GetSiblingIndex();
    ClickBox(dd);
    Seconds(0.6);
    EXPECT_FALSE(dd->foldFlag);
    EXPECT_TRUE(dd->menuBgMask->gameObject()->activeSelf());
    ASSERT_EQ(menu->parent(), canvas->transform());
    EXPECT_EQ(menu->GetSiblingIndex(), canvas->transform()->childCount() - 1) << "on top of everything";
    EXPECT_EQ(dd->menuBgMask->parent(), canvas->transform());
    // The mask covers the whole canvas, so it must come before the menu among the siblings; the
    // other way round it would take the clicks meant for the elements.
    EXPECT_EQ(dd->menuBgMask->GetSiblingIndex(), menu->GetSiblingIndex() - 1) << "just below the list";
    EXPECT_EQ(dd->menuBgMask->rect().size(), Vector2(1280, 720)) << "covering the screen";
    // The menu got a new parent but must keep its place on the screen: the canvas centre (640,
    // 360) plus the panel's offset of 100 upwards.
    EXPECT_TRUE(Vector2::Approximately(CentreOnScreen(dd->selectValue->elementRect()), {640, 460}, 1e-3f))
        << "the box did not move";
    EXPECT_EQ(dd->itemButtonRoot->localScale(), Vector3(1, 1, 1));

    // The third element lies below the clipping panel; it answers because it was lifted.
    ClickElement(dd, 2);
    EXPECT_EQ(dd->Value(), "Three");
    EXPECT_THAT(changes, ElementsAre(dd));
    EXPECT_THAT(Marks(dd), ElementsAre(false, false, true));
    EXPECT_EQ(dd->selectValue->text(), "Three");
    EXPECT_FALSE(dd->foldFlag) << "choosing does not fold";

    // A click on the element already chosen must not switch its mark off, and it raises no second
    // event.
    ClickElement(dd, 2);
    EXPECT_THAT(changes, ElementsAre(dd)) << "the same choice changes nothing";
    EXPECT_THAT(Marks(dd), ElementsAre(false, false, true));

    ClickBox(dd);
    Seconds(0.6);
    EXPECT_TRUE(dd->foldFlag);
    EXPECT_EQ(menu->parent(), dd->transform()) << "home again";
    // Both the parent and the index are restored, and only once the folding has ended.
    EXPECT_EQ(menu->GetSiblingIndex(), menuPlace);
    EXPECT_EQ(dd->menuBgMask->parent(), dd->transform());
    EXPECT_EQ(dd->menuBgMask->GetSiblingIndex(), 0);
    EXPECT_FALSE(dd->menuBgMask->gameObject()->activeSelf());
    EXPECT_TRUE(Vector2::Approximately(CentreOnScreen(dd->selectValue->elementRect()), {640, 460}, 1e-3f));
    EXPECT_EQ(dd->itemButtonRoot->localScale(), Vector3(1, 0, 1));
}

TEST_F(DropDown, AClosedListLetsTheClickThrough) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two", "Three"}, "One");
    Seconds(0.6);
    // The point where the third element's centre would be if the list were open: the box's top at
    // 480, less 100 for its place and 15 for half its height. Folded, the list has no height, and
    // the panel's clipping ends at 410.
    GameObject* under = EventSystem::current()->RaycastTop({640, 365});
    EXPECT_NE(under, dd->itemButtons[2]->gameObject()) << "folded and clipped";
    Click({640, 365});
    EXPECT_EQ(dd->Value(), "One");
}

TEST_F(DropDown, ADropDownWithoutAMenuRootLiftsItselfAndGoesBackToItsPlace) {
    DropDownItem* dd = Build(false);
    dd->Init(Strings{"One", "Two"}, "One");
    Frames(1);
    int place = dd->transform()->GetSiblingIndex();
    // Capturing starts after the set-up, so the count at the end covers opening, choosing and
    // folding.
    Log::Capture log;
    ClickBox(dd);
    Seconds(0.6);
    EXPECT_EQ(dd->transform()->parent(), canvas->transform());
    ClickElement(dd, 1);
    EXPECT_EQ(dd->Value(), "Two");
    ClickBox(dd);
    Seconds(0.6);
    // Here the drop-down's own object was lifted, so home is the clipping panel, at its old index
    // among the neighbours.
    EXPECT_EQ(dd->transform()->parent(), panel);
    EXPECT_EQ(dd->transform()->GetSiblingIndex(), place);
    EXPECT_TRUE(Vector2::Approximately(CentreOnScreen(dd->selectValue->elementRect()), {640, 460}, 1e-3f));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct FoldCase {
    const char* what;
    float startScaleY;  // the list's height share before the click
    float seconds;      // how long the change takes
    float endScaleY;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.what; }

class FoldTiming : public uitest::DropDownTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldTiming, HalfASecondForTheWholeWay) {
    const FoldCase& c = GetParam();
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two", "Three"}, "One");
    // Rows with a start above 0 need an open list at rest first. Scale and alpha are then set to
    // the same share, as the two move together, and the click that follows folds from there. With
    // 0 the list is still folded, and the same click unfolds it.
    if (c.startScaleY > 0) {
        ClickBox(dd);
        Seconds(0.6);
        dd->itemButtonRoot->SetLocalScale({1, c.startScaleY, 1});
        dd->itemButtonRoot->GetComponent<CanvasGroup>()->SetAlpha(c.startScaleY);
    }
    ClickBox(dd);
    // Looks shortly before and shortly after the expected end, at 0.85 and 1.15 of the time. For
    // 0.5 seconds that is 0.425, when the list must still be moving, and 0.575, when it must have
    // arrived; this leaves room for the length of a frame.
    Seconds(c.seconds * 0.85);
    float y = dd->itemButtonRoot->localScale().y;
    EXPECT_NE(y, c.endScaleY) << c.what << ": still on its way";
    Seconds(c.seconds * 0.3);
    EXPECT_FLOAT_EQ(dd->itemButtonRoot->localScale().y, c.endScaleY) << c.what;
    EXPECT_FLOAT_EQ(dd->itemButtonRoot->GetComponent<CanvasGroup>()->alpha(), c.endScaleY) << c.what;
}

// The time goes with the distance left: a full fold takes 0.5 seconds, so from half open it takes
// 0.5 * 0.5 = 0.25.
INSTANTIATE_TEST_SUITE_P(Table, FoldTiming,
                         ::testing::Values(FoldCase{"unfolding", 0, 0.5f, 1}, FoldCase{"folding", 1, 0.5f, 0},
                                           FoldCase{"folding from half open", 0.5f, 0.25f, 0}));

TEST_F(DropDown, TheArrowTurnsWithTheList) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One"}, "One");
    Seconds(0.6);
    // The arrow stands at 90 degrees while folded and turns to 0 when the list opens.
    EXPECT_NEAR(arrow->localEulerAngles().z, 90, 0.01f);
    ClickBox(dd);
    Seconds(0.6);
    float z = arrow->localEulerAngles().z;
    // An angle close to zero may be read as just below 360, so the shorter distance is taken:
    // 359.995 counts as 0.005.
    EXPECT_NEAR(std::min(z, 360 - z), 0, 0.01f);
}

TEST_F(DropDown, EqualArrowRotationsTurnInNoTime) {
    DropDownItem* dd = Build();
    // With equal rotations the angle to turn is zero. A time or speed found by dividing by it
    // would not be a finite number, which is what the isfinite check would catch.
    dd->foldArrowRotation = {0, 0, 45};
    dd->unfoldArrowRotation = {0, 0, 45};
    dd->Init(Strings{"One"}, "One");
    Frames(1);
    Vector3 e = arrow->localEulerAngles();
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
    EXPECT_NEAR(e.z, 45, 0.01f);
    ClickBox(dd);
    // No time has passed for a turn, yet the arrow must already stand right.
    EXPECT_NEAR(arrow->localEulerAngles().z, 45, 0.01f);
    EXPECT_FALSE(dd->foldFlag) << "the list opens all the same";
}

TEST_F(DropDown, SettingTheValueByHand) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two"}, "One");
    dd->SetValue("Two");
    EXPECT_THAT(Marks(dd), ElementsAre(false, true));
    // Setting the same value again raises no event. The two events counted below are the change
    // from "One" to "Two" and the one from "Two" to empty.
    dd->SetValue("Two");
    Log::Capture log;
    dd->SetValue("Nine");
    EXPECT_EQ(dd->Value(), "");
    EXPECT_THAT(changes, ElementsAre(dd, dd));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DropDown didn't have a selection of Value(Nine)"));
}

TEST_F(DropDown, AnElementNotInTheListChoosesNothing) {
    DropDownItem* dd = Build();
    dd->Init(Strings{"One", "Two"}, "One");
    Log::Capture log;
    // Null matches no element. The value is then emptied and not left at "One", and the marks go
    // with it.
    dd->OnElementToggle(nullptr);
    EXPECT_EQ(dd->Value(), "");
    EXPECT_THAT(Marks(dd), ElementsAre(false, false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Value()"));
}

TEST_F(DropDown, ManyAtOnceSkippingEmptySlots) {
    DropDownItem* a = Build(true, "A");
    DropDownItem* b = Build(true, "B");
    Log::Capture log;
    // The empty slot is logged with its index, 1, and the drop-down after it must still be filled.
    DropDownItem::Init(Strings{"One", "Two"}, "Two", {a, nullptr, b});
    EXPECT_EQ(a->Value(), "Two");
    EXPECT_EQ(b->Value(), "Two");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Init items Null Element Item At Index 1 -> "));

    std::vector<std::string> heard;
    // The listener refers to a local variable, so these drop-downs must raise no change event
    // after the test body has ended.
    DropDownItem::AddListener([&](DropDownItem* d) { heard.push_back(d->gameObject()->name + "=" + d->Value()); },
                              {a, nullptr, b});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AddListener items Null Element Item At Index 1 -> "));
    a->SetValue("One");
    b->SetValue("One");
    EXPECT_THAT(heard, ElementsAre("A=One", "B=One"));
}

TEST_F(DropDown, AutoInitFillsItselfAfterItsDelayInRealTime) {
    DropDownItem* dd = Build();
    dd->itemList = {"Low", "High"};
    dd->AutoInit = true;
    dd->autoInitDelayTime = 0.5f;
    // Scaled time stands still from here on, so the delay can run out only if it is measured in
    // real time. After 0.4 seconds the 0.5 are not over and there are no elements; after 0.6 the
    // list is filled.
    Time::SetTimeScale(0);
    Seconds(0.4);
    EXPECT_TRUE(dd->itemButtons.empty());
    Seconds(0.2);
    EXPECT_THAT(Labels(dd), ElementsAre("Low", "High"));
    // No value was set beforehand, so the first choice is taken.
    EXPECT_EQ(dd->Value(), "Low");
}

}  // namespace
