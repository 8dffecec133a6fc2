/*
 * Runs the level props: cargo, obstacles that give way, fire triggers and layout helpers. Physics
 * callbacks pass the other object to checks on its name or the Player tag, and flags such as
 * hasDestroy and hasTouched keep one-time reactions from repeating. Cargo works as a pair:
 * HitedBox names its object "good" and GoodTriger counts objects with that name. Collapses come
 * after a pause, through Invoke by method name or a countdown in Update.
 */
#include "driving/props/Props.h"

#include "core/bus/NotificationCenter.h"
#include "core/sound/SoundSetting.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
GameObject* ObjectOf(Collider* c) { return c ? c->gameObject() : nullptr; }
bool IsPlayer(GameObject* go) { return go && go->CompareTag("Player"); }
void PostProp(Component* sender, const char* name) {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, name);
}
void ShowRenderer(GameObject* go, bool on) {
    if (Renderer* r = go ? go->GetComponent<Renderer>() : nullptr) r->SetEnabled(on);
}
}  // namespace

// ---- cargo ----

void GoodTriger::Start() {
    // Detached with the world pose kept, so the boxes no longer move with their former parent.
    for (auto& g : goods)
        if (g) g->SetParent(nullptr, true);
}

// Only an arrival is a delivery: a box rolling out again must not count a second time.
void GoodTriger::Enter(GameObject* other) {
    if (!other || other->name != "good") return;
    totleGoods += 1;
    // Posted after the count changes, so a listener reads the new total.
    PostProp(this, "GoodChange");
}

void GoodTriger::Leave(GameObject* other) {
    if (!other || other->name != "good") return;
    // Lowers the count without a post: in, in, out, in gives 1, 2, 1, 2 with three posts.
    totleGoods -= 1;
}

void GoodTriger::OnTriggerEnter(Collider* other) { Enter(ObjectOf(other)); }
void GoodTriger::OnTriggerExit(Collider* other) { Leave(ObjectOf(other)); }

void GoodTriger::Reflect(TypeInfo<GoodTriger>& t) {
    t.field("totleGoods", &GoodTriger::totleGoods).field("goods", &GoodTriger::goods);
}

ENGINE_COMPONENT(GoodTriger)

Rigidbody* HitedBox::body() {
    // Fetched on first use, so callers do not depend on Start having run.
    if (!_targetRigidbody) _targetRigidbody = GetComponent<Rigidbody>();
    return _targetRigidbody.get();
}

void HitedBox::Start() {
    // GoodTriger recognises cargo by this exact name, so both must change together.
    gameObject()->name = "good";
    if (Rigidbody* b = body()) b->Sleep();
}

void HitedBox::OnBecameVisible() {
    if (isWakeWhenShow && body()) body()->WakeUp();
}

void HitedBox::Hit(GameObject* other) {
    if (hasDestroy || !IsPlayer(other)) return;
    hasDestroy = true;
    SoundSetting::PlaySound(soundName);
    // The box stays five more seconds so its tumble can be seen; sound and removal apply even when
    // no force is added.
    Destroy(gameObject(), 5);
    Rigidbody* b = body();
    if (!addForce || !b) return;
    // powerScale stretches both ends: at 2 the lift is between 40 and 60, and each torque axis
    // below between 100 and 200.
    b->AddForce(Vector3(0, Random::Range(20 * powerScale, 30 * powerScale), 0), ForceMode::Impulse);
    // Set before the torque, which a lower spin cap could otherwise cut short.
    b->SetMaxAngularVelocity(100);
    b->SetDrag(0.6f);
    b->AddTorque(Vector3(Random::Range(50 * powerScale, 100 * powerScale), Random::Range(50 * powerScale, 100 * powerScale),
                         Random::Range(50 * powerScale, 100 * powerScale)),
                 ForceMode::Impulse);
}

void HitedBox::OnCollisionEnter(const Collision& c) { Hit(c.gameObject()); }

void HitedBox::Reflect(TypeInfo<HitedBox>& t) {
    t.field("hasDestroy", &HitedBox::hasDestroy)
        .field("soundName", &HitedBox::soundName)
        .field("isWakeWhenShow", &HitedBox::isWakeWhenShow)
        .field("addForce", &HitedBox::addForce)
        .field("powerScale", &HitedBox::powerScale);
}

