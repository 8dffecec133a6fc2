#pragma once
#include <cstdint>
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings for a whole subtree: the alpha multiplies down the tree, interactable false
// switches off the controls below, blocksRaycasts false lets the pointer pass through.
// A group with ignoreParentGroups is not affected by the groups above it.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups on the object and above it.
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsAllowRaycasts(const GameObject* go);
    // Changes when what GroupsAllowInteraction could answer may have changed: a group's
    // interactable, ignoreParentGroups or enabled, groups coming or going, the hierarchy.
    // Looked at once a frame.
    static uint64_t InteractionVersion();

    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

}  // namespace engine
