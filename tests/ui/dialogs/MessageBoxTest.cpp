/*
 * Exercises the message box through its static Show calls, which all fill the one box that
 * Instance returns. Each call sets the text, the captions and the actions, and shows just the
 * buttons its form needs. A click runs the action and leaves the box open; an action that wants it
 * gone calls CloseMessageBox, and the next request then gets a new box. Further tests cover the
 * rate panel, a box already in the scene, and actions that show another message or throw while
 * they run.
 */
#include "ui/dialogs/MessageBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/MessageBoxDemo.h"

using engine::GameObject;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class MessageBoxTest : public dialogtest::DialogTest {
protected:
    // The action keeps its own copy of the name but only a pointer to the fixture, so it must not
    // run after the test has ended.
    MessageBox::Action Record(const std::string& what) {
        return [this, what] { clicks.push_back(what); };
    }
    // Looks at the whole chain of parents, so a button under a hidden message part counts as not
    // shown even when its own object is active.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    // The placeholder turns a missing text into a readable mismatch where reading through an empty
    // reference would fail.
    static std::string Caption(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
    void ClickButton(const engine::Ref<engine::Button>& b) {
        // The assertion leaves only this helper; the calling test goes on after it, without a
        // click having been made.
        ASSERT_TRUE(b);
        Click(b->gameObject());
    }
    std::vector<std::string> clicks;
};

TEST_F(MessageBoxTest, EachFormShowsItsButtonsAndEachButtonRunsOnlyItsOwnAction) {
    enum Form { Tip, YesNo, Options, OptionsWithoutCancel };
    struct Case {
        const char* what;
        Form form;
        bool ok, yes, no, cancel;
    };
    // All rows run on the same box, so each form must also hide what the one before it showed. The
    // cancel button of the third row, for example, has to vanish in the fourth.
    const Case cases[] = {
        {"tip", Tip, true, false, false, false},
        {"yes/no", YesNo, false, true, true, false},
        {"options", Options, false, true, true, true},
        {"options without cancel", OptionsWithoutCancel, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.form) {
            case Tip: MessageBox::ShowTip("Saved!", "Fine", Record("ok")); break;
            case YesNo: MessageBox::ShowYesNoDialog("Quit?", "Sure", Record("yes"), "Stay", Record("no")); break;
            case Options:
                MessageBox::ShowOptions("Pick", "Die", Record("yes"), "Live", Record("no"), Record("cancel"));
                break;
            case OptionsWithoutCancel:
                // A null cancel action removes the button. This differs from a tip, where a null
                // action leaves the button in place with nothing to do.
                MessageBox::ShowOptions("Pick", "Die", Record("yes"), "Live", Record("no"), nullptr);
                break;
        }
        MessageBox* box = MessageBox::Instance();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->gameObject()->activeInHierarchy());
        EXPECT_EQ(Shown(box->okButton), c.ok);
        EXPECT_EQ(Shown(box->yesButton), c.yes);
        EXPECT_EQ(Shown(box->noButton), c.no);
        EXPECT_EQ(Shown(box->cancelButton), c.cancel);
        if (c.ok) {
            EXPECT_EQ(Caption(box->okButtonText), "Fine") << "the single button takes the yes caption";
        } else {
            EXPECT_EQ(Caption(box->yesButtonText), c.form == YesNo ? "Sure" : "Die");
            EXPECT_EQ(Caption(box->noButtonText), c.form == YesNo ? "Stay" : "Live");
        }

        // Buttons are told apart by the address of the box's field. For the yes button the
        // recorded word is "yes", so that comparison has true on both sides and the other three
        // have false on both; a wrong action would break two of them.
        for (auto* button : {&box->okButton, &box->yesButton, &box->noButton, &box->cancelButton}) {
            if (!Shown(*button)) continue;
            // Cleared before each click, so a size of 1 means that exactly one action ran for this
            // button.
            clicks.clear();
            ClickButton(*button);
            ASSERT_EQ(clicks.size(), 1u) << (*button)->gameObject()->name;
            EXPECT_EQ(clicks[0] == "ok", button == &box->okButton);
            EXPECT_EQ(clicks[0] == "yes", button == &box->yesButton);
            EXPECT_EQ(clicks[0] == "no", button == &box->noButton);
            EXPECT_EQ(clicks[0] == "cancel", button == &box->cancelButton);
            EXPECT_TRUE(box->gameObject()->activeInHierarchy()) << "the box stays open after a click";
        }
    }
}

