/*
 * Connects the component's settings to a Bullet rigid body that PhysicsWorld owns the timing of.
 * Setters check their input, store it in the component, and then either write straight to the live
 * body or tell the world that something changed. Until the body exists, velocity and sleep
 * requests are held in plain fields, and the getters answer from those. Enabling registers the
 * component with the world; disabling, destroying and the destructor take it out again. Forces are
 * not held back: they flush the world's pending work first and are dropped if there is still no
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Returns true in every case, so a setter can write "bad value && Refuse(...)" and log and leave
// in one condition.
bool Refuse(const Rigidbody* b, const char* what) {
    Log::Error(std::string("Rigidbody: refused a non-finite ") + what + " on " +
               (b->gameObject() ? b->gameObject()->name : std::string("?")));
    return true;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    // The world is reached only if it still exists, so a component that outlives it does not call
    // into it.
    if (state_ && state_->registered && PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}

// Being registered is not enough: the Bullet body can still be null then, so code that
// dereferences it tests this, while code that only notifies the world tests registered alone.
bool Rigidbody::Ready() const { return state_ && state_->registered && state_->body; }

Vector3 Rigidbody::velocity() const {
    return Ready() ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!IsFinite(v) && Refuse(this, "velocity")) return;
    velocity_ = v;
    if (Ready()) {
        btRigidBody* rb = state_->body.get();
        // Multiplying by the linear factor zeroes the frozen axes, since Bullet's setter stores
        // whatever it is given. With X frozen, (3, 0, 5) becomes (0, 0, 5).
        rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
        // A zero velocity does not wake a sleeping body; any other does, or the body would stay
        // put despite its new speed.
        if (v != Vector3::zero()) rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return Ready() ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!IsFinite(w) && Refuse(this, "angular velocity")) return;
    // The cap limits the length and keeps the axis: with the default of 7, (0, 10, 0) is stored as
    // (0, 7, 0).
    Vector3 capped = Vector3::ClampMagnitude(w, maxAngularVelocity_);
    angularVelocity_ = capped;
    if (Ready()) {
        btRigidBody* rb = state_->body.get();
        rb->setAngularVelocity(ToBt(capped) * rb->getAngularFactor());
        if (w != Vector3::zero()) rb->activate(true);
    }
}

void Rigidbody::SetMass(float m) {
    // Zero is refused along with negatives because Bullet treats a body of zero mass as static.
    if (!std::isfinite(m) || m <= 0) {
        Log::Error("Rigidbody: refused mass " + std::to_string(m) + " on " + GetName());
        return;
    }
    mass_ = m;
    if (state_ && state_->registered) {
        // The flag is set before the world is told, so it is already in place whenever the world
        // acts on the change.
        state_->massDirty = true;
        PhysicsWorld::Get().BodyChanged(this);
    }
}

void Rigidbody::SetDrag(float d) {
    if (!std::isfinite(d)) return void(Refuse(this, "drag"));
    // A negative drag would make the step's factor 1 - drag * dt exceed 1 and speed the body up,
    // so it is raised to 0.
    drag_ = std::max(0.f, d);
}
void Rigidbody::SetAngularDrag(float d) {
    if (!std::isfinite(d)) return void(Refuse(this, "angular drag"));
    angularDrag_ = std::max(0.f, d);
}
void Rigidbody::SetMaxAngularVelocity(float w) {
    if (!std::isfinite(w)) return void(Refuse(this, "maximum angular velocity"));
    maxAngularVelocity_ = std::max(0.f, w);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (!Ready()) return;
    btRigidBody* rb = state_->body.get();
    if (value) {
        // The flag and the body's own gravity change together. Bullet hands the world's gravity to
        // bodies without this flag, for instance when they are added, which would undo a zero set
        // on its own.
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(PhysicsWorld::Get().gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body is not integrated, so without this it would hang in the air after gravity is
    // switched on.
    rb->activate(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    if (Ready()) {
        // Speeds are taken over before the world hears of the switch, while the body still has its
        // old motion. Turning kinematic leaves both stored speeds at zero; turning dynamic keeps
        // what the body has now.
        velocity_ = value ? Vector3::zero() : FromBt(state_->body->getLinearVelocity());
        angularVelocity_ = value ? Vector3::zero() : FromBt(state_->body->getAngularVelocity());
        if (value) state_->body->setLinearVelocity(btVector3(0, 0, 0));
    }
    isKinematic_ = value;
    if (state_ && state_->registered) PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (!Ready()) return;
    using RC = RigidbodyConstraints;
    btRigidBody* rb = state_->body.get();
    // A factor of 0 blocks an axis and 1 leaves it free. The value 98 from the header gives a
    // linear factor of (0, 1, 1) and an angular factor of (1, 0, 0).
    btVector3 lf(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                 HasFlag(c, RC::FreezePositionZ) ? 0 : 1);
    btVector3 af(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                 HasFlag(c, RC::FreezeRotationZ) ? 0 : 1);
    rb->setLinearFactor(lf);
    rb->setAngularFactor(af);
    // The factors act on forces and impulses applied later, not on motion already there, so speed
    // along a newly frozen axis has to be removed here or the body would keep drifting.
    rb->setLinearVelocity(rb->getLinearVelocity() * lf);
    rb->setAngularVelocity(rb->getAngularVelocity() * af);
}

void Rigidbody::SetFreezeRotation(bool value) {
    // Clears the rotation mask and puts it back if asked, leaving the other constraint flags as
    // they were.
    int c = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (value) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(c));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) { ccdMode_ = m; }

Vector3 Rigidbody::centerOfMass() const {
    // While a rebuild is pending the computed centre may be out of date, so the answer falls back
    // to the explicit one, or to zero if none was set.
    if (state_ && state_->registered && !state_->rebuild) return state_->comLocal;
    return comSet_ ? com_ : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!IsFinite(local) && Refuse(this, "centre of mass")) return;
    comSet_ = true;
    com_ = local;
    if (state_ && state_->registered) PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag is dropped; com_ keeps its old value, which is ignored while comSet_ is false.
    comSet_ = false;
    if (state_ && state_->registered) PhysicsWorld::Get().BodyChanged(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so this is the centre itself and not
    // the object's pivot.
    if (Ready()) return FromBt(state_->body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetPosition(const Vector3& p) {
    if (!IsFinite(p) && Refuse(this, "position")) return;
    transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!IsFinite(q) && Refuse(this, "rotation")) return;
    transform()->SetRotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!IsFinite(p) && Refuse(this, "position")) return;
    if (isKinematic_ && state_ && state_->registered) {
        // One target holds both position and rotation. The first move call fills in the other half
        // from the current transform, so MovePosition alone keeps the rotation. A MoveRotation
        // that follows finds the flag set and leaves the position target alone, so the two may be
        // called in either order.
        if (!state_->kinematicTargetSet) state_->kinematicRot = transform()->rotation();
        state_->kinematicTargetSet = true;
        state_->kinematicPos = p;
        return;
    }
    transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q) && Refuse(this, "rotation")) return;
    if (isKinematic_ && state_ && state_->registered) {
        if (!state_->kinematicTargetSet) state_->kinematicPos = transform()->position();
        state_->kinematicTargetSet = true;
        state_->kinematicRot = q;
        return;
    }
    transform()->SetRotation(q);
}

void Rigidbody::Sleep() {
    if (!Ready()) {
        // Without a body the request is only remembered; IsSleeping reports it and WakeUp cancels
        // it.
        pendingSleep_ = true;
        return;
    }
    btRigidBody* rb = state_->body.get();
    if (isKinematic_) return;
    // Motion and gathered forces are cleared first, otherwise the body would resume its old
    // movement on waking.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    // The forced form is used because setActivationState leaves a body alone whose state is
    // DISABLE_DEACTIVATION.
    rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    pendingSleep_ = false;
    if (Ready() && !isKinematic_) {
        state_->body->forceActivationState(ACTIVE_TAG);
        // Besides setting the active state, activate resets the timer that counts towards sleep,
        // so the body does not doze off again at once.
        state_->body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    if (!Ready()) return pendingSleep_;
    return !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!IsFinite(f) && Refuse(this, "force")) return;
    if (isKinematic_) return;
    // Flushing comes before the Ready test, so a body that the flush brings into being still
    // receives this force.
    PhysicsWorld::Get().Flush();
    if (!Ready()) return;
    btRigidBody* rb = state_->body.get();
    btVector3 v = ToBt(f);
    // Leaving before activate means that a zero force, applied every frame perhaps, does not keep
    // the body awake.
    if (v.isZero()) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(v); break;
        // Bullet divides by the mass again, which cancels it: for mass 2 and an acceleration of 10
        // the force is 20, and 20 / 2 gives 10.
        case ForceMode::Acceleration: rb->applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + v * rb->getLinearFactor()); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(transform()->rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!IsFinite(t) && Refuse(this, "torque")) return;
    if (isKinematic_) return;
    PhysicsWorld::Get().Flush();
    if (!Ready()) return;
    btRigidBody* rb = state_->body.get();
    btVector3 v = ToBt(t);
    if (v.isZero()) return;
    rb->activate(true);
    // Acceleration and velocity change ignore the inertia, as the names say.
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(v); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(v); break;
        case ForceMode::Acceleration: {
            btVector3 inertiaLocal = rb->getLocalInertia();
            btMatrix3x3 basis = rb->getWorldTransform().getBasis();
            // Bullet's inertia is a diagonal in the body's own axes, so the vector is turned into
            // them, scaled per axis and turned back. The transpose is the inverse of a rotation.
            // With local inertia (1, 2, 3), a local acceleration of (0, 5, 0) needs a torque of
            // (0, 10, 0).
            btVector3 local = basis.transpose() * v;
            rb->applyTorque(basis * (local * inertiaLocal));
            break;
        }
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + v * rb->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(transform()->rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    if ((!IsFinite(f) || !IsFinite(worldPoint)) && Refuse(this, "force")) return;
    if (isKinematic_) return;
    PhysicsWorld::Get().Flush();
    if (!Ready()) return;
    btRigidBody* rb = state_->body.get();
    btVector3 v = ToBt(f);
    if (v.isZero()) return;
    rb->activate(true);
    // Bullet wants the arm from the centre of mass in world axes, and derives the torque from it
    // as arm cross force.
    btVector3 rel = ToBt(worldPoint) - rb->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(v, rel); break;
        case ForceMode::Acceleration: rb->applyForce(v * mass_, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(v, rel); break;
        // Scaling by the mass makes the change in linear velocity equal to v; the spin that
        // results still depends on the inertia.
        case ForceMode::VelocityChange: rb->applyImpulse(v * mass_, rel); break;
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Without a body the stored spin is left out and every point gets the linear velocity. With
    // one, the spin adds w cross r: turning at (0, 2, 0), a point 3 along Z from the centre gains
    // (6, 0, 0).
    if (!Ready()) return velocity_;
    btRigidBody* rb = state_->body.get();
    return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }
void Rigidbody::OnDisable() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
void Rigidbody::OnTransformParentChanged() {
    // Colliders belong to the body on their object or above it, so a move in the hierarchy can
    // change which colliders go with which body.
    if (state_ && state_->registered) PhysicsWorld::Get().AttachmentsChanged();
}

void Rigidbody::Reflect(TypeInfo<Rigidbody>& t) {
    // Most values pass through their setters, so loaded data meets the same checks as calls from
    // code, and a live body is updated too.
    t.property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .property("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                  &Rigidbody::SetCollisionDetectionMode)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .field("interpolation", &Rigidbody::interpolation)
        .method("Sleep", &Rigidbody::Sleep)
        .method("WakeUp", &Rigidbody::WakeUp);
    // Freeze flags as a number (98), one name, or a list of names.
    {
        FieldDesc f;
        f.name = "constraints";
        f.read = [](void* self, const Json& j, ReadContext& ctx) {
            auto* b = static_cast<Rigidbody*>(self);
            if (!j.is_array()) {
                RigidbodyConstraints c = b->constraints_;
                FieldTraits<RigidbodyConstraints>::Read(c, j, ctx);
                b->SetConstraints(c);
                return;
            }
            // List entries are combined bit by bit, so order and repeats do not matter: 2, 32 and
            // 64 give 98. An empty list clears all constraints.
            int flags = 0;
            for (auto& e : j) {
                RigidbodyConstraints c = RigidbodyConstraints::None;
                FieldTraits<RigidbodyConstraints>::Read(c, e, ctx);
                flags |= static_cast<int>(c);
            }
            b->SetConstraints(static_cast<RigidbodyConstraints>(flags));
        };
        f.write = [](const void* self, WriteContext&) -> Json {
            return static_cast<int>(static_cast<const Rigidbody*>(self)->constraints_);
        };
        t.desc().fields.push_back(std::move(f));
    }
    // Written only once set, so copies of a body keep the automatic centre.
    {
        FieldDesc f;
        f.name = "centerOfMass";
        f.read = [](void* self, const Json& j, ReadContext& ctx) {
            // Null is what the writer below gives for an automatic centre. Skipping it keeps
            // comSet_ false, whereas SetCenterOfMass would fix the centre at an explicit point.
            if (j.is_null()) return;
            Vector3 v = static_cast<Rigidbody*>(self)->com_;
            FieldTraits<Vector3>::Read(v, j, ctx);
            static_cast<Rigidbody*>(self)->SetCenterOfMass(v);
        };
        f.write = [](const void* self, WriteContext& ctx) -> Json {
            auto* b = static_cast<const Rigidbody*>(self);
            return b->comSet_ ? FieldTraits<Vector3>::Write(b->com_, ctx) : Json();
        };
        t.desc().fields.push_back(std::move(f));
    }
}

}  // namespace engine

ENGINE_COMPONENT(engine::Rigidbody)
