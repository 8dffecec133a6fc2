/*
 * Drives the question and tip dialogs through AddInfo and through clicks on the screen. AddInfo
 * takes the object to be told and the message names for the yes and no buttons; a click sends the
 * matching name to that object and closes the dialog. The static sington refers to the open
 * dialog, and a new one takes the place of the old. Unused buttons are scaled to zero while their
 * objects remain, so the tests check both the scale and that a click on their place gives no
 * answer.
 */
#include "ui/dialogs/InfoWindowsCtrl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "tests/ui/dialogs/DialogFixture.h"

using dialogtest::DialogAnswerLog;
using engine::GameObject;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class InfoWindowsCtrlTest : public dialogtest::DialogTest {
protected:
    // Any other name falls through to the no button, so a misspelt one would quietly click that.
    static GameObject* Button(InfoWindowsCtrl* dialog, const char* which) {
        if (std::string(which) == "OK") return dialog->ok.get();
        if (std::string(which) == "Yes") return dialog->yes.get();
        return dialog->no.get();
    }
    // One axis stands for the whole scale: 1 is a shown button, 0 a hidden one.
    static float Scale(const engine::Ref<GameObject>& button) { return button->transform()->localScale().x; }
    // Dialogs still in the world (a replaced one leaves at the end of its frame).
    static size_t OpenDialogs() { return engine::FindObjectsOfType<InfoWindowsCtrl>(true).size(); }
};

TEST_F(InfoWindowsCtrlTest, TheQuestionsButtonsSendTheCallersMessagesToItsObject) {
    struct Case {
        const char* button;
        const char* noFunction;
        std::vector<std::string> sent;
    };
    // The yes message is OnBuy in all three rows, so the No rows also show that it is not sent by
    // the wrong button.
    const Case cases[] = {
        {"Yes", "OnCancel", {"OnBuy"}},
        {"No", "OnCancel", {"OnCancel"}},
        {"No", "", {}},  // the no button only closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with no message '" + c.noFunction + "'");
        DialogAnswerLog* shop = MakeReceiver();
        InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), "Buy the car?", "OnBuy", false,
                                                           c.noFunction);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(InfoWindowsCtrl::sington.get(), dialog);
        EXPECT_EQ(dialog->transform()->parent(), fwindow->transform());
        EXPECT_EQ(dialog->info->text(), "Buy the car?");
        EXPECT_EQ(Scale(dialog->ok), 0);
        EXPECT_EQ(Scale(dialog->yes), 1);
        EXPECT_EQ(Scale(dialog->no), 1);

        // A click on the body beside the buttons is no answer (the hidden OK button must not take it).
        Frames(1);
        engine::Vector3 corners[4];
        dynamic_cast<engine::RectTransform*>(dialog->body.get())->GetWorldCorners(corners);
        // Takes the left edge from one corner and the top edge from the next, then goes 10 units
        // inwards from both, which lands in the body's top left corner, away from the buttons.
        ClickAt({corners[0].x + 10, corners[1].y - 10});
        ASSERT_EQ(InfoWindowsCtrl::sington.get(), dialog);
        EXPECT_TRUE(shop->answers.empty());

        // The click destroys the dialog, so afterwards only this Ref may be asked, not the raw
        // pointer.
        engine::Ref<InfoWindowsCtrl> open(dialog);
        Click(Button(dialog, c.button));
        EXPECT_EQ(shop->answers, c.sent);
        EXPECT_FALSE(open) << "the answer closes the dialog";
        EXPECT_EQ(InfoWindowsCtrl::sington.get(), nullptr);
    }
}

TEST_F(InfoWindowsCtrlTest, TheTipShowsOnlyItsOkButtonWhichClosesIt) {
    DialogAnswerLog* shop = MakeReceiver();
    InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->info->text(), "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.");
    EXPECT_EQ(Scale(dialog->ok), 1);
    EXPECT_EQ(Scale(dialog->yes), 0);
    EXPECT_EQ(Scale(dialog->no), 0);

    // Where the hidden yes and no buttons sit, nothing answers.
    for (GameObject* hidden : {dialog->yes.get(), dialog->no.get()}) {
        // Copied before the click: if the hidden button did answer, the dialog and its buttons
        // would be gone when the failure text is written.
        std::string name = hidden->name;
        Click(hidden);
        ASSERT_TRUE(InfoWindowsCtrl::sington) << name;
    }

    Click(dialog->ok.get());
    EXPECT_FALSE(InfoWindowsCtrl::sington);
    EXPECT_THAT(shop->answers, IsEmpty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "has no receiver")) << "empty message names are not sent";
}

