#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class RectTransform;

// Sizes its own rect to what its layout elements (a text, a layout group) ask for.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
    void Awake() override;

    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<ContentSizeFitter>& t);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ContentSizeFitter::FitMode,
                  {"Unconstrained", engine::ContentSizeFitter::FitMode::Unconstrained},
                  {"MinSize", engine::ContentSizeFitter::FitMode::MinSize},
                  {"PreferredSize", engine::ContentSizeFitter::FitMode::PreferredSize})
