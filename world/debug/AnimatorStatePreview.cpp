/*
 * Forwards state names to the target animator, either at once or with a cross-fade, and does
 * nothing when no animator is set.
 */
#include "world/debug/AnimatorStatePreview.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registration.h"

void AnimatorStatePreview::PlayState(const std::string& stateName) {
    if (targetAnimator) targetAnimator->Play(stateName);
}

void AnimatorStatePreview::CrossState(const std::string& stateName, float transitionDuration) {
    if (targetAnimator) targetAnimator->CrossFade(stateName, transitionDuration);
}

// Backslashes count only when there is no forward slash: "a/b\c" gives "b\c", and a trailing slash
// gives an empty string.
std::string AnimatorStatePreview::GetFileName(const std::string& source) {
    if (auto slash = source.rfind('/'); slash != std::string::npos) return source.substr(slash + 1);
    if (auto back = source.rfind('\\'); back != std::string::npos) return source.substr(back + 1);
    return source;
}

// CrossState is registered through the one-argument wrapper, so a call by name takes its duration
// from crossfadeTime.
void AnimatorStatePreview::Reflect(engine::TypeInfo<AnimatorStatePreview>& t) {
    t.field("stateList", &AnimatorStatePreview::stateList)
        .field("animationClips", &AnimatorStatePreview::animationClips)
        .field("targetAnimator", &AnimatorStatePreview::targetAnimator)
        .field("crossfadeTime", &AnimatorStatePreview::crossfadeTime)
        .method("PlayState", &AnimatorStatePreview::PlayState)
        .method("CrossState", &AnimatorStatePreview::CrossStateDefault);
}

ENGINE_COMPONENT(AnimatorStatePreview)
