/*
 * Declares a graph condition that tests objects meeting the agent's collider and keeps the last
 * match. The settings choose which contact counts and which objects qualify, while stay carries
 * the contact from the callbacks to the polled check.
 */
#pragma once
#include "engine/graph/Task.h"

// Reacts to trigger contacts of objects that carry a named component (and, if asked, a tag).
class CheckComponentTrigger : public engine::ConditionTask {
public:
    enum class TriggerTypes { TriggerEnter = 0, TriggerExit = 1, TriggerStay = 2 };
    TriggerTypes checkType = TriggerTypes::TriggerEnter;
    bool specifiedTagOnly = false;
    // Compared only when specifiedTagOnly is on.
    std::string objectTag = "Untagged";
    std::string targetComponentName;
    // Receives the matching object just before a callback reports true.
    engine::BBParameter<engine::Ref<engine::Object>> saveGameObjectAs;
    // Set by a qualifying entry and cleared by a qualifying exit, whatever checkType is.
    bool stay = false;

    std::string info() const override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TaskInfo<CheckComponentTrigger>& t);

protected:
    bool OnCheck() override;

private:
    bool Passes(engine::GameObject* other) const;
};

ENGINE_ENUM_NAMES(CheckComponentTrigger::TriggerTypes, {"TriggerEnter", CheckComponentTrigger::TriggerTypes::TriggerEnter},
                  {"TriggerExit", CheckComponentTrigger::TriggerTypes::TriggerExit},
                  {"TriggerStay", CheckComponentTrigger::TriggerTypes::TriggerStay})
