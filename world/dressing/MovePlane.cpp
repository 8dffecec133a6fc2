/*
 * Moves a platform round a loop of points and carries a rider with it. Update moves the platform
 * and adds each frame's displacement to uncarried_, and FixedUpdate hands that sum to the rider,
 * which bridges the two different call rates. The trigger callbacks choose the rider, and entering
 * also books the delayed SetMove that lets the platform go.
 */
#include "world/dressing/MovePlane.h"

#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace {
bool IsPlayer(engine::Collider* c) { return c && c->gameObject()->CompareTag("Player"); }
}  // namespace

// Without this the first Update would count the way from the stored oldPosition as travel and push
// a rider by it.
void MovePlane::Start() { oldPosition = transform()->position(); }

void MovePlane::OnTriggerEnter(engine::Collider* other) {
    if (!IsPlayer(other)) return;
    target = other->gameObject();
    // Leaving the trigger doesn't cancel this call, and no method of this class clears move again.
    Invoke("SetMove", 1);
}

void MovePlane::OnTriggerExit(engine::Collider* other) {
    if (IsPlayer(other) && target.get() == other->gameObject()) target = nullptr;
}

void MovePlane::Update() {
    float dt = engine::Time::deltaTime();
    if (move && !points.empty()) {
        // nowIndex is a reflected field, so it may arrive outside the list.
        if (nowIndex < 0 || nowIndex >= static_cast<int>(points.size())) nowIndex = 0;
        if (engine::Transform* goal = points[static_cast<size_t>(nowIndex)].get()) {
            engine::Vector3 p = engine::Vector3::MoveTowards(transform()->position(), goal->position(), speed * dt);
            transform()->SetPosition(p);
            // The modulo closes the loop: with 3 points, index 2 is followed by 0. An empty slot
            // is passed over the same way, one per frame.
            if ((p - goal->position()).magnitude() < kReach) nowIndex = (nowIndex + 1) % static_cast<int>(points.size());
        } else {
            nowIndex = (nowIndex + 1) % static_cast<int>(points.size());
        }
    }
    engine::Vector3 p = transform()->position();
    // A paused frame leaves the last velocity standing.
    if (dt > 0) moveVecSpeed = (p - oldPosition) / dt;
    uncarried_ += p - oldPosition;
    oldPosition = p;
}

void MovePlane::FixedUpdate() {
    engine::Vector3 step = uncarried_;
    // Emptied even without a rider, so that one who boards later isn't moved by distance covered
    // before.
    uncarried_ = engine::Vector3::zero();
    engine::GameObject* rider = target.get();
    if (!rider) return;
    // The collider may sit on a child, so the whole hierarchy is moved from its root.
    engine::Transform* root = rider->transform()->root();
    // The rider gets exactly the distance the platform went, so it never creeps off at any
    // frame rate.
    if (auto* body = root->GetComponent<engine::Rigidbody>())
        body->SetPosition(body->position() + step);
    else
        root->SetPosition(root->position() + step);
}

void MovePlane::Reflect(engine::TypeInfo<MovePlane>& t) {
    t.field("target", &MovePlane::target)
        .field("points", &MovePlane::points)
        .field("speed", &MovePlane::speed)
        .field("nowIndex", &MovePlane::nowIndex)
        .field("moveVecSpeed", &MovePlane::moveVecSpeed)
        .field("move", &MovePlane::move)
        .field("oldPosition", &MovePlane::oldPosition)
        .method("SetMove", &MovePlane::SetMove);
}

ENGINE_COMPONENT(MovePlane)
