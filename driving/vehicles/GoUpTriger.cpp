/*
 * Turns the V and C keys into a switch made in two steps: Request checks and starts a fade, and
 * the fade is given DoRide or DoUnRide by name, which check again, set the car's isCanUse and post
 * the notification. Listeners therefore find a VehicleController already switched when they run.
 */
#include "driving/vehicles/GoUpTriger.h"

#include <memory>

#include "core/bus/NotificationCenter.h"
#include "core/flow/FadeEffect.h"
#include "core/sound/SoundSetting.h"
#include "driving/vehicles/VehicleController.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"

using namespace engine;

void GoUpTriger::Request(bool ride) {
    if (!Allowed(ride)) return;
    FadeEffect::DoFade(1, gameObject(), ride ? "DoRide" : "DoUnRide", 0);
    SoundSetting::PlaySound("Ride", 1);
}

void GoUpTriger::Update() {
    if (Input::GetKeyDown(KeyCode::V)) Request(true);
    if (Input::GetKeyDown(KeyCode::C)) Request(false);
}

void GoUpTriger::Post(const char* name) {
    // The door goes along as the sender, from which FreeDrive's handlers get it back by a cast.
    auto data = std::make_shared<NotificationCenter::Hashtable>();
    (*data)["RideCar"] = static_cast<Component*>(this);
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(this, name, data);
}

void GoUpTriger::DoRide() {
    if (!Allowed(true)) return;
    // A vehicle of another kind (the helicopter) is switched by the scene on "RideCar".
    if (auto* vc = car ? car->GetComponent<VehicleController>() : nullptr) vc->isCanUse = true;
    Post("RideCar");
}

void GoUpTriger::DoUnRide() {
    if (!Allowed(false)) return;
    // Cleared before the post, so a listener that keeps the rider in has to set it again.
    if (auto* vc = car ? car->GetComponent<VehicleController>() : nullptr) vc->isCanUse = false;
    Post("UnRideCar");
}

void GoUpTriger::Reflect(TypeInfo<GoUpTriger>& t) {
    // Both methods must stay registered under these names, which Request passes as strings.
    t.field("car", &GoUpTriger::car).method("DoRide", &GoUpTriger::DoRide).method("DoUnRide", &GoUpTriger::DoUnRide);
}

void RideTriger::Reflect(TypeInfo<RideTriger>& t) { t.base<GoUpTriger>(); }

ENGINE_COMPONENT(GoUpTriger)
ENGINE_COMPONENT(RideTriger)
