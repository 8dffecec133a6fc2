#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

// The rate-me hook after a level. The prompt itself is not there yet: every completed level
// calls back at once.
class RatemeLevelHandler : public engine::Behaviour {
public:
    std::string completedLevelId;

    static RatemeLevelHandler* Instance();
    void CompleteLevel(const std::string& levelId, std::function<void()> callBack);

    static void Reflect(engine::TypeInfo<RatemeLevelHandler>& t);

private:
    static inline engine::Ref<RatemeLevelHandler> instance;
};