TEST_F(MessageBoxTest, AButtonWithoutAnActionDoesNothingAndLeavesTheBoxOpen) {
    MessageBox::ShowTip("No action here", "OK", nullptr);
    MessageBox* box = MessageBox::Instance();
    ClickButton(box->okButton);
    EXPECT_TRUE(box->gameObject()->activeInHierarchy());
    EXPECT_EQ(Caption(box->messageText), "No action here");
    EXPECT_EQ(MessageBox::Instance(), box);
}

TEST_F(MessageBoxTest, TheYesOfTheRatingQuestionTurnsTheSameBoxIntoTheRatePanel) {
    // The yes action calls ShowRatepanel from within the box's own click, so the box changes its
    // content while the handler is still running.
    MessageBox::ShowYesNoDialog(
        "Are you enjoying Car Park Driving ?", "Yes", [] { MessageBox::ShowRatepanel("Car Park Driving"); }, "No",
        [] { MessageBox::Instance()->CloseMessageBox(); });
    MessageBox* box = MessageBox::Instance();
    EXPECT_FALSE(box->starRoot->activeSelf());
    ClickButton(box->yesButton);

    EXPECT_EQ(MessageBox::Instance(), box);
    EXPECT_EQ(Caption(box->rateText), "Show your love by giving Car Park Driving 5 stars! Or tell us what do you think.");
    // The message part and the star part take turns under one box object: the rate panel hides the
    // first and shows the second, and the object above them stays active.
    EXPECT_FALSE(box->messageBoxRoot->activeSelf());
    EXPECT_TRUE(box->starRoot->activeInHierarchy());
    EXPECT_TRUE(box->gameObject()->activeSelf());

    // The next message brings the message part back.
    MessageBox::ShowTip("Thanks!", "OK", nullptr);
    EXPECT_TRUE(box->messageBoxRoot->activeSelf());
    EXPECT_FALSE(box->starRoot->activeSelf());
}

TEST_F(MessageBoxTest, AfterClosingTheNextBoxIsANewOne) {
    MessageBox::ShowYesNoDialog("Leave?", "Yes", nullptr, "No", [] { MessageBox::Instance()->CloseMessageBox(); });
    MessageBox* first = MessageBox::Instance();
    engine::Ref<MessageBox> firstRef(first);
    const uint64_t firstId = first->GetInstanceID();  // the address may be reused once it is gone
    ClickButton(first->noButton);
    // The no action closed the box from inside its own click, and by now the object is gone; first
    // must not be used again.
    EXPECT_FALSE(firstRef);

    MessageBox::ShowTip("Again", "OK", nullptr);
    EXPECT_NE(MessageBox::Instance()->GetInstanceID(), firstId);
    EXPECT_EQ(engine::FindObjectsOfType<MessageBox>(true).size(), 1u);

    // Closing and asking again within one frame does not hand out the closing box.
    MessageBox* second = MessageBox::Instance();
    const uint64_t secondId = second->GetInstanceID();
    // No frame passes between the close and the next line. Instance therefore has to let go of the
    // box as soon as it is closed, without waiting for the object to be destroyed.
    second->CloseMessageBox();
    EXPECT_NE(MessageBox::Instance()->GetInstanceID(), secondId);
}

TEST_F(MessageBoxTest, AnInactiveBoxOfTheSceneIsUsedBeforeANewOneIsMade) {
    // The box comes from the same template but under another name, and that name is how the test
    // later tells it from one made on demand.
    nlohmann::json doc = {{"objects", {{{"$template", "MessageBox"}, {"name", "SceneBox"}}}}};
    ASSERT_NE(engine::SceneManager::LoadSceneFromJson("Shop", doc), nullptr);
    MessageBox::ShowTip("Hello", "OK", nullptr);
    MessageBox* box = MessageBox::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->name, "SceneBox");
    EXPECT_TRUE(box->gameObject()->activeSelf());
}

