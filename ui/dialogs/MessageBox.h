#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The message box: OK, yes, no and cancel buttons that run the caller's actions, and the rate
// panel. It stays open after a click; the caller closes it.
class MessageBox : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> okButtonText;
    Action okAction;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Text> yesButtonText;
    Action yesAction;
    engine::Ref<engine::Button> noButton;
    engine::Ref<engine::Text> noButtonText;
    Action noAction;
    engine::Ref<engine::Button> cancelButton;
    Action cancelAction;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> rateText;
    engine::Ref<engine::GameObject> messageBoxRoot;
    engine::Ref<engine::GameObject> starRoot;

    static inline engine::Ref<MessageBox> _instance;

    // The current box, else the first box of the loaded scenes, else a new one from "MessageBox".
    // Null (logged) only when the template cannot be made.
    static MessageBox* Instance();

    // An empty `no` gives the single OK button captioned `yes`. A cancel button only with a close action.
    void Show(const std::string& message, const std::string& yes, Action yesCallBackAction, const std::string& no,
              Action noCallBackAction, Action closeCallBackAction);
    static void ShowTip(const std::string& message, const std::string& ok, Action okCallBackAction);
    static void ShowYesNoDialog(const std::string& message, const std::string& yes, Action yesCallBackAction,
                                const std::string& no, Action noCallBackAction);
    static void ShowOptions(const std::string& message, const std::string& option1, Action option1CallBackAction,
                            const std::string& option2, Action option2CallBackAction, Action cancelCallBackAction);
    static void ShowRatepanel(const std::string& ratestring);

    void OnButtonClick(engine::Button* evt);
    // Runs the action when evt is the target button; true when the click was that button's.
    bool InvokeAction(engine::Button* evt, engine::Button* targetButton, const Action& targetAction);
    void CloseMessageBox();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<MessageBox>& t);

private:
    // Closed boxes stay until the end of the frame but are no longer found.
    bool closing_ = false;
    static bool Usable(const MessageBox* box);
};
