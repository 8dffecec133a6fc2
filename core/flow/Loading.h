#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"

// The loading scene: loads Loading::loadName asynchronously with progress, or
// after its keep time through the fade overlay (timed mode).
class Loading : public engine::Behaviour {
public:
    static inline std::string loadName;
    std::shared_ptr<engine::AsyncOperation> async;
    float value = 0;
    float keepTime = 0;
    bool isAsync = true;
    float totleTime = 0;
    bool isStart = false;

    // The target is stored even when the changer drops the request.
    static void LoadScene(const std::string& sceneName, const std::string& loadingScene);

    void Start() override;
    void Update() override;
    void StartLoadScene();

    static void Reflect(engine::TypeInfo<Loading>& t);

private:
    engine::Routine LoadTarget();
};
