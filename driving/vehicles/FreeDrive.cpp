#include "driving/vehicles/FreeDrive.h"

#include "driving/vehicles/Helicopter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"

using namespace engine;

void FreeDrive::Start() {
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->AddObserver(this, "RideCar");
    bus->AddObserver(this, "UnRideCar");
    Show("Walking");
}

void FreeDrive::Show(const std::string& text) {
    if (status) status->SetText(text);
}

namespace {
// Keys for the helicopter's left stick; on-screen controls write the same axes.
void KeyAxis(const char* axis, KeyCode minus, KeyCode plus) {
    bool m = Input::GetKey(minus), p = Input::GetKey(plus);
    if (m || p) Input::SetAxis(axis, (p ? 1.f : 0.f) - (m ? 1.f : 0.f));
    else if (Input::GetKeyUp(minus) || Input::GetKeyUp(plus)) Input::SetAxis(axis, 0);
}
}  // namespace

void FreeDrive::Update() {
    KeyAxis("LeftVertical", KeyCode::Q, KeyCode::E);
    KeyAxis("LeftHorizontal", KeyCode::Z, KeyCode::X);
    // One door listens at a time: the one in use, else the nearest within reach.
    GoUpTriger* open = riding_.get();
    if (!open && walker && walker->gameObject()->activeInHierarchy()) {
        float best = getInDistance;
        Vector3 at = walker->transform()->position();
        for (auto& d : doors) {
            if (!d || !d->car) continue;
            float dist = (d->car->transform()->position() - at).magnitude();
            if (dist < best) best = dist, open = d.get();
        }
    }
    for (auto& d : doors)
        if (d && d->enabled() != (d.get() == open)) d->SetEnabled(d.get() == open);
}

void FreeDrive::RideCar(NotificationCenter::Notification* n) {
    auto* door = n ? dynamic_cast<GoUpTriger*>(n->sender.get()) : nullptr;
    if (!door || !door->car || (riding_ && riding_.get() != door)) return;
    riding_ = door;
    if (walker) walker->gameObject()->SetActive(false);
    if (auto* heli = door->car->GetComponent<Helicopter>()) heli->isCanUse = true;
    if (follow) follow->target = door->car->transform();
    Show((door->car->GetComponent<Helicopter>() ? "Flying " : "Driving ") + door->car->name);
}

void FreeDrive::UnRideCar(NotificationCenter::Notification* n) {
    auto* door = n ? dynamic_cast<GoUpTriger*>(n->sender.get()) : nullptr;
    if (!door || door != riding_.get()) return;
    riding_ = nullptr;
    Transform* car = door->car->transform();
    if (auto* heli = door->car->GetComponent<Helicopter>()) heli->isCanUse = false;
    if (walker) {
        // Beside the driver's door, upright, facing the way the vehicle faces.
        Vector3 side = car->right();
        side.y = 0;
        side = side.sqrMagnitude() > 1e-4f ? side.normalized() : Vector3::right();
        walker->transform()->SetPosition(car->position() + side * stepOutDistance + Vector3(0, 0.5f, 0));
        walker->transform()->SetRotation(Quaternion::Euler(0, car->eulerAngles().y, 0));
        walker->ResetFall();
        walker->gameObject()->SetActive(true);
        if (follow) follow->target = walker->transform();
    }
    Show("Walking");
}

void FreeDrive::Reflect(TypeInfo<FreeDrive>& t) {
    t.field("walker", &FreeDrive::walker)
        .field("follow", &FreeDrive::follow)
        .field("status", &FreeDrive::status)
        .field("doors", &FreeDrive::doors)
        .field("getInDistance", &FreeDrive::getInDistance)
        .field("stepOutDistance", &FreeDrive::stepOutDistance)
        .method("RideCar", &FreeDrive::RideCar)
        .method("UnRideCar", &FreeDrive::UnRideCar);
}

ENGINE_COMPONENT(FreeDrive)