// The demonstration screen: every answer is shown back in the same box.
TEST_F(MessageBoxTest, TheDemoScreenShowsEachAnswerInTheSameBox) {
    auto* demo = engine::GameObject::Create("Demo", scene)->AddComponent<MessageBoxDemo>();
    enum Pick { Ok, Yes, No, Cancel };
    struct Case {
        const char* handler;
        const char* question;
        Pick click;
        const char* reply;
    };
    const Case cases[] = {
        {"ShowOkTip", "this is a tip!", Ok, "You click Ok"},
        {"ShowYesNo", "Do you want to have a test!", Yes, "You click Yes"},
        {"ShowYesNo", "Do you want to have a test!", No, "You click No"},
        {"ShowOption", "Which one would you choose?", Yes, "You choose Die"},
        {"ShowOption", "Which one would you choose?", No, "You choose Live"},
        {"ShowOption", "Which one would you choose?", Cancel, "You just give up!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " -> " + c.reply);
        // The handler is called by its name, so the names in the table must match methods that the
        // demo accepts as messages.
        demo->gameObject()->SendMessage(c.handler);
        MessageBox* box = MessageBox::Instance();
        EXPECT_EQ(Caption(box->messageText), c.question);
        // The order must follow Pick, whose value is the index: Cancel is 3 and so gives
        // buttons[3], the cancel button.
        const engine::Ref<engine::Button>* buttons[] = {&box->okButton, &box->yesButton, &box->noButton,
                                                        &box->cancelButton};
        ClickButton(*buttons[c.click]);
        EXPECT_EQ(MessageBox::Instance(), box);
        EXPECT_EQ(Caption(box->messageText), c.reply);
        EXPECT_TRUE(Shown(box->okButton));
        EXPECT_EQ(Caption(box->okButtonText), "Get it");
        // The reply is a single-button message, so the cancel button that ShowOption had on view
        // must be hidden again.
        EXPECT_FALSE(Shown(box->cancelButton));
        // The reply has no action: its button leaves it as it is.
        ClickButton(box->okButton);
        EXPECT_EQ(Caption(box->messageText), c.reply);
    }
    // Six questions and six replies have gone by, and inactive boxes are counted too, so no call
    // made a second box.
    EXPECT_EQ(engine::FindObjectsOfType<MessageBox>(true).size(), 1u);
}

TEST_F(MessageBoxTest, AnActionMayShowTheNextMessageWhileItRuns) {
    // Too long for the small buffer inside a typical string, so the captured copy owns memory of
    // its own, and using it after its release would not go unnoticed so easily.
    const std::string reply = "Your new car waits in the garage. Enjoy the ride!";
    // The inner ShowTip replaces the action of the very button whose action is running. The
    // running one has to stay alive until it returns, or its captures would be destroyed before
    // push_back reads them.
    MessageBox::ShowTip("Bought!", "OK", [this, reply] {
        MessageBox::ShowTip(reply, "OK", nullptr);
        clicks.push_back(reply);  // its own captures are still there after the box moved on
    });
    MessageBox* box = MessageBox::Instance();
    ClickButton(box->okButton);
    EXPECT_THAT(clicks, ElementsAre(reply));
    EXPECT_EQ(Caption(box->messageText), reply);
}

TEST_F(MessageBoxTest, AFailingActionIsLoggedAndTheBoxCarriesOn) {
    // The exception must end inside the click handling; its what() text becomes the tail of the
    // logged line.
    MessageBox::ShowTip("Boom", "OK", [] { throw std::runtime_error("no network"); });
    MessageBox* box = MessageBox::Instance();
    ClickButton(box->okButton);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MessageBox: a button action failed: no network"));
    EXPECT_TRUE(box->gameObject()->activeInHierarchy());
}

}  // namespace
