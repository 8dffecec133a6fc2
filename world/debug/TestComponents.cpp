/*
 * Holds small behaviours for trying out engine features: finding objects by tag or name, listing
 * components by type name, respawning on a collision, logging triggers and outliving scene loads.
 * Each works on its own object or on what it looks up, and they share no state with one another.
 * Some only carry fields, and others are registered with nothing to do.
 */
#include "world/debug/TestComponents.h"

#include "core/helpers/ExtensityMethod.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

using ExtensityMethodLibrary::ExtensityMethod;

void FindObject::Update() {
    if (!DoOnce) return;
    // Cleared before the search, so a tag that finds nothing isn't tried again until DoOnce is set
    // back to true.
    DoOnce = false;
    if (auto* found = engine::GameObject::FindWithTag(tag)) ObjectName = found->name;
}

void FindObject::Reflect(engine::TypeInfo<FindObject>& t) {
    t.field("tag", &FindObject::tag).field("ObjectName", &FindObject::ObjectName).field("DoOnce", &FindObject::DoOnce);
}

void TriggerDraw::Reflect(engine::TypeInfo<TriggerDraw>& t) { t.field("color", &TriggerDraw::color); }

void DemoScript1::GetComponentList() {
    current = ExtensityMethod::GetComponentInChildren(gameObject(), targetTypeName, includeInactive);
    // Emptied first, so calling this again by name doesn't pile up duplicates.
    list.clear();
    for (auto* c : ExtensityMethod::GetComponentsInChildren(gameObject(), targetTypeName, includeInactive))
        list.emplace_back(c);
}

void DemoScript1::Reflect(engine::TypeInfo<DemoScript1>& t) {
    t.field("includeInactive", &DemoScript1::includeInactive)
        .field("targetTypeName", &DemoScript1::targetTypeName)
        .field("list", &DemoScript1::list)
        .field("current", &DemoScript1::current)
        .method("GetComponentList", &DemoScript1::GetComponentList);
}

void RespawnController::OnCollisionEnter(const engine::Collision& c) {
    // The set check comes first, since an unset collider would otherwise equal a collision that
    // carries a null one.
    if (RespawnCollider && c.collider == RespawnCollider.get()) Spawn();
}

void RespawnController::Spawn() {
    // The rectangle's second axis is the world's z.
    float x = engine::Random::Range(StartingRange.xMin(), StartingRange.xMax());
    // With the defaults, x and z fall between -5 and 5 and the height between 20 and 40.
    float y = engine::Random::Range(StartingMinHeight, StartingMaxHeight);
    float z = engine::Random::Range(StartingRange.yMin(), StartingRange.yMax());
    // Spawn sets the position only and makes no call to reset velocity.
    transform()->SetPosition({x, y, z});
}

void RespawnController::Reflect(engine::TypeInfo<RespawnController>& t) {
    t.field("StartingMinHeight", &RespawnController::StartingMinHeight)
        .field("StartingMaxHeight", &RespawnController::StartingMaxHeight)
        .field("StartingRange", &RespawnController::StartingRange)
        .field("RespawnCollider", &RespawnController::RespawnCollider)
        .method("Spawn", &RespawnController::Spawn);
}

void Ctrl::Start() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->SetVelocity({10, 0, 0});
}

void CubeRwst::OnTriggerEnter(engine::Collider* other) {
    if (other) engine::Log::Info(other->gameObject()->name);
}

void Dontde::Start() { engine::DontDestroyOnLoad(gameObject()); }

// DestroyImmediate is needed here: with a destroy put off to the end of the frame, Find would keep
// returning the same object and the loop would never end.
void Dontde::sas() {
    // Find only sees active objects, so each pass takes the next one.
    while (auto* tree = engine::GameObject::Find("Tree")) engine::DestroyImmediate(tree);
}

void Dontde::Reflect(engine::TypeInfo<Dontde>& t) { t.method("sas", &Dontde::sas); }

void DataFillHelper::Reflect(engine::TypeInfo<DataFillHelper>& t) {
    t.field("sourceText", &DataFillHelper::sourceText).field("resultText", &DataFillHelper::resultText);
}

ENGINE_COMPONENT(FindObject)
ENGINE_COMPONENT(TriggerDraw)
ENGINE_COMPONENT(DemoScript1)
ENGINE_COMPONENT(RespawnController)
ENGINE_COMPONENT(Ctrl)
ENGINE_COMPONENT(CubeRwst)
ENGINE_COMPONENT(Dontde)
ENGINE_COMPONENT(DataFillHelper)
ENGINE_COMPONENT(DemoScript2)
ENGINE_COMPONENT(MultipleTemplatesManager)
ENGINE_COMPONENT(ParseProjectSetting)
