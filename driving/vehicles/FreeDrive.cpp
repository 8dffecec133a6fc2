/*
 * Moves the walker between being on foot and riding one vehicle at a time, and keeps the status
 * text, the camera and the driver figures in step. Start gives each door the Allow check, which
 * the door asks at the key press and again before it posts "RideCar" or "UnRideCar"; the handlers
 * of those names then make the switch. riding_ holds the door in use and landing_ a helicopter
 * door whose exit waits for touch-down. Update watches both, asks for the exit again after the
 * landing, and leaves at most one door enabled. StepOutSpot serves both the check and the placing
 * of the walker.
 */
#include "driving/vehicles/FreeDrive.h"

#include <cmath>

#include "driving/vehicles/Helicopter.h"
#include "driving/vehicles/VehicleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// The walker's room: half its width and height, and the steepest ground it stands on.
constexpr float kWalkerHalfWidth = 0.4f, kWalkerHalfHeight = 0.85f, kMinGroundNormalY = 0.7f;
// How far below the vehicle's bottom the ground may lie (more is a drop, not a step).
constexpr float kMaxStepDown = 1.5f;
constexpr float kMessageSeconds = 2;

// A null car, or one without a Helicopter, counts as not flying, so cars skip the landing step in
// Allow.
bool Flying(GameObject* car) {
    auto* heli = car ? car->GetComponent<Helicopter>() : nullptr;
    return heli && heli->state == Helicopter::HelicoperState::Fly;
}

// The vehicle's solid box in the world, from its colliders.
std::optional<Bounds> SolidBounds(GameObject* car) {
    // Stays empty when there is no enabled solid collider, and StepOutSpot then falls back on the
    // transform's position.
    std::optional<Bounds> all;
    for (Collider* c : car->GetComponentsInChildren<Collider>()) {
        if (c->isTrigger() || !c->enabled()) continue;
        Bounds b = c->bounds();
        // The first box is taken as it is; growing a default box instead would pull the world
        // origin into the result.
        if (all) all->Encapsulate(b);
        else all = b;
    }
    return all;
}
}  // namespace

void FreeDrive::Start() {
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->AddObserver(this, "RideCar");
    bus->AddObserver(this, "UnRideCar");
    // The helicopter's left stick exists from the start, pressed or not.
    for (const char* axis : {"LeftVertical", "LeftHorizontal"}) Input::SetAxis(axis, 0);
    // The callback tests self before it calls Allow; with an empty reference the switch is let
    // through.
    Ref<FreeDrive> self(this);
    for (auto& d : doors) {
        if (!d) continue;
        d->allow = [self](GoUpTriger& door, bool ride) { return !self || self->Allow(door, ride); };
        // Nobody rides at the start, so the driver figure stays hidden until RideCar shows it.
        SeatDriver(d->car.get(), false);
    }
    ShowState();
}

void FreeDrive::Show(const std::string& text, float seconds) {
    if (status) status->SetText(text);
    // A two-second message shown at time 10 ends at 12, when Update puts the state text back. -1
    // marks a text without an end, as ShowState's are.
    messageUntil_ = seconds > 0 ? Time::time() + seconds : -1;
}

void FreeDrive::ShowState() {
    // Landing is tested first because riding_ is still set while the helicopter comes down.
    if (landing_) return Show("Landing");
    if (!riding_ || !riding_->car) return Show("Walking");
    GameObject* car = riding_->car.get();
    Show((car->GetComponent<Helicopter>() ? "Flying " : "Driving ") + car->name);
}

void FreeDrive::SeatDriver(GameObject* car, bool seated) {
    if (!car) return;
    // The figure may have been switched off by an earlier call here, so the search has to take in
    // inactive children.
    if (auto* driver = car->GetComponentInChildren<DriverMan>(true)) driver->gameObject()->SetActive(seated);
}

