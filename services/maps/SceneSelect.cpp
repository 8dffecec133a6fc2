/*
 * Builds the map selection and pairs each button with a record by position. FreshSceneData does
 * the work both at start and on the notification of that name, which SceneButton posts after an
 * unlock. The list and the buttons are made once and then only refilled.
 */
#include "services/maps/SceneSelect.h"

#include "core/bus/NotificationCenter.h"
#include "core/flow/ChangeScene.h"
#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/core/Registration.h"

using namespace engine;

void SceneSelect::Awake() {
    single = this;
    Main::Sington();
}

void SceneSelect::Start() {
    FreshSceneData();
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) {
        bus->AddObserver(this, "FreshSceneData");
        bus->AddObserver(this, "FreashInfo");
        // Posted after the buttons have their records, since a button without one ignores the
        // choice.
        bus->PostNotification(this, "FreashSceneChoose");
    }
}

void SceneSelect::FreshSceneData() {
    if (datas.empty()) datas = RecordDataExtensions::GetDataList<SceneDataRecord>();
    if (sceneButtons.empty() && sceneCreator) {
        for (const auto& made : sceneCreator->MakeList(static_cast<int>(datas.size())))
            if (made)
                if (auto* button = made->GetComponent<SceneButton>()) sceneButtons.emplace_back(button);
    }
    // Stops at the shorter list: with 5 records and 4 buttons, only indexes 0 to 3 are filled.
    for (size_t i = 0; i < sceneButtons.size() && i < datas.size(); ++i) {
        SceneButton* button = sceneButtons[i].get();
        if (!button) continue;
        button->LoadData(datas[i]);
        button->mapNumber = static_cast<int>(i);
    }
}

// The lock's unlock animation sits on the button (it belongs to the garage's library).
void SceneSelect::Sake() {
    // No receiver is required, so a button without a "shake" handler is accepted.
    if (nowButton) nowButton->gameObject()->BroadcastMessage("shake", {}, SendMessageOptions::DontRequireReceiver);
}

void SceneSelect::OnBack() { ChangeScene::StartChange("Cover", 2); }

void SceneSelect::OnNext() { Loading::LoadScene("Garage", "Loading"); }

ENGINE_COMPONENT(SceneSelect)