ENGINE_COMPONENT(HitedBox)

// ---- obstacles ----

// Both shapes stay in the scene; only which one is drawn changes.
void CarItem::Start() { ShowRenderer(breakState.get(), false); }

void CarItem::Update() {
    if (hasbreak || hitCount <= 0) return;
    // Time runs down only while hitCount is above zero, and Update never refills it. With 0.5 s
    // left and keeTime otherwise untouched, contacts of 0.3 s and 0.2 s add up to a break.
    keeTime -= Time::deltaTime();
    if (keeTime <= 0) Break();
}

void CarItem::Break() {
    // Stops Update from calling this again, which would sink the item another 0.6 units each
    // frame.
    hasbreak = true;
    // It gives way under the wheels: sinks, shows its broken shape, knocked a little askew.
    transform()->SetPosition(transform()->position() + Vector3(0, -0.6f, 0));
    ShowRenderer(breakState.get(), true);
    ShowRenderer(normalState.get(), false);
    if (breakState) breakState->transform()->Rotate(Vector3(0, static_cast<float>(Random::Range(-20, 20)), 0));
    if (par) par->Play();
    SoundSetting::PlaySound("Explo_Small");
}

void CarItem::Reflect(TypeInfo<CarItem>& t) {
    t.field("normalState", &CarItem::normalState)
        .field("breakState", &CarItem::breakState)
        .field("hitCount", &CarItem::hitCount)
        .field("keeTime", &CarItem::keeTime)
        .field("par", &CarItem::par)
        .field("hasbreak", &CarItem::hasbreak)
        .method("OnWheelHitEnter", &CarItem::OnWheelHitEnter)
        .method("OnWheelHitExit", &CarItem::OnWheelHitExit);
}

ENGINE_COMPONENT(CarItem)

void BreakBridge::Touch(GameObject* root) {
    if (hasTouched || !IsPlayer(root)) return;
    hasTouched = true;
    // The pieces tremble in place until the bridge gives way.
    for (auto& piece : bodys)
        if (piece) Tween::ShakePosition(piece.get(), 100, 0.1f, 3, 90, false, false);
    SoundSetting::PlaySound("RockStartBreak");
    // Called by name, so the string must match the one registered in Reflect.
    Invoke("Breaked", breakTime);
}

void BreakBridge::OnTriggerEnter(Collider* other) {
    // The root is tested, so contact by a child collider still counts when the root carries the
    // tag.
    if (other) Touch(other->transform()->root()->gameObject());
}
void BreakBridge::OnCollisionEnter(const Collision& c) {
    if (c.transform()) Touch(c.transform()->root()->gameObject());
}

void BreakBridge::Breaked() {
    // As a trigger, the bridge's own collider no longer holds anything up.
    if (auto* own = GetComponent<Collider>()) own->SetIsTrigger(true);
    gameObject()->layer = 0;
    gameObject()->tag = "Player";
    SoundSetting::PlaySound("RockBreaked");
    for (auto& piece : bodys) {
        // The shake must end first, or the tween would keep writing positions against the physics.
        if (piece) Tween::Kill(piece.get());
        Rigidbody* b = piece ? piece->GetComponent<Rigidbody>() : nullptr;
        if (!b) continue;
        // A kinematic body ignores forces, so this has to come before the impulses.
        b->SetIsKinematic(false);
        b->AddForce(Vector3(static_cast<float>(Random::Range(-10, 10)), static_cast<float>(Random::Range(-10, 0)),
                            static_cast<float>(Random::Range(0, 10))),
                    ForceMode::Impulse);
        b->SetMaxAngularVelocity(100);
        b->SetDrag(0.6f);
        b->AddTorque(Vector3(static_cast<float>(Random::Range(30, 50)), static_cast<float>(Random::Range(30, 50)),
                             static_cast<float>(Random::Range(10, 50))),
                     ForceMode::Impulse);
    }
    // Leaves three seconds for the pieces to fall before the bridge object is switched off.
    Invoke("Hide", 3);
}

void BreakBridge::Hide() { gameObject()->SetActive(false); }

