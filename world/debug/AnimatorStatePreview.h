#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class Animator;
}

// Plays or cross-fades an animator's states by name while a rider or prop is set up.
class AnimatorStatePreview : public engine::Behaviour {
public:
    std::vector<std::string> stateList;
    std::vector<std::string> animationClips;  // clip names; the engine keeps no clip objects yet
    engine::Ref<engine::Animator> targetAnimator;
    float crossfadeTime = 0.5f;

    void PlayState(const std::string& stateName);
    void CrossState(const std::string& stateName, float transitionDuration);
    // The text after the last "/", else after the last "\", else the text itself.
    static std::string GetFileName(const std::string& source);
    template <typename T>
    static std::vector<T*> GetSelectedTypeObject() {
        return {};
    }

    static void Reflect(engine::TypeInfo<AnimatorStatePreview>& t);

private:
    void CrossStateDefault(const std::string& stateName) { CrossState(stateName, crossfadeTime); }
};
