/*
 * Shows messages in one shared box and runs the caller's action for the button that was clicked.
 * The static Show functions get the box from Instance and pass their arguments to Show, which sets
 * the captions, the visible buttons and the stored actions together. OnButtonClick then compares
 * the clicked button with each known one until one matches. Closing a box releases the shared
 * reference at once, so the next message finds or makes another.
 */
#include "ui/dialogs/MessageBox.h"

#include <exception>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

using engine::Button;
using engine::GameObject;
using engine::Log;

ENGINE_COMPONENT(MessageBox)

namespace {
const int g_MessageBoxResetHook = engine::GameLoop::AddResetHook([] { MessageBox::_instance = nullptr; });

void ShowObject(GameObject* go, bool show) {
    // SetActive is called only on a real change, so showing a second message does not touch
    // objects already in the wanted state.
    if (go && go->activeSelf() != show) go->SetActive(show);
}

void ShowButton(const engine::Ref<Button>& button, bool show) {
    if (button) ShowObject(button->gameObject(), show);
}

void Caption(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

bool MessageBox::Usable(const MessageBox* box) { return box && !box->closing_ && box->gameObject()->IsAlive(); }

MessageBox* MessageBox::Instance() {
    if (Usable(_instance.get())) return _instance.get();
    _instance = nullptr;
    for (MessageBox* box : engine::FindObjectsOfType<MessageBox>(true)) {
        if (Usable(box)) {
            _instance = box;
            return box;
        }
    }
    GameObject* go = engine::InstantiateResource("MessageBox");
    MessageBox* made = go ? go->GetComponent<MessageBox>() : nullptr;
    if (!made) {
        Log::Error("MessageBox: the template \"MessageBox\" cannot be made");
        // Reached with an object when the template lacks a MessageBox component; the useless copy
        // must not stay in the scene.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    _instance = made;
    return made;
}

void MessageBox::Show(const std::string& message, const std::string& yes, Action yesCallBackAction,
                      const std::string& no, Action noCallBackAction, Action closeCallBackAction) {
    Caption(messageText, message);
    // A box that was the rate panel shows its message again.
    ShowObject(messageBoxRoot.get(), true);
    ShowObject(starRoot.get(), false);

    // Tested before the move on the next line, after which the parameter's content is no longer
    // specified.
    ShowButton(cancelButton, static_cast<bool>(closeCallBackAction));
    cancelAction = std::move(closeCallBackAction);

    // Single-button form: for the captions yes "Get it" and no "", the yes action goes to okAction
    // and noCallBackAction is not used. Each form also clears the actions of the buttons it hides,
    // so none is left over from an earlier message.
    if (no.empty()) {
        ShowButton(noButton, false);
        ShowButton(yesButton, false);
        noAction = nullptr;
        yesAction = nullptr;
        ShowButton(okButton, true);
        Caption(okButtonText, yes);
        okAction = std::move(yesCallBackAction);
    } else {
        ShowButton(noButton, true);
        Caption(noButtonText, no);
        noAction = std::move(noCallBackAction);
        ShowButton(yesButton, true);
        Caption(yesButtonText, yes);
        yesAction = std::move(yesCallBackAction);
        ShowButton(okButton, false);
        okAction = nullptr;
    }
    // Activated last, so the box appears with its captions, buttons and actions already in place.
    ShowObject(gameObject(), true);
}

void MessageBox::ShowTip(const std::string& message, const std::string& ok, Action okCallBackAction) {
    // Without a box the message is dropped and its action does not run; Instance has logged the
    // reason.
    if (MessageBox* box = Instance()) box->Show(message, ok, std::move(okCallBackAction), "", nullptr, nullptr);
}

void MessageBox::ShowYesNoDialog(const std::string& message, const std::string& yes, Action yesCallBackAction,
                                 const std::string& no, Action noCallBackAction) {
    if (MessageBox* box = Instance())
        box->Show(message, yes, std::move(yesCallBackAction), no, std::move(noCallBackAction), nullptr);
}

void MessageBox::ShowOptions(const std::string& message, const std::string& option1, Action option1CallBackAction,
                             const std::string& option2, Action option2CallBackAction, Action cancelCallBackAction) {
    if (MessageBox* box = Instance())
        box->Show(message, option1, std::move(option1CallBackAction), option2, std::move(option2CallBackAction),
                  std::move(cancelCallBackAction));
}

void MessageBox::ShowRatepanel(const std::string& ratestring) {
    MessageBox* box = Instance();
    if (!box) return;
    Caption(box->rateText, "Show your love by giving " + ratestring + " 5 stars! Or tell us what do you think.");
    ShowObject(box->messageBoxRoot.get(), false);
    ShowObject(box->starRoot.get(), true);
}

void MessageBox::OnButtonClick(Button* evt) {
    if (!evt) {
        Log::Warning("MessageBox: a click without a button is ignored", this);
        return;
    }
    // The search stops at the first button that matches, so one click runs at most one action.
    if (InvokeAction(evt, okButton.get(), okAction)) return;
    if (InvokeAction(evt, yesButton.get(), yesAction)) return;
    if (InvokeAction(evt, noButton.get(), noAction)) return;
    InvokeAction(evt, cancelButton.get(), cancelAction);
}

bool MessageBox::InvokeAction(Button* evt, Button* targetButton, const Action& targetAction) {
    // The null test comes first because an unset button is null too, and a null click would
    // otherwise match it.
    if (!evt || evt != targetButton) return false;
    // A button without an action still counts as hit, so the caller looks no further.
    if (!targetAction) return true;
    // A copy: the action may show the next message, which replaces the stored one while it runs.
    Action run = targetAction;
    // A failure is logged and stops here, so an exception from a caller's action does not travel
    // out through the click handling. The click still counts as handled.
    try {
        run();
    } catch (const std::exception& e) {
        Log::Error(std::string("MessageBox: a button action failed: ") + e.what(), this);
    } catch (...) {
        Log::Error("MessageBox: a button action failed", this);
    }
    return true;
}

void MessageBox::CloseMessageBox() {
    // Marked before Destroy, which leaves the object around for a while; a message shown later in
    // the same frame then gets a different box.
    closing_ = true;
    if (_instance.get() == this) _instance = nullptr;
    engine::Destroy(gameObject());
}

void MessageBox::Awake() {
    // A second box does not push out one that is still usable; it takes over only from a missing,
    // dead or closing one.
    if (!Usable(_instance.get())) _instance = this;
}

void MessageBox::OnDestroy() {
    // Only the current box clears the reference. An older box that goes away late must leave its
    // successor's in place.
    if (_instance.get() == this) _instance = nullptr;
}

void MessageBox::Reflect(engine::TypeInfo<MessageBox>& t) {
    t.field("okButton", &MessageBox::okButton)
        .field("okButtonText", &MessageBox::okButtonText)
        .field("yesButton", &MessageBox::yesButton)
        .field("yesButtonText", &MessageBox::yesButtonText)
        .field("noButton", &MessageBox::noButton)
        .field("noButtonText", &MessageBox::noButtonText)
        .field("cancelButton", &MessageBox::cancelButton)
        .field("messageText", &MessageBox::messageText)
        .field("rateText", &MessageBox::rateText)
        .field("messageBoxRoot", &MessageBox::messageBoxRoot)
        .field("starRoot", &MessageBox::starRoot)
        .method("OnButtonClick", &MessageBox::OnButtonClick)
        .method("CloseMessageBox", &MessageBox::CloseMessageBox);
}
