#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"

namespace engine {
class InputField;
class RectTransform;
class Text;
}  // namespace engine

// The demo screen of the advertising hub: interstitials on arrival, rate-me, analytics,
// direct scene loads, the time scale and a reset of every stored preference.
class SDKDemoScene : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> dot;
    float speed = 30;
    std::string coverSceneName;
    std::string gameScenName;
    engine::Vector3 targetPosition;
    static inline int count = 0;
    engine::Ref<engine::InputField> levelInputField;
    engine::Ref<engine::InputField> levelIndexInputField;
    engine::Ref<engine::Text> timeScaleText;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowAd();
    void LevelIndexChange();
    void LoadCoverScene();
    void LoadGameScene();
    void LoadLevel(const std::string& sceneName);
    void Reload();
    void TriggerComplete();
    void ShowWinmenuButton();
    void ShowRateme();
    void ResetShowRateme();
    void SetTimeScaleFreeze();
    void SetTimeScaleNormal();
    void QuitGame();
    void TestAnalytics();
    void TestAnalytics(const std::string& eventName);
    void DeleteAllStoredPrefs();

    static void Reflect(engine::TypeInfo<SDKDemoScene>& t);
};
