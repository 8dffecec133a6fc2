#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

// Per-scene bus of named notifications. An observer receives notification N through
// its object's methods named N (registered in Reflect), taking either
// `NotificationCenter::Notification*` or nothing.
class NotificationCenter : public engine::Behaviour {
public:
    using Hashtable = std::map<std::string, std::any, std::less<>>;

    // Handed to observers by pointer; valid for the length of the delivery.
    class Notification {
    public:
        Notification() = default;
        Notification(engine::Component* aSender, std::string_view aName);
        Notification(engine::Component* aSender, std::string_view aName, std::shared_ptr<Hashtable> aData);
        Notification(engine::Component* aSender, std::string_view aName, std::any anObject);

        engine::Ref<engine::Component> sender;
        std::string name;
        std::shared_ptr<Hashtable> data;  // null unless posted with a table
        std::any objectdata;              // empty unless posted with an object
    };

    // Name -> observers in registration order, no duplicates.
    std::map<std::string, std::vector<engine::Ref<engine::Component>>, std::less<>> notifications;

    // The bus of the current scene, created on first use.
    static NotificationCenter* DefaultCenter();

    void AddObserver(engine::Component* observer, std::string_view name);
    void AddObserver(engine::Component* observer, std::string_view name, engine::Component* sender);
    void RemoveObserver(engine::Component* observer, std::string_view name);

    void PostNotification(engine::Component* aSender, std::string_view aName);
    void PostNotification(engine::Component* aSender, std::string_view aName, std::shared_ptr<Hashtable> aData);
    void PostNotification(engine::Component* aSender, std::string_view aName, const Hashtable& aData);
    void PostNotification(engine::Component* aSender, std::string_view aName, std::any anObject);
    void PostNotification(Notification aNotification);

private:
    bool IsObserving(std::string_view name, const engine::Component* observer) const;
    static inline engine::Ref<NotificationCenter> defaultCenter;
};
