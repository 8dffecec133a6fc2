/*
 * Decides when a vehicle is parked, and reports when it leaves the area, hits a dead zone or
 * crosses a finish that ends in a crash. The bay's triggers just count "ParkCube" colliders;
 * ParkArea reads those counts each frame, times how long the vehicle stands still and, once done,
 * sends "ParkOK" to its own object and posts a notification. The other volumes act directly on
 * contact, through the notification centre or the level rules.
 */
#include "driving/missions/ParkArea.h"

#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
GameObject* AreaObjectOf(Collider* c) { return c ? c->gameObject() : nullptr; }
// Bays and dead zones react to the cube by its object name, while the outside and finish checks
// use the "Player" tag. Renaming the cube would stop parking from being detected.
bool IsCube(GameObject* go) { return go && go->name == "ParkCube"; }
bool IsParkingPlayer(GameObject* go) { return go && go->CompareTag("Player"); }
void PostArea(Component* sender, const std::string& name) {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, name);
}
}  // namespace

// ---- bay triggers ----

void ParkTriger::Enter(Transform* cube) {
    hitCount += 1;
    target = cube;
}

void ParkTriger::Leave(Transform*) {
    hitCount -= 1;
    target = nullptr;
}

void ParkTriger::OnTriggerEnter(Collider* other) {
    if (IsCube(AreaObjectOf(other))) Enter(other->transform());
}

void ParkTriger::OnTriggerExit(Collider* other) {
    if (IsCube(AreaObjectOf(other))) Leave(other->transform());
}

void ParkTriger::Reflect(TypeInfo<ParkTriger>& t) {
    t.field("hitCount", &ParkTriger::hitCount).field("target", &ParkTriger::target);
}

ENGINE_COMPONENT(ParkTriger)

// ---- the bay ----

void ParkArea::Start() {
    // This just warns. Without a centre Update does nothing, and an empty edge entry counts as
    // free.
    if (!center || Sides.size() != 4)
        Log::Warning("Parking bay " + gameObject()->name + " needs a centre and four edge triggers", this);
}

void ParkArea::DropBar() {
    // The ParkInfo is one component of the instantiated template, so the whole object has to go.
    if (bar) Destroy(bar->gameObject());
    bar = nullptr;
}

void ParkArea::Update() {
    if (succeed || !center) return;
    if (center->hitCount <= 0) {
        // Back in the bay, the measuring starts over.
        time = 0;
        progress = 0;
        DropBar();
        return;
    }
    Transform* cube = center->target.get();
    // The cube must be a direct child of the object that carries the Rigidbody; the body is not
    // searched for further up.
    Transform* car = cube ? cube->parent() : nullptr;
    Rigidbody* body = car ? car->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        // A second "ParkCube" left the centre while one stays, or the cube has no body above it:
        // nothing to measure.
        if (!warned_)
            Log::Warning(cube ? "Parking bay: the vehicle's ParkCube has no body above it"
                              : "Parking bay: no vehicle to measure while the centre is held",
                         this);
        warned_ = true;
        return;
    }
    Vector3 v = body->velocity();
    // Vertical speed is left out, so bouncing on the suspension does not count as driving. Speeds
    // of 0.05 along x and z give about 0.07 and pass; 0.1 and 0.05 give about 0.11 and restart the
    // timing.
    targetSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    bool edgesFree = true;
    for (auto& side : Sides)
        if (side && side->hitCount > 0) edgesFree = false;
    // Touching an edge or moving restarts the full wait, since still time is not added up over
    // several attempts. The bar object is kept for the next try; it goes when the centre is left
    // or the parking succeeds.
    if (!edgesFree || targetSpeed >= 0.1f) {
        time = 0;
        progress = 0;
        return;
    }
    if (!bar) {
        // The template is looked up first, so a project without "ParkInfo" still has a working
        // bay, just with no bar.
        GameObject* info = Resources::Resolve("ParkInfo", {".json"}).empty() ? nullptr : InstantiateResource("ParkInfo");
        bar = info ? info->GetComponent<ParkInfo>() : nullptr;
    }
    time += Time::deltaTime();
    if (time >= completeTime) {
        // Set before the messages go out; Update returns at the top from then on, so the bay
        // reports once.
        succeed = true;
        time = completeTime;
        DropBar();
        // The receiver gets the cube's object, not the vehicle's, which is why
        // BusParkMission::ParkOK looks for BusRoadInfo there. The any holds a GameObject pointer,
        // matching that method's parameter.
        gameObject()->SendMessage("ParkOK", std::any(cube->gameObject()), SendMessageOptions::DontRequireReceiver);
        PostArea(this, ParkCompleteSendMessge);
    }
    if (bar) bar->SetBar(progress);
    // After success time equals completeTime, so this gives exactly 1. The test avoids a division
    // by zero when completeTime is 0, in which case the first still frame completes the bay.
    progress = completeTime > 0 ? time / completeTime : 1;
}

