/*
 * Routes destruction by mode: in play the object goes to the shared helper, while editing detaches
 * a game object from its parent and destroys it immediately.
 */
#include "world/tools/EditTime.h"

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void EditTime::DestroyObject(engine::Object* obj) {
    if (!editing_) return ExtensityMethodLibrary::ExtensityMethod::DestroyObject(obj);
    if (!obj || !obj->IsAlive()) {
        engine::Log::Error("Destroy Target Object is NULL");
        return;
    }
    if (auto* go = dynamic_cast<engine::GameObject*>(obj)) go->transform()->SetParent(nullptr, true);
    engine::DestroyImmediate(obj);
}
