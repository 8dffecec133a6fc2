/*
 * Delivers named notifications to the components registered for them. AddObserver and
 * RemoveObserver maintain a table from name to observer list, and the convenience overloads of
 * PostNotification build a Notification and pass it to the one that takes it whole, which walks
 * the list. Delivery is synchronous: a post returns after its handlers have run, and those
 * handlers may change the table or destroy the bus during the walk. The static reference behind
 * DefaultCenter is shared by callers that don't hold a bus of their own.
 */
#include "core/bus/NotificationCenter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using engine::Component;
using engine::Log;
using engine::Ref;

ENGINE_COMPONENT(NotificationCenter)

NotificationCenter::Notification::Notification(Component* aSender, std::string_view aName)
    : sender(aSender), name(aName) {}

NotificationCenter::Notification::Notification(Component* aSender, std::string_view aName,
                                               std::shared_ptr<Hashtable> aData)
    : sender(aSender), name(aName), data(std::move(aData)) {}

NotificationCenter::Notification::Notification(Component* aSender, std::string_view aName, std::any anObject)
    : sender(aSender), name(aName), objectdata(std::move(anObject)) {}

// The cached bus is reused while it is alive. Once its scene has taken it away, the next call
// builds a new one with an empty table, so registrations don't carry over and observers must
// register again.
NotificationCenter* NotificationCenter::DefaultCenter() {
    if (NotificationCenter* center = defaultCenter.get(); center && center->IsAlive()) return center;
    // An object of its own in the current scene: it goes with that scene.
    engine::GameObject* go = engine::GameObject::Create("Default Notification Center");
    defaultCenter = go->AddComponent<NotificationCenter>();
    return defaultCenter.get();
}

void NotificationCenter::AddObserver(Component* observer, std::string_view name) {
    AddObserver(observer, name, nullptr);
}

// The sender argument is ignored: an observer hears the name whoever posts it.
void NotificationCenter::AddObserver(Component* observer, std::string_view name, Component*) {
    if (name.empty()) {
        Log::Info("Null name specified for notification in AddObserver.");
        return;
    }
    if (!observer) {
        Log::Info("Null observer specified for notification in AddObserver: " + std::string(name));
        return;
    }
    auto it = notifications.find(name);
    if (it == notifications.end()) it = notifications.emplace(std::string(name), std::vector<Ref<Component>>{}).first;
    auto& list = it->second;
    // A second registration under the same name changes nothing, so one RemoveObserver is enough
    // to undo any number of AddObserver calls.
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.emplace_back(observer);
}

void NotificationCenter::RemoveObserver(Component* observer, std::string_view name) {
    auto it = notifications.find(name);
    if (it == notifications.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), observer);
    if (pos != list.end()) list.erase(pos);
    // Removing the last observer drops the name too, so a later post of it logs "Notify list not
    // found" instead of walking an empty list.
    if (list.empty()) notifications.erase(it);
}

void NotificationCenter::PostNotification(Component* aSender, std::string_view aName) {
    PostNotification(Notification(aSender, aName, std::shared_ptr<Hashtable>{}));
}

// The table is shared, not copied, so what a handler writes into it is visible to the poster
// afterwards.
void NotificationCenter::PostNotification(Component* aSender, std::string_view aName,
                                          std::shared_ptr<Hashtable> aData) {
    PostNotification(Notification(aSender, aName, std::move(aData)));
}

// Handlers get a copy here, so their changes to the table never reach the caller's.
void NotificationCenter::PostNotification(Component* aSender, std::string_view aName, const Hashtable& aData) {
    PostNotification(Notification(aSender, aName, std::make_shared<Hashtable>(aData)));
}

// A receiver must any_cast to the exact type stored: posting "x" stores a const char*, not a
// std::string.
void NotificationCenter::PostNotification(Component* aSender, std::string_view aName, std::any anObject) {
    PostNotification(Notification(aSender, aName, std::move(anObject)));
}

bool NotificationCenter::IsObserving(std::string_view name, const Component* observer) const {
    auto it = notifications.find(name);
    if (it == notifications.end()) return false;
    return std::find(it->second.begin(), it->second.end(), observer) != it->second.end();
}

void NotificationCenter::PostNotification(Notification aNotification) {
    if (aNotification.name.empty()) {
        Log::Info("Null name sent to PostNotification.");
        return;
    }
    auto it = notifications.find(aNotification.name);
    if (it == notifications.end()) {
        Log::Info("Notify list not found in PostNotification: " + aNotification.name);
        return;
    }
    // Handlers may post, register or unregister while we walk: walk a copy, and skip
    // anyone unregistered meanwhile. Those registered meanwhile hear the next post.
    const std::vector<Ref<Component>> observers = it->second;
    // Handlers receive a pointer to aNotification and could change its name, so the walk and the
    // cleanup use this copy.
    const std::string name = aNotification.name;
    Ref<NotificationCenter> self(this);
    bool sawDestroyed = false;
    for (const Ref<Component>& ref : observers) {
        Component* observer = ref.get();
        if (!observer) {
            sawDestroyed = true;
            continue;
        }
        if (!IsObserving(name, observer)) continue;
        observer->gameObject()->SendMessage(name, std::any(&aNotification),
                                            engine::SendMessageOptions::DontRequireReceiver);
        if (!self) return;  // a handler tore the bus down (scene loaded at once)
    }
    // The cleanup runs only if the walk met a dead reference, and it looks the name up again
    // because a handler may have erased the entry.
    if (!sawDestroyed) return;
    // The name stays in the table even when nobody is left.
    if (auto live = notifications.find(name); live != notifications.end())
        std::erase_if(live->second, [](const Ref<Component>& r) { return !r; });
}
