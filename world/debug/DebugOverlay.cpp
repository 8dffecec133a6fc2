#include "world/debug/DebugOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/TypeRegistry.h"

void DebugOverlay::Update() {
    if (viewer_) return;
    // The level builds its vehicle after the count-down starts; keep looking until it is there.
    engine::GameObject* vehicle = engine::GameObject::FindWithTag(vehicleTag);
    if (!vehicle) return;
    engine::Component* v = vehicle->GetComponent(viewerType);
    if (!v) v = vehicle->AddComponent(viewerType);
    if (!v) {
        engine::Log::Warning("DebugOverlay: no component type " + viewerType);
        SetEnabled(false);
        return;
    }
    engine::CallMethod(v, "Reset", nullptr);
    std::any flag = showGUIInfo;
    engine::CallMethod(v, "SetShowGUIInfo", &flag);
    viewer_ = v;
}

void DebugOverlay::Reflect(engine::TypeInfo<DebugOverlay>& t) {
    t.field("vehicleTag", &DebugOverlay::vehicleTag)
        .field("viewerType", &DebugOverlay::viewerType)
        .field("showGUIInfo", &DebugOverlay::showGUIInfo);
}

ENGINE_COMPONENT(DebugOverlay)
