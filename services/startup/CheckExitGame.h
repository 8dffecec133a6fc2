#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

// The device's back key (Escape on the desktop) opens the exit dialog, after an interstitial by
// default; never in the loading scene, while the dialog is open or a more-games page shows.
class CheckExitGame : public engine::Behaviour {
public:
    bool showAdaBeforeDialog = true;
    engine::Ref<engine::Template> exitGamePrefab;
    engine::Ref<engine::GameObject> exitGameInstance;

    void Update() override;

    static void Reflect(engine::TypeInfo<CheckExitGame>& t) {
        t.field("showAdaBeforeDialog", &CheckExitGame::showAdaBeforeDialog)
            .field("exitGamePrefab", &CheckExitGame::exitGamePrefab);
    }
};
