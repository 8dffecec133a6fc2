/*
 * Keeps the list of enabled projectors and registers the fields of projectors and lens flares. A
 * projector enters the list in OnEnable and leaves it in OnDisable, handing over its enabledSlot_
 * both times, and allProjectors reads the list.
 */
#include "engine/render/Projector.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {
// A static inside the function is built on first use, so the list exists whatever order startup
// code runs in.
EnabledList<Projector>& EnabledProjectors() {
    static EnabledList<Projector> list;
    return list;
}
}  // namespace

// A reset empties the list, so it keeps no projector from before.
ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { EnabledProjectors().Clear(); });
}

void Projector::OnEnable() { EnabledProjectors().Add(this, enabledSlot_); }

void Projector::OnDisable() { EnabledProjectors().Remove(this, enabledSlot_); }

std::vector<Projector*> Projector::allProjectors() { return EnabledProjectors().InOrder(); }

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