TEST_F(InfoWindowsCtrlTest, ASecondDialogReplacesTheFirstWhoseCallerNeverHearsBack) {
    DialogAnswerLog* garage = MakeReceiver("Garage");
    DialogAnswerLog* shop = MakeReceiver("Shop");
    InfoWindowsCtrl* first = InfoWindowsCtrl::AddInfo(garage->gameObject(), "Upgrade?", "OnBuy", false, "OnCancel");
    engine::Ref<InfoWindowsCtrl> firstRef(first);
    InfoWindowsCtrl* second = InfoWindowsCtrl::AddInfo(shop->gameObject(), "Paint?", "OnOther", false, "OnCancel");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(InfoWindowsCtrl::sington.get(), second);
    // The first dialog is still a valid object here, because its destruction waits for the end of
    // the frame. The raw pointer may be used up to the next Frames call and not beyond it.
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "the first one is off the screen at once";

    // A late call on the replaced dialog (a queued click) reports nothing.
    first->OnYes();
    Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(OpenDialogs(), 1u);

    Click(second->yes.get());
    EXPECT_THAT(shop->answers, ElementsAre("OnOther"));
    EXPECT_THAT(garage->answers, IsEmpty());
}

TEST_F(InfoWindowsCtrlTest, AnAnswerForACallerThatIsGoneOnlyClosesTheDialog) {
    DialogAnswerLog* shop = MakeReceiver();
    InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), "Buy?", "OnBuy", false, "");
    // The receiver goes away while the question is open, so the dialog can learn of it only when
    // the button is clicked. It then has nobody to tell but must still close.
    engine::Destroy(shop->gameObject());
    Frames(1);
    Click(dialog->yes.get());
    EXPECT_FALSE(InfoWindowsCtrl::sington);
    EXPECT_EQ(OpenDialogs(), 0u);
}

TEST_F(InfoWindowsCtrlTest, AMessageNameReachesOnlyRegisteredMethods) {
    DialogAnswerLog* shop = MakeReceiver();
    // Neither an engine operation nor a field of the receiver can be reached by name.
    for (const char* name : {"SetActive", "answers", "OnMissing"}) {
        SCOPED_TRACE(name);
        log.Clear();
        InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), "?", name, false, "");
        Click(dialog->yes.get());
        // If the name had reached the engine's own SetActive, the receiver could have been
        // switched off; the check below does the same for the answers field.
        EXPECT_TRUE(shop->gameObject()->activeSelf());
        EXPECT_THAT(shop->answers, IsEmpty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("SendMessage ") + name + " has no receiver!"));
        EXPECT_FALSE(InfoWindowsCtrl::sington);
    }
}

TEST_F(InfoWindowsCtrlTest, TheDialogGoesUnderTheLatestAnchorCentredAndUnscaled) {
    DialogAnswerLog* shop = MakeReceiver();
    GameObject* popup = MakeAnchor("PopupLayer", canvas, FinalPosition::PositionType::FWindow);
    // The scale of 2 tells the two ways of attaching apart: a dialog that kept its world size
    // under this anchor would get a local scale of 0.5 and not 1.
    popup->transform()->SetLocalScale({2, 2, 2});
    InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), "a", "", true);
    EXPECT_EQ(dialog->transform()->parent(), popup->transform());
    EXPECT_EQ(dialog->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(dialog->transform())->anchoredPosition(), engine::Vector2(0, 0));
}

TEST_F(InfoWindowsCtrlTest, WithoutAnyAnchorTheDialogStandsOnItsOwnCanvasAndStillAnswers) {
    // Destroyed at once and not at the end of the frame, so AddInfo finds neither the anchor
    // component nor an object with its name.
    engine::DestroyImmediate(fwindow);
    DialogAnswerLog* shop = MakeReceiver();
    InfoWindowsCtrl* dialog = InfoWindowsCtrl::AddInfo(shop->gameObject(), "Buy?", "OnBuy", false, "OnCancel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FinalPosition: the scene has no FWindow anchor"));
    // No parent means the dialog is a root object, so the click below can only work through a
    // canvas that the dialog brings along.
    EXPECT_EQ(dialog->transform()->parent(), nullptr);
    Click(dialog->no.get());
    EXPECT_THAT(shop->answers, ElementsAre("OnCancel"));
}

}  // namespace
