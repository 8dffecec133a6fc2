/*
 * Lets the player vehicle collect pickups and cross the finish line. Trigger contacts go through
 * OnTriggerEnter to Touch, which filters for the Player tag and then posts a named notification
 * through NotificationCenter. The two pickups also destroy their object and play a sound, and
 * hasEat keeps one pickup from paying out twice.
 */
#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "core/sound/SoundSetting.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/props/EatItem.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

GameObject* ColliderObject(Collider* c) { return c ? c->gameObject() : nullptr; }

bool IsPickingPlayer(GameObject* other) { return other && other->CompareTag("Player"); }

void PostPickup(Component* sender, const std::string& name) {
    if (name.empty()) return;
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, name);
}

void Spin(Transform* t, float degreesPerSecond) {
    t->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0));
}

}  // namespace

void EatItem::Update() {
    if (!visible) return;
    CarParkGameRule* rules = CarParkGameRule::instance.get();
    // Looked up here until found, since the rules or the player may not exist yet; a target that
    // is already set is kept.
    if (!target && rules && rules->player) target = rules->player->transform();
    // Distance counts along world z alone: at 50, a pickup at z 120 spins while the target is
    // between z 70 and 170.
    if (target && std::abs(transform()->position().z - target->position().z) <= rotationMaxDistance)
        Spin(transform(), rotationSpeed);
}

void EatItem::Touch(GameObject* other) {
    CarParkGameRule* rules = CarParkGameRule::instance.get();
    if (!rules || hasEat || rules->isFail || rules->isWin || !IsPickingPlayer(other)) return;
    hasEat = true;
    if (effectItem) {
        // Moved to the pickup's parent before Destroy, so that the effect is not removed along
        // with the pickup.
        effectItem->transform()->SetParent(transform()->parent(), true);
        effectItem->SetActive(true);
    }
    Destroy(gameObject());
    // postMessage and eatSound are still read after Destroy, so this order relies on the object
    // outliving the call.
    PostPickup(this, postMessage);
    if (!eatSound.empty()) SoundSetting::PlaySound(eatSound);
}

void EatItem::Reflect(TypeInfo<EatItem>& t) {
    t.field("hasEat", &EatItem::hasEat)
        .field("visible", &EatItem::visible)
        .field("postMessage", &EatItem::postMessage)
        .field("eatSound", &EatItem::eatSound)
        .field("itemType", &EatItem::itemType)
        .field("rotationSpeed", &EatItem::rotationSpeed)
        .field("effectItem", &EatItem::effectItem)
        .field("target", &EatItem::target)
        .field("rotationMaxDistance", &EatItem::rotationMaxDistance);
}

ENGINE_COMPONENT(EatItem)

void EatStar::Update() {
    if (visible) Spin(transform(), 300);
}

void EatStar::Touch(GameObject* other) {
    if (hasEat || !IsPickingPlayer(other)) return;
    hasEat = true;
    Destroy(gameObject());
    PostPickup(this, "EatStar");
    SoundSetting::PlaySound("EatStar");
}

void EatStar::Reflect(TypeInfo<EatStar>& t) { t.field("hasEat", &EatStar::hasEat).field("visible", &EatStar::visible); }

ENGINE_COMPONENT(EatStar)

void EndTriger::Touch(GameObject* other) {
    // No flag is kept, so each entry by the player posts again.
    if (IsPickingPlayer(other)) PostPickup(this, "MissionComplete");
}

ENGINE_COMPONENT(EndTriger)

// Contacts arrive from the physics world.
void EatItem::OnTriggerEnter(Collider* other) { Touch(ColliderObject(other)); }
void EatStar::OnTriggerEnter(Collider* other) { Touch(ColliderObject(other)); }
void EndTriger::OnTriggerEnter(Collider* other) { Touch(ColliderObject(other)); }
