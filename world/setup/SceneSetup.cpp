/*
 * Applies a scene arrangement once, when an object comes to life in play: putting it under a
 * parent, swapping it for a template copy or setting its layer. Except for the swap, which runs in
 * Awake alone, a flag picks the moment, and Awake and Start test it in opposite ways so that just
 * one of them acts. The callbacks hold back while a scene is being edited, but the work methods
 * they call have no such check, so a direct call acts at once.
 */
#include "world/setup/SceneSetup.h"

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "world/tools/EditTime.h"
#include "world/tools/SceneNames.h"

using namespace engine;

// Made on first use and kept in the static Ref, so later calls from other instances find the same
// transform instead of adding a second root object.
Transform* SetRootParent::rootParent() {
    if (!_rootParent) {
        GameObject* go = GameObject::Create("RootParent");
        go->transform()->SetPosition(Vector3::zero());
        go->transform()->SetRotation(Quaternion::identity());
        go->transform()->SetLocalScale(Vector3::one());
        _rootParent = go->transform();
    }
    return _rootParent.get();
}

void SetRootParent::SetToRootParent() { transform()->SetParent(rootParent(), true); }

void SetRootParent::Awake() {
    if (setParentInAwake && !EditTime::IsEditing()) SetToRootParent();
}

void SetRootParent::Start() {
    if (!setParentInAwake && !EditTime::IsEditing()) SetToRootParent();
}

void SetRootParent::Reflect(TypeInfo<SetRootParent>& t) {
    t.base<Behaviour>()
        .field("setParentInAwake", &SetRootParent::setParentInAwake)
        .method("SetToRootParent", &SetRootParent::SetToRootParent);
}

void SetParent::Init() { transform()->SetParent(targetParent.get(), worldPositionStays); }

void SetParent::Awake() {
    if (initInAwake && !EditTime::IsEditing()) Init();
}

void SetParent::Start() {
    if (!initInAwake && !EditTime::IsEditing()) Init();
}

void SetParent::Reflect(TypeInfo<SetParent>& t) {
    t.base<Behaviour>()
        .field("targetParent", &SetParent::targetParent)
        .field("initInAwake", &SetParent::initInAwake)
        .field("worldPositionStays", &SetParent::worldPositionStays)
        .method("Init", &SetParent::Init);
}

// Adds no fields of its own; going through SetParent's reflection is what gives this type
// targetParent and the two flags.
void SetParentTransform::Reflect(TypeInfo<SetParentTransform>& t) { t.base<SetParent>(); }

// The original is destroyed last, so each early return leaves it in place. Position, rotation and
// parent are handed to the copy; this object's scale is not.
void Replace::Awake() {
    if (EditTime::IsEditing()) return;
    Log::Info("xdcfds");
    Template* original = replaceObj.get();
    if (!original) {
        // Without a template there is nothing to swap in: the object stays.
        Log::Warning("Replace: " + transform()->GetPath() + " has no template; left as it is", gameObject());
        return;
    }
    Transform* t = transform();
    GameObject* copy = Instantiate(original, t->position(), t->rotation());
    if (!copy) {
        Log::Warning("Replace: the template of " + t->GetPath() + " made nothing; left as it is", gameObject());
        return;
    }
    // The copy already stands at its world position, so that must be kept here: under a parent at
    // x = 10 a copy at x = 12 stays at 12, while reading 12 as a local value would put it at 22.
    copy->transform()->SetParent(t->parent(), true);
    WarnIfSiblingNameClash(copy->transform(), t, "Replace");
    Destroy(gameObject());
}

void Replace::Reflect(TypeInfo<Replace>& t) { t.base<Behaviour>().field("replaceObj", &Replace::replaceObj); }

void SetObjectLayer::SetToTargetLayer() {
    // A negative index means the name matched no layer; returning then leaves the object and its
    // children on their present layers.
    const int layer = LayerMask::NameToLayer(targetlayerName);
    if (layer < 0) {
        Log::Error("SetObjectLayer: no layer named '" + targetlayerName + "'", gameObject());
        return;
    }
    ExtensityMethodLibrary::ExtensityMethod::SetObjectLayer(gameObject(), layer, includeChildren);
}

void SetObjectLayer::Awake() {
    if (initInAwake && !EditTime::IsEditing()) SetToTargetLayer();
}

void SetObjectLayer::Start() {
    if (!initInAwake && !EditTime::IsEditing()) SetToTargetLayer();
}

void SetObjectLayer::Reflect(TypeInfo<SetObjectLayer>& t) {
    t.base<Behaviour>()
        .field("targetlayerName", &SetObjectLayer::targetlayerName)
        .field("includeChildren", &SetObjectLayer::includeChildren)
        .field("initInAwake", &SetObjectLayer::initInAwake)
        .method("SetToTargetLayer", &SetObjectLayer::SetToTargetLayer);
}

ENGINE_COMPONENT(SetRootParent)
ENGINE_COMPONENT(SetParent)
ENGINE_COMPONENT(SetParentTransform)
ENGINE_COMPONENT(Replace)
ENGINE_COMPONENT(SetObjectLayer)
