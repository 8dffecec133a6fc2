#include "services/rateme/RatemeLevelHandler.h"

#include "engine/core/Registration.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

RatemeLevelHandler* RatemeLevelHandler::Instance() {
    if (instance) return instance.get();
    GameObject* go = GameObject::Create("RatemeLevelHandler");
    DontDestroyOnLoad(go);
    instance = go->AddComponent<RatemeLevelHandler>();
    return instance.get();
}

void RatemeLevelHandler::CompleteLevel(const std::string& levelId, std::function<void()> callBack) {
    completedLevelId = levelId;
    if (callBack) callBack();
}

void RatemeLevelHandler::Reflect(TypeInfo<RatemeLevelHandler>& t) {
    t.field("completedLevelId", &RatemeLevelHandler::completedLevelId);
}

ENGINE_COMPONENT(RatemeLevelHandler)
