#include "engine/render/Projector.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
std::vector<Ref<Projector>>& EnabledProjectors() {
    static std::vector<Ref<Projector>> list;
    return list;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { EnabledProjectors().clear(); });
}

void Projector::OnEnable() {
    std::erase_if(EnabledProjectors(), [this](const Ref<Projector>& p) { return !p || p.get() == this; });
    EnabledProjectors().push_back(this);
}

void Projector::OnDisable() {
    std::erase_if(EnabledProjectors(), [this](const Ref<Projector>& p) { return !p || p.get() == this; });
}

std::vector<Projector*> Projector::allProjectors() {
    std::vector<Projector*> out;
    for (auto& p : EnabledProjectors())
        if (p && p->isActiveAndEnabled()) out.push_back(p.get());
    return out;
}

void Projector::Reflect(TypeInfo<Projector>& t) {
    t.field("nearClipPlane", &Projector::nearClipPlane)
        .field("farClipPlane", &Projector::farClipPlane)
        .field("fieldOfView", &Projector::fieldOfView)
        .field("aspectRatio", &Projector::aspectRatio)
        .field("orthographic", &Projector::orthographic)
        .field("orthographicSize", &Projector::orthographicSize)
        .field("material", &Projector::material)
        .field("ignoreLayers", &Projector::ignoreLayers);
}

void LensFlare::Reflect(TypeInfo<LensFlare>& t) {
    t.field("color", &LensFlare::color).field("brightness", &LensFlare::brightness).field("fadeSpeed", &LensFlare::fadeSpeed);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Projector, "Projector")
ENGINE_COMPONENT_AS(engine::LensFlare, "LensFlare")