void BreakBridge::Reflect(TypeInfo<BreakBridge>& t) {
    t.field("hasTouched", &BreakBridge::hasTouched)
        .field("bodys", &BreakBridge::bodys)
        .field("breakTime", &BreakBridge::breakTime)
        .method("Breaked", &BreakBridge::Breaked)
        .method("Hide", &BreakBridge::Hide);
}

ENGINE_COMPONENT(BreakBridge)

// ---- fire ----

void FireTriger::OnTriggerEnter(Collider* other) {
    if (!IsPlayer(ObjectOf(other))) return;
    if (par) par->Play();
    if (playSound) SoundSetting::PlaySound("Fireball");
}

void FireTriger::Reflect(TypeInfo<FireTriger>& t) { t.field("par", &FireTriger::par).field("playSound", &FireTriger::playSound); }

ENGINE_COMPONENT(FireTriger)

void AccelerateFireTriger::OnTriggerEnter(Collider* other) {
    if (!IsPlayer(ObjectOf(other)) || !fire) return;
    // Activated before Play, since a particle system on an inactive object does not play; leaving
    // reverses the order.
    fire->gameObject()->SetActive(true);
    fire->Play();
}

void AccelerateFireTriger::OnTriggerExit(Collider* other) {
    if (!IsPlayer(ObjectOf(other)) || !fire) return;
    fire->Stop();
    fire->gameObject()->SetActive(false);
}

void AccelerateFireTriger::Reflect(TypeInfo<AccelerateFireTriger>& t) { t.field("fire", &AccelerateFireTriger::fire); }

ENGINE_COMPONENT(AccelerateFireTriger)

// ---- layout tools ----

void LevelCreator::CreartLevel() {
    // There must be more points than number, so that at least one is left for the start; a finish
    // is needed too.
    if (static_cast<int>(missionlist.size()) <= number || finallist.empty()) {
        Log::Warning("LevelCreator: too few mission points or no finish; the layout stays as it is", this);
        return;
    }
    // Erasing a point from the list spares it, since whatever stays in the list is destroyed
    // below. With 5 points and number 3, three survive and two are left, one of which lends its
    // pose to the start. Range must exclude its upper end here, as the result is used as an index.
    for (int k = 0; k < number; ++k) missionlist.erase(missionlist.begin() + Random::Range(0, static_cast<int>(missionlist.size())));
    GameObject* start = missionlist[static_cast<size_t>(Random::Range(0, static_cast<int>(missionlist.size())))].get();
    if (startpoint && start) {
        startpoint->SetPosition(start->transform()->position());
        startpoint->SetRotation(start->transform()->rotation());
    }
    // The one finish taken off the list is the one that survives.
    finallist.erase(finallist.begin() + Random::Range(0, static_cast<int>(finallist.size())));
    // The lift follows the start's own up axis, so the rotation must be copied first; on a slope
    // it rises square to the slope.
    if (startpoint) startpoint->SetPosition(startpoint->position() + startpoint->up() * 2.5f);
    for (auto& m : missionlist)
        if (m) Destroy(m.get());
    for (auto& f : finallist)
        if (f) Destroy(f.get());
}

void LevelCreator::Reflect(TypeInfo<LevelCreator>& t) {
    t.field("missionlist", &LevelCreator::missionlist)
        .field("finallist", &LevelCreator::finallist)
        .field("startpoint", &LevelCreator::startpoint)
        .field("number", &LevelCreator::number)
        .method("CreartLevel", &LevelCreator::CreartLevel);
}

ENGINE_COMPONENT(LevelCreator)

void BackPostion::Back() {
    if (!car) car = GameObject::FindWithTag("Player");
    if (!car || !vPostion) return;
    car->transform()->SetPosition(vPostion->transform()->position());
    // Clears linear velocity so the car does not carry its motion to the new place; this method
    // leaves rotation and spin alone.
    if (auto* b = car->GetComponent<Rigidbody>()) b->SetVelocity(Vector3());
}

void BackPostion::Reflect(TypeInfo<BackPostion>& t) {
    t.field("car", &BackPostion::car).field("vPostion", &BackPostion::vPostion).method("Back", &BackPostion::Back);
}

ENGINE_COMPONENT(BackPostion)
ENGINE_COMPONENT(Ball)
