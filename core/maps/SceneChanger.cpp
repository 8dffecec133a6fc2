/*
 * Applies the user's chosen map to the loaded scene. Awake fetches the scene record named by
 * nowScene and hands over to FreashScene, which textures the shared materials and then switches
 * every SceneSetting on or off by comparing names. GetSkinIDSceneData goes the other way and
 * copies the current render settings into the matching entry.
 */
#include "core/maps/SceneChanger.h"

#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UserDataRecord.h"
#include "engine/core/Registration.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Skips objects that are none or already in the wanted state, so SetActive runs only on a real
// change.
void Toggle(GameObject* obj, bool flag) {
    if (obj && obj->activeSelf() != flag) obj->SetActive(flag);
}

void Dress(const Ref<Material>& material, const std::string& texturePath) {
    if (!material) return;
    // An empty path clears the texture, so the material does not keep the one from an earlier map.
    material->SetMainTexture(texturePath.empty() ? nullptr : Resources::Load<Texture2D>(texturePath));
}

}  // namespace

void SceneChanger::Awake() {
    auto user = Main::Sington() ? Main::Sington()->GetUserData() : nullptr;
    if (user) data = RecordDataExtensions::TryGetCustom<SceneDataRecord>(user->nowScene());
    FreashScene();
}

void SceneChanger::FreashScene() {
    // Without a bound record nothing is touched, and index keeps the value of the previous map.
    if (!data || data->Key().empty()) return;
    index = data->itemSkin();
    Dress(road, data->roadTexture());
    Dress(cliff, data->roadTexture());
    Dress(two, data->twoTexture());
    Dress(ground, data->groundTexture());
    Dress(bottom, data->bottomTexture());
    // Settings are handled in list order, so an object listed in two of them ends up as the later
    // one says.
    for (const SceneSetting& setting : sceneSettings) setting.SetState(setting.sceneName == data->sceneName());
}

void SceneChanger::GetSkinIDSceneData() {
    if (!data) return;
    for (SceneSetting& setting : sceneSettings) {
        if (setting.sceneName != data->sceneName()) continue;
        setting.GetRenderSettingsFromCurrentScene();
        // Only the first entry with the map's name is filled; the error below is reached when none
        // has it.
        return;
    }
    Log::Error("Error Skin ID", this);
}

void SceneChanger::SceneSetting::SetState(bool flag) const {
    if (sunDirectionLight) Toggle(sunDirectionLight->gameObject(), flag);
    Toggle(terrain.get(), flag);
    for (const auto& item : items) Toggle(item.get(), flag);
    // Switching off leaves the render settings alone; otherwise a setting later in the list would
    // overwrite the look of the chosen one.
    if (flag) ApplyRenderSettingsToCurrentScene();
}

void SceneChanger::SceneSetting::ApplyRenderSettingsToCurrentScene() const {
    RenderSettings::SetSkybox(skybox.get());
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::SetSkybox(skybox.get());
}

void SceneChanger::SceneSetting::GetRenderSettingsFromCurrentScene() {
    skybox = RenderSettings::skybox();
    ambientMode = RenderSettings::ambientMode;
    ambientSkyColor = RenderSettings::ambientSkyColor;
    ambientEquatorColor = RenderSettings::ambientEquatorColor;
    ambientGroundColor = RenderSettings::ambientGroundColor;
    ambientIntensity = RenderSettings::ambientIntensity;
}

ENGINE_COMPONENT(SceneChanger)
