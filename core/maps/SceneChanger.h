/*
 * Describes a scene component whose looks are data: each SceneSetting bundles the objects and
 * lighting of one map, and the scene record picks among them by name. Reflect registers the
 * materials and settings with the engine's type information, along with the two methods that apply
 * or capture a look.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/SceneDataRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

// Dresses the level scene for the chosen map: the scenery materials get the map's textures
// and the map's look (sun, terrain, props, sky and ambient light) is switched on.
class SceneChanger : public engine::Behaviour {
public:
    // One map's look. Objects are held by reference and switched on or off, while the lighting
    // values are copies that are written to the global RenderSettings.
    struct SceneSetting {
        // Compared exactly with the record's sceneName; a setting that does not match is switched
        // off.
        std::string sceneName;
        engine::Ref<engine::Light> sunDirectionLight;
        engine::Ref<engine::GameObject> terrain;
        std::vector<engine::Ref<engine::GameObject>> items;
        engine::Ref<engine::Material> skybox;
        // These defaults, a sky mode with mid-grey ambient colours at intensity 1, are what an
        // entry has until its fields are set or captured.
        engine::AmbientMode ambientMode = engine::AmbientMode::Skybox;
        engine::Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
        engine::Color ambientEquatorColor{0.5f, 0.5f, 0.5f, 1};
        engine::Color ambientGroundColor{0.5f, 0.5f, 0.5f, 1};
        float ambientIntensity = 1;

        // Const because it changes the scene, not the setting; only the capturing method below
        // writes to the members.
        void SetState(bool flag) const;
        void ApplyRenderSettingsToCurrentScene() const;
        void GetRenderSettingsFromCurrentScene();

        // A field added to the struct needs an entry here as well as a line in both the apply and
        // the capture method, or it drops out of one of them.
        static void Reflect(engine::TypeInfo<SceneSetting>& t) {
            t.field("sceneName", &SceneSetting::sceneName)
                .field("sunDirectionLight", &SceneSetting::sunDirectionLight)
                .field("terrain", &SceneSetting::terrain)
                .field("items", &SceneSetting::items)
                .field("skybox", &SceneSetting::skybox)
                .field("ambientMode", &SceneSetting::ambientMode)
                .field("ambientSkyColor", &SceneSetting::ambientSkyColor)
                .field("ambientEquatorColor", &SceneSetting::ambientEquatorColor)
                .field("ambientGroundColor", &SceneSetting::ambientGroundColor)
                .field("ambientIntensity", &SceneSetting::ambientIntensity);
        }
    };

    engine::Ref<engine::Material> road, cliff, two, ground, bottom;
    // Not registered in Reflect: Awake fills it from the user's nowScene. While it is none, both
    // methods below return without doing anything.
    std::shared_ptr<SceneDataRecord> data;
    std::vector<SceneSetting> sceneSettings;
    // The chosen map's skin; kept across scenes for the garage's dressing.
    static inline int index = 0;

    void Awake() override;
    // Can be called again after data has been changed, since it sets every material and setting
    // anew.
    void FreashScene();
    void GetSkinIDSceneData();

    static void Reflect(engine::TypeInfo<SceneChanger>& t) {
        t.field("road", &SceneChanger::road)
            .field("cliff", &SceneChanger::cliff)
            .field("two", &SceneChanger::two)
            .field("ground", &SceneChanger::ground)
            .field("bottom", &SceneChanger::bottom)
            .field("sceneSettings", &SceneChanger::sceneSettings)
            .method("FreashScene", &SceneChanger::FreashScene)
            .method("GetSkinIDSceneData", &SceneChanger::GetSkinIDSceneData);
    }
};