// Tries each side in turn: a ray straight down finds the ground, then a walker-sized box standing
// on it must be free. Returns the feet position of the first side that passes, or nothing when all
// three fail.
std::optional<Vector3> FreeDrive::StepOutSpot(GameObject* car) const {
    if (!car) return std::nullopt;
    Transform* t = car->transform();
    std::optional<Bounds> box = SolidBounds(car);
    Vector3 centre = box ? box->center : t->position();
    Vector3 extents = box ? box->extents : Vector3::zero();
    float bottom = box ? box->min().y : t->position().y;
    Vector3 right = t->right(), back = -t->forward();
    // Flattened so that a leaning vehicle still gives level directions. One lying on its side has
    // a right axis that is nearly vertical and too short to normalize once flattened, so a world
    // axis stands in.
    right.y = back.y = 0;
    right = right.sqrMagnitude() > 1e-4f ? right.normalized() : Vector3::right();
    back = back.sqrMagnitude() > 1e-4f ? back.normalized() : Vector3::back();
    Quaternion facing = Quaternion::Euler(0, t->eulerAngles().y, 0);
    for (Vector3 dir : {right, -right, back}) {
        // Just clear of the vehicle's box along that side, never farther than stepOutDistance.
        float reach = std::fabs(dir.x) * extents.x + std::fabs(dir.z) * extents.z;
        // With the default stepOutDistance of 3 the gap is 0.4 + 0.6 = 1, which leaves 0.6 between
        // the walker's side and the box. With extents of 1 along x, a direction along x gives a
        // spot 1 + 1 = 2 from the centre.
        float gap = Mathf::Min(stepOutDistance, kWalkerHalfWidth + 0.6f);
        Vector3 at = centre + dir * (reach + gap);
        RaycastHit ground;
        // The ray starts at least a walker's height above the vehicle's bottom. For a vehicle 1.2
        // high with its bottom at y 0, top is 1.7 and depth 1.7 + 1.5 = 3.2, so the ray ends at y
        // -1.5.
        float top = Mathf::Max(centre.y + extents.y, bottom + 2 * kWalkerHalfHeight);
        float depth = top - bottom + kMaxStepDown;
        if (!Physics::Raycast({at.x, top, at.z}, Vector3::down(), ground, depth, Physics::DefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore))
            continue;
        // Ground is fixed: not the vehicle, nor the roof of another one.
        if (ground.normal.y < kMinGroundNormalY || ground.collider->attachedRigidbody()) continue;
        Vector3 feet = ground.point;
        // The box is lifted by 0.05 so that flat ground under it is not counted as an obstacle.
        auto in = Physics::OverlapBox(feet + Vector3(0, kWalkerHalfHeight + 0.05f, 0),
                                      {kWalkerHalfWidth, kWalkerHalfHeight, kWalkerHalfWidth}, facing,
                                      Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
        // One solid collider outside the walker's own hierarchy blocks the spot; with no walker
        // set, any hit does.
        bool free = true;
        for (Collider* c : in)
            if (!walker || !c->transform()->IsChildOf(walker->transform())) free = false;
        if (free) return feet;
    }
    return std::nullopt;
}

// Besides answering, a refusal can show a message or start a helicopter's landing. A yes changes
// nothing here: riding_ is set and cleared by the notification handlers.
bool FreeDrive::Allow(GoUpTriger& door, bool ride) {
    GameObject* car = door.car.get();
    if (!car) return false;
    if (ride) {
        // While somebody rides, only the door in use gets a yes, so a second vehicle cannot be
        // entered.
        if (riding_) return riding_.get() == &door;
        // Checked again when the fade ends: the walker may have walked off meanwhile.
        if (!walker || !walker->gameObject()->activeInHierarchy()) return false;
        // Measured to the vehicle's origin, not to its side or its door.
        Vector3 d = car->transform()->position() - walker->transform()->position();
        if (d.magnitude() > getInDistance) {
            Show("Too far from the " + car->name, kMessageSeconds);
            return false;
        }
        return true;
    }
    // The C key pressed on foot beside an enabled door ends here.
    if (riding_.get() != &door) return false;
    if (Flying(car)) {
        // Nobody jumps out of a helicopter: it lands itself, then the door opens.
        car->GetComponent<Helicopter>()->autoLand = true;
        // Remembered so that Update can repeat this refused request after the touch-down.
        landing_ = &door;
        ShowState();
        return false;
    }
    // The spot is not kept, since the vehicle may move during the fade; UnRideCar works it out
    // afresh.
    if (!StepOutSpot(car)) {
        Show("No room to get out here", kMessageSeconds);
        return false;
    }
    return true;
}

namespace {
// Keys for the helicopter's left stick; on-screen controls write the same axes.
void KeyAxis(const char* axis, KeyCode minus, KeyCode plus) {
    bool m = Input::GetKey(minus), p = Input::GetKey(plus);
    // Both keys together cancel to 0. With neither held, the axis is written just once, as 0 on
    // release, so a value set by an on-screen stick is left alone.
    if (m || p) Input::SetAxis(axis, (p ? 1.f : 0.f) - (m ? 1.f : 0.f));
    else if (Input::GetKeyUp(minus) || Input::GetKeyUp(plus)) Input::SetAxis(axis, 0);
}
}  // namespace

void FreeDrive::Update() {
    // Q gives -1, which makes the helicopter climb, and E gives 1, which sinks it.
    KeyAxis("LeftVertical", KeyCode::Q, KeyCode::E);
    KeyAxis("LeftHorizontal", KeyCode::Z, KeyCode::X);
    if (messageUntil_ >= 0 && Time::time() >= messageUntil_) ShowState();
    // The wait ends when the helicopter has left the Fly state or its car is gone. landing_ is
    // cleared first so that ShowState no longer reads "Landing", and ShowState runs before Request
    // so that it does not overwrite a "No room" message.
    if (landing_ && (!landing_->car || !Flying(landing_->car.get()))) {
        Ref<GoUpTriger> door = landing_;
        landing_ = nullptr;
        ShowState();
        if (door && door == riding_) door->Request(false);
    }
    // One door listens at a time: the one in use, else the nearest within reach.
    GoUpTriger* open = riding_.get();
    // With best starting at getInDistance, vehicles at 4 and 3 both qualify and the one at 3 wins.
    // With none in range open stays null and the loop below switches the doors off.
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

// Runs after the door's second check. A sender that is no door, a door without a car, and a second
// door during a ride are ignored.
void FreeDrive::RideCar(NotificationCenter::Notification* n) {
    auto* door = n ? dynamic_cast<GoUpTriger*>(n->sender.get()) : nullptr;
    if (!door || !door->car || (riding_ && riding_.get() != door)) return;
    riding_ = door;
    if (walker) walker->gameObject()->SetActive(false);
    // The door itself switches on a VehicleController only, so the helicopter gets its flag here.
    if (auto* heli = door->car->GetComponent<Helicopter>()) heli->isCanUse = true;
    SeatDriver(door->car.get(), true);
    if (follow) follow->target = door->car->transform();
    View(door->car->name);
    ShowState();
}

void FreeDrive::View(const std::string& preset) {
    // A view of that name when the camera has one (the helicopter's sits farther back).
    if (follow && follow->ReturnCamera(preset)) follow->ChangeCameraByName(preset);
}

void FreeDrive::UnRideCar(NotificationCenter::Notification* n) {
    auto* door = n ? dynamic_cast<GoUpTriger*>(n->sender.get()) : nullptr;
    // Once riding_ is cleared, a repeated notification for the same door stops here.
    if (!door || door != riding_.get()) return;
    GameObject* car = door->car.get();
    std::optional<Vector3> spot = StepOutSpot(car);
    if (!spot) {
        // Checked before the fade began; a spot taken meanwhile keeps the walker in.
        Log::Warning("FreeDrive: no free ground beside " + car->name + "; staying in");
        // DoUnRide cleared this flag before it posted, so it is set back or the car would ignore
        // its driver. A helicopter's flag is cleared further down and is still set at this point.
        if (auto* vc = car->GetComponent<VehicleController>()) vc->isCanUse = true;
        Show("No room to get out here", kMessageSeconds);
        return;
    }
    riding_ = nullptr;
    landing_ = nullptr;
    if (auto* heli = car->GetComponent<Helicopter>()) heli->isCanUse = false;
    SeatDriver(car, false);
    if (walker) {
        // Upright, facing the way the vehicle faces.
        walker->transform()->SetPosition(*spot + Vector3(0, 0.05f, 0));
        walker->transform()->SetRotation(Quaternion::Euler(0, car->transform()->eulerAngles().y, 0));
        // Done before the walker is switched on, so that a fall stored before the ride does not
        // carry into its first step.
        walker->ResetFall();
        walker->gameObject()->SetActive(true);
        if (follow) follow->target = walker->transform();
    }
    View("Walker");
    ShowState();
}

void FreeDrive::Reflect(TypeInfo<FreeDrive>& t) {
    // RideCar and UnRideCar are registered because Start names them to the bus as strings.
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
