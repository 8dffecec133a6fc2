#include "driving/traffic/AICar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

using namespace engine;

Rigidbody* AICar::Body() {
    if (!targetRigidbody) targetRigidbody = GetComponent<Rigidbody>();
    return targetRigidbody.get();
}

void AICar::Update() {
    if (!point) return;
    Transform* me = transform();
    Vector3 to = point->transform()->position() - me->position();
    Vector3 flat{to.x, 0, to.z};
    if (flat.sqrMagnitude() > 1e-6f) {
        float yaw = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
        me->SetRotation(Quaternion::RotateTowards(me->rotation(), Quaternion::Euler(0, yaw, 0), Time::deltaTime() * 100));
    }
    if (to.magnitude() < 3) {
        point = point->next;
        if (!point) stopped_ = true;
    }
}

void AICar::FixedUpdate() {
    Rigidbody* rb = Body();
    if (!rb) return;
    if (stopped_ && !point) {
        Vector3 v = rb->velocity();
        rb->SetVelocity({0, std::min(v.y, 0.f), 0});
    } else {
        stopped_ = false;
        rb->SetVelocity(transform()->forward() * kSpeed);
    }
    rb->AddForce(-transform()->up() * 10000, ForceMode::Force);
}

void AICar::Reflect(TypeInfo<AICar>& t) {
    t.field("point", &AICar::point).field("targetRigidbody", &AICar::targetRigidbody);
}

ENGINE_COMPONENT(AICar)
