/*
 * Shows the tip, yes/no and three-way forms of MessageBox. Each method hands over lambdas that
 * share a Ref to this component, and the one that runs reports the choice through ShowMessage,
 * which puts up another tip.
 */
#include "ui/dialogs/MessageBoxDemo.h"

#include "engine/core/Registration.h"
#include "ui/dialogs/MessageBox.h"

ENGINE_COMPONENT(MessageBoxDemo)

void MessageBoxDemo::ShowOkTip() {
    // A Ref and not a plain this: the box may outlast this component, and the test inside the
    // lambda then skips the call.
    engine::Ref<MessageBoxDemo> self(this);
    MessageBox::ShowTip("this is a tip!", "Get it", [self] {
        if (self) self->ShowMessage("You click Ok");
    });
}

void MessageBoxDemo::ShowYesNo() {
    engine::Ref<MessageBoxDemo> self(this);
    MessageBox::ShowYesNoDialog(
        "Do you want to have a test!", "Yes",
        [self] {
            if (self) self->ShowMessage("You click Yes");
        },
        "No",
        [self] {
            if (self) self->ShowMessage("You click No");
        });
}

void MessageBoxDemo::ShowOption() {
    engine::Ref<MessageBoxDemo> self(this);
    MessageBox::ShowOptions(
        "Which one would you choose?", "Die",
        [self] {
            if (self) self->ShowMessage("You choose Die");
        },
        "Live",
        [self] {
            if (self) self->ShowMessage("You choose Live");
        },
        [self] {
            if (self) self->ShowMessage("You just give up!");
        });
}

// With no action here, a click on this tip's button runs nothing and the chain of messages ends.
void MessageBoxDemo::ShowMessage(std::string text) { MessageBox::ShowTip(text, "Get it", nullptr); }

void MessageBoxDemo::Reflect(engine::TypeInfo<MessageBoxDemo>& t) {
    t.method("ShowOkTip", &MessageBoxDemo::ShowOkTip)
        .method("ShowYesNo", &MessageBoxDemo::ShowYesNo)
        .method("ShowOption", &MessageBoxDemo::ShowOption)
        .method("ShowMessage", &MessageBoxDemo::ShowMessage);
}
