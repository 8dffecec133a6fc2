/*
 * Reaches from an overlay into the level beneath it by polling. Each Update tries to put the
 * viewer on the tagged vehicle and to resolve the links still open, since the level's objects may
 * appear later than the overlay. Components and fields are reached by registered name through the
 * type registry, so this code needs none of their headers. A missing object is waited for, while a
 * wrong type or field name is reported once and given up.
 */
#include "world/debug/DebugOverlay.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/TypeRegistry.h"

namespace {
// Hands one found object to a field reader as the target of {"$ref": ...}.
struct OneRef : engine::ReadContext {
    engine::Object* target = nullptr;
    engine::Object* ResolveRef(const engine::Json&) override { return target; }
    engine::Object* LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
};

// Depth first with the root itself included, so a parent beats its children and the first match in
// child order wins.
engine::Component* FindUnder(engine::GameObject* root, const std::string& type) {
    if (auto* c = root->GetComponent(type)) return c;
    for (int i = 0; i < root->transform()->childCount(); ++i)
        if (auto* c = FindUnder(root->transform()->GetChild(i)->gameObject(), type)) return c;
    return nullptr;
}
}  // namespace

void DebugOverlay::Update() {
    AttachViewer();
    for (Link& link : links)
        if (!link.done) Bind(link);
}

void DebugOverlay::AttachViewer() {
    if (viewer_ || viewerFailed_ || viewerType.empty()) return;
    // The level builds its vehicle after it starts; keep looking until it is there.
    engine::GameObject* vehicle = engine::GameObject::FindWithTag(vehicleTag);
    if (!vehicle) return;
    engine::Component* v = vehicle->GetComponent(viewerType);
    if (!v) v = vehicle->AddComponent(viewerType);
    if (!v) {
        engine::Log::Warning("DebugOverlay: no component type " + viewerType);
        // Without this flag the lookup and the warning would repeat every frame.
        viewerFailed_ = true;
        return;
    }
    engine::CallMethod(v, "Reset", nullptr);
    std::any flag = showGUIInfo;
    engine::CallMethod(v, "SetShowGUIInfo", &flag);
    viewer_ = v;
}

void DebugOverlay::Bind(Link& link) {
    engine::GameObject* source = engine::GameObject::Find(link.source);
    if (!source) return;
    // Set before the checks below, so a link that fails them warns once instead of every frame.
    link.done = true;
    engine::Component* target = FindUnder(gameObject(), link.component);
    const engine::TypeDesc* desc = target ? engine::TypeRegistry::Get().Find(link.component) : nullptr;
    const engine::FieldDesc* field = desc ? desc->FindField(link.field) : nullptr;
    if (!field || !field->read) {
        engine::Log::Warning("DebugOverlay: nothing to link at " + link.component + "." + link.field);
        return;
    }
    OneRef ctx;
    ctx.target = source;
    if (!link.sourceComponent.empty()) {
        ctx.target = source->GetComponent(link.sourceComponent);
        if (!ctx.target) {
            engine::Log::Warning("DebugOverlay: " + link.source + " has no " + link.sourceComponent);
            return;
        }
    }
    // The reader gets a reference built on the spot, which ctx answers with the object already
    // found, whatever name it holds.
    field->read(target, engine::Json{{"$ref", link.source}}, ctx);
}

void DebugOverlay::Link::Reflect(engine::TypeInfo<Link>& t) {
    t.field("component", &Link::component)
        .field("field", &Link::field)
        .field("source", &Link::source)
        .field("sourceComponent", &Link::sourceComponent);
}

void DebugOverlay::Reflect(engine::TypeInfo<DebugOverlay>& t) {
    t.field("vehicleTag", &DebugOverlay::vehicleTag)
        .field("viewerType", &DebugOverlay::viewerType)
        .field("showGUIInfo", &DebugOverlay::showGUIInfo)
        .field("links", &DebugOverlay::links);
}

ENGINE_COMPONENT(DebugOverlay)