void ParkArea::Reflect(TypeInfo<ParkArea>& t) {
    t.field("Sides", &ParkArea::Sides)
        .field("center", &ParkArea::center)
        .field("angle", &ParkArea::angle)
        .field("time", &ParkArea::time)
        .field("completeTime", &ParkArea::completeTime)
        .field("progress", &ParkArea::progress)
        .field("succeed", &ParkArea::succeed)
        .field("ParkCompleteSendMessge", &ParkArea::ParkCompleteSendMessge)
        .field("targetSpeed", &ParkArea::targetSpeed);
}

ENGINE_COMPONENT(ParkArea)

void ParkInfo::SetBar(float t) {
    fill = t;
    if (bar) bar->SetFillAmount(t);
}

void ParkInfo::Reflect(TypeInfo<ParkInfo>& t) { t.field("bar", &ParkInfo::bar); }

ENGINE_COMPONENT(ParkInfo)

// ---- area checks ----

void OutSideTriger::Touch(GameObject* other) {
    if (IsParkingPlayer(other)) PostArea(this, "OutSide");
}
void OutSideTriger::OnTriggerEnter(Collider* other) { Touch(AreaObjectOf(other)); }

ENGINE_COMPONENT(OutSideTriger)

void DeadZone::Touch(GameObject* other) {
    if (IsCube(other) && CarParkGameRule::single) CarParkGameRule::single->CarDead();
}
void DeadZone::OnTriggerEnter(Collider* other) { Touch(AreaObjectOf(other)); }
void DeadZone::OnTriggerExit(Collider* other) { Touch(AreaObjectOf(other)); }
void DeadZone::Reflect(TypeInfo<DeadZone>& t) { t.field("color", &DeadZone::color); }

ENGINE_COMPONENT(DeadZone)

void FinishToDeath::Touch(GameObject* other) {
    if (!IsParkingPlayer(other) || hasTriggerIn) return;
    // Set before the rules are looked up, so the first contact uses up the trigger and further
    // colliders of the same vehicle are ignored.
    hasTriggerIn = true;
    CarParkGameRule* rules = CarParkGameRule::single.get();
    if (rules && rules->carBlackBoard) rules->carBlackBoard->SetValue("finishToDeath", true);
    if (stuntAction.empty() || !rules || !rules->stuntUIControl) return;
    if (Behaviour* player = rules->stuntUIControl->motoStuntSkillConfigure.get()) {
        // The method is called by name with its argument in an any, so this code needs no
        // knowledge of the player's concrete type. The any holds a std::string copy of
        // stuntAction.
        std::any arg = stuntAction;
        CallMethod(player, "OnCurrentAction", &arg);
    }
}
void FinishToDeath::OnTriggerEnter(Collider* other) { Touch(AreaObjectOf(other)); }
void FinishToDeath::Reflect(TypeInfo<FinishToDeath>& t) {
    t.field("stuntAction", &FinishToDeath::stuntAction).field("hasTriggerIn", &FinishToDeath::hasTriggerIn);
}

ENGINE_COMPONENT(FinishToDeath)
ENGINE_COMPONENT(DangerTriger)
