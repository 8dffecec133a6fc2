#include "ui/dialogs/InfoWindowsCtrl.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "ui/dialogs/FinalPosition.h"

using engine::GameObject;
using engine::Log;
using engine::Vector3;

ENGINE_COMPONENT(InfoWindowsCtrl)

namespace {
const int g_InfoWindowsCtrlResetHook = engine::GameLoop::AddResetHook([] { InfoWindowsCtrl::sington = nullptr; });

// Hidden by scale so the layout keeps its places. A zero-scale rect still takes the pointer
// anywhere on screen, so a hidden button also lets clicks through.
void ShowTipButton(const engine::Ref<GameObject>& button, bool show) {
    if (!button) return;
    button->transform()->SetLocalScale(show ? Vector3::one() : Vector3::zero());
    auto* group = button->GetComponent<engine::CanvasGroup>();
    if (!group) group = button->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = show;
}
}  // namespace

InfoWindowsCtrl* InfoWindowsCtrl::AddInfo(GameObject* target, const std::string& info, const std::string& yesFunction,
                                          bool isTip, const std::string& nofunction) {
    if (InfoWindowsCtrl* open = sington.get()) {
        // Gone at once for the player; the object itself goes at the end of the frame.
        open->answered_ = true;
        open->gameObject()->SetActive(false);
        engine::Destroy(open->gameObject());
        sington = nullptr;
    }
    auto* dialogTemplate = engine::Resources::Load<engine::Template>("Dialog");
    if (!dialogTemplate) {
        Log::Error("InfoWindowsCtrl: the template \"Dialog\" is missing; no dialog for \"" + info + "\"");
        return nullptr;
    }
    // Without an anchor the dialog's own canvas still puts it on screen.
    engine::Transform* parent = FinalPosition::GetFWindow();
    GameObject* go = engine::Instantiate(dialogTemplate, parent, false);
    InfoWindowsCtrl* dialog = go ? go->GetComponent<InfoWindowsCtrl>() : nullptr;
    if (!dialog) {
        Log::Error("InfoWindowsCtrl: the template \"Dialog\" has no InfoWindowsCtrl");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    sington = dialog;

    go->transform()->SetLocalScale(Vector3::one());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) rect->SetAnchoredPosition({0, 0});

    if (dialog->info) dialog->info->SetText(info);
    dialog->messTarget = target;
    dialog->messFunction = yesFunction;
    dialog->noFunction = nofunction;

    ShowTipButton(dialog->ok, isTip);
    ShowTipButton(dialog->yes, !isTip);
    ShowTipButton(dialog->no, !isTip);
    return dialog;
}

void InfoWindowsCtrl::Answer(const std::string& message) {
    // A double click or a replaced dialog must not answer twice.
    if (answered_) return;
    answered_ = true;
    // Cleared first: the receiver may open the next dialog.
    if (sington.get() == this) sington = nullptr;
    GameObject* target = messTarget.get();
    if (target && !message.empty()) target->SendMessage(message);
    engine::Destroy(gameObject());
}

void InfoWindowsCtrl::OnYes() { Answer(messFunction); }

void InfoWindowsCtrl::OnNo() { Answer(noFunction); }

void InfoWindowsCtrl::OnDestroy() {
    if (sington.get() == this) sington = nullptr;
}

void InfoWindowsCtrl::Reflect(engine::TypeInfo<InfoWindowsCtrl>& t) {
    t.field("info", &InfoWindowsCtrl::info)
        .field("body", &InfoWindowsCtrl::body)
        .field("messTarget", &InfoWindowsCtrl::messTarget)
        .field("messFunction", &InfoWindowsCtrl::messFunction)
        .field("noFunction", &InfoWindowsCtrl::noFunction)
        .field("ok", &InfoWindowsCtrl::ok)
        .field("yes", &InfoWindowsCtrl::yes)
        .field("no", &InfoWindowsCtrl::no)
        .method("OnYes", &InfoWindowsCtrl::OnYes)
        .method("OnNo", &InfoWindowsCtrl::OnNo);
}
