#pragma once
// Components that arrange a scene when it is played: re-parenting, swapping an object for a
// copy of a template, and layers. While a scene is being edited they leave it as it is.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Template;
}

class SetRootParent : public engine::Behaviour {
public:
    bool setParentInAwake = false;
    // Shared by every SetRootParent; made again ("RootParent" at the origin) once it is gone.
    static engine::Transform* rootParent();
    void SetToRootParent();
    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<SetRootParent>& t);

private:
    static inline engine::Ref<engine::Transform> _rootParent;
};

class SetParent : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetParent;
    bool initInAwake = false;
    bool worldPositionStays = true;
    void Init();
    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<SetParent>& t);
};

class SetParentTransform : public SetParent {
public:
    static void Reflect(engine::TypeInfo<SetParentTransform>& t);
};

class Replace : public engine::Behaviour {
public:
    engine::Ref<engine::Template> replaceObj;
    void Awake() override;
    static void Reflect(engine::TypeInfo<Replace>& t);
};

class SetObjectLayer : public engine::Behaviour {
public:
    std::string targetlayerName = "Ground";
    bool includeChildren = true;
    bool initInAwake = true;
    void SetToTargetLayer();
    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<SetObjectLayer>& t);
};
