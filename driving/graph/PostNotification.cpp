/*
 * Sends a named message with a value over the default notification center, either directly or
 * through a delayed tween call. The task ends in the same call either way, so the graph does not
 * wait for a delayed post.
 */
#include "driving/graph/PostNotification.h"

#include "core/bus/NotificationCenter.h"
#include "engine/graph/StateMachine.h"
#include "engine/tween/Tween.h"

namespace Car {

std::string PostNotification::info() const { return "Post '" + messName.value() + "'"; }

void PostNotification::Post() {
    // With no center available the post is silently skipped.
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(agent(), messName.value(), value.value());
}

void PostNotification::OnExecute() {
    // A zero or negative delay posts within this call.
    if (delayTime <= 0) {
        Post();
    } else {
        // Name and value are read when it fires; nothing fires for an owner that is gone.
        engine::Ref<engine::GameObject> owner(ownerObject());
        engine::Ref<engine::Component> sender(agent());
        // The callback holds references and copies instead of the task itself. A bound variable is
        // read at firing time, so a name changed from "A" to "B" during the delay posts "B";
        // without a variable, the copy taken here is used.
        engine::Ref<engine::Variable> nameVar(messName.variable());
        engine::Ref<engine::Variable> valueVar(value.variable());
        std::string name = messName.value();
        std::any literal = value.value();
        engine::Tween::DelayedCall(
            delayTime,
            [owner, sender, nameVar, valueVar, name, literal] {
                if (!owner || !owner->IsAlive()) return;
                auto* bus = NotificationCenter::DefaultCenter();
                if (!bus) return;
                // A bound name variable must hold a std::string, or the any_cast throws.
                std::string n = nameVar ? std::any_cast<std::string>(nameVar->GetAny()) : name;
                bus->PostNotification(sender.get(), n, valueVar ? valueVar->GetAny() : literal);
            },
            ignoreTimeScale)
            ->SetTarget(ownerObject());
    }
    EndAction(true);
}

void PostNotification::Reflect(engine::TaskInfo<PostNotification>& t) {
    t.agent("Transform")
        .param("messName", &PostNotification::messName)
        .param("value", &PostNotification::value)
        .field("delayTime", &PostNotification::delayTime)
        .field("ignoreTimeScale", &PostNotification::ignoreTimeScale);
}

}  // namespace Car

ENGINE_TASK_AS(Car::PostNotification, "Car.PostNotification")
