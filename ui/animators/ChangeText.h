#pragma once
// Rotating tips: shows the next of its strings every changetime seconds of game time, fading it in.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class ChangeText : public engine::Behaviour {
public:
    std::vector<std::string> strs;
    int nowIndex = 0;
    float changetime = 2;
    engine::Ref<engine::Text> textComponent;

    // Shows the next string and schedules the one after.
    void Change();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<ChangeText>& t);
};
