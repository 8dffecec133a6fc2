#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

class ColorShow;
class RectTransformInfoViewer;
namespace engine {
class Text;
}

// Puts what the info viewers hold on the info viewers' screen, since they keep their values
// only for whoever looks at them.
class InfoViewerReadout : public engine::Behaviour {
public:
    engine::Ref<RectTransformInfoViewer> layout;
    engine::Ref<engine::Text> layoutText;
    engine::Ref<ColorShow> colour;
    engine::Ref<engine::Text> colourText;

    void LateUpdate() override;
    static void Reflect(engine::TypeInfo<InfoViewerReadout>& t);
};
