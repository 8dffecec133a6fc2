/*
 * Polls the back key every frame and opens one exit dialog at a time, after early returns for a
 * missing prefab, a loading scene, a dialog already up or a more-games page on show.
 */
#include "services/startup/CheckExitGame.h"

#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "services/ads/SDKHouseAds.h"
#include "services/ads/SDKManager.h"

using namespace engine;

void CheckExitGame::Update() {
    if (!exitGamePrefab) {
        Log::Error(gameObject()->name + " --> Null ExitGame Prefab", this);
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    Scene* scene = SceneManager::GetActiveScene();
    if (scene && scene->name.find("Loading") != std::string::npos) return;
    // Nothing here clears the reference, so a new dialog can open only once this one tests false
    // after the old dialog is gone.
    if (exitGameInstance) return;
    PromotSystem::PromotSystemManagers* promot = PromotSystem::PromotSystemManagers::Recorded();
    if (promot && promot->IsAlive() && promot->InShowingPromotMoregames()) return;
    if (SDKHouseAds::Get().MoreGamesListShowing()) return;
    if (showAdaBeforeDialog) SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    exitGameInstance = Instantiate(exitGamePrefab.get());
    if (exitGameInstance) exitGameInstance->name = "ExitGame";
}

ENGINE_COMPONENT(CheckExitGame)
