/*
 * Turns trigger callbacks into a condition result. Both callbacks filter the other object through
 * Passes and update stay; when checkType matches, they also save the object and report true at
 * once. OnCheck covers polling, where only TriggerStay can answer true.
 */
#include "driving/graph/CheckComponentTrigger.h"

#include "engine/physics/Collider.h"

std::string CheckComponentTrigger::info() const {
    std::string s = engine::EnumName(checkType);
    if (specifiedTagOnly) s += " '" + objectTag + "' tag";
    if (!targetComponentName.empty()) s += "Componnet" + targetComponentName;
    return s;
}

bool CheckComponentTrigger::Passes(engine::GameObject* other) const {
    if (!other) return false;
    if (specifiedTagOnly && other->tag != objectTag) return false;
    // The component is looked up by its name, so any type can be asked for without including its
    // header here.
    return other->GetComponent(targetComponentName) != nullptr;
}

void CheckComponentTrigger::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other ? other->gameObject() : nullptr;
    if (!Passes(go)) return;
    stay = true;
    // TriggerStay reports on entry as well; after that OnCheck keeps it true while stay is set.
    if (checkType == TriggerTypes::TriggerEnter || checkType == TriggerTypes::TriggerStay) {
        saveGameObjectAs.set(go);
        YieldReturn(true);
    }
}

void CheckComponentTrigger::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* go = other ? other->gameObject() : nullptr;
    // The same filter as on entry, so an object that does not qualify cannot clear stay.
    if (!Passes(go)) return;
    stay = false;
    if (checkType == TriggerTypes::TriggerExit) {
        saveGameObjectAs.set(go);
        YieldReturn(true);
    }
}

// Enter and exit are moments, reported by YieldReturn in the callbacks, so polling them gives
// false.
bool CheckComponentTrigger::OnCheck() { return checkType == TriggerTypes::TriggerStay && stay; }

void CheckComponentTrigger::Reflect(engine::TaskInfo<CheckComponentTrigger>& t) {
    t.agent("Collider")
        .field("checkType", &CheckComponentTrigger::checkType)
        .field("specifiedTagOnly", &CheckComponentTrigger::specifiedTagOnly)
        .field("objectTag", &CheckComponentTrigger::objectTag)
        .field("targetComponentName", &CheckComponentTrigger::targetComponentName)
        .param("saveGameObjectAs", &CheckComponentTrigger::saveGameObjectAs)
        .field("stay", &CheckComponentTrigger::stay);
}

ENGINE_TASK(CheckComponentTrigger)
