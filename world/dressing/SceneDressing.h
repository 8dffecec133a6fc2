#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture2D.h"

// Folds the meshes under its object into static batches, when created or when the scene
// starts, at once or after delayTime seconds.
class BatchScene : public engine::Behaviour {
public:
    bool batchInAwake = false;
    float delayTime = -1;

    void BatchSceneMeshFilter(float delay);
    void BatchSceneMeshFilter();
    // Combined meshes made by the last batching.
    int batches = 0;

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<BatchScene>& t);
};

// A lamp's light pool that is thrown only while the lamp is seen.
class LampCull : public engine::Behaviour {
public:
    engine::Ref<engine::Projector> light;
    void Start() override { SetLit(false); }
    void OnBecameVisible() override { SetLit(true); }
    void OnBecameInvisible() override { SetLit(false); }
    static void Reflect(engine::TypeInfo<LampCull>& t) { t.field("light", &LampCull::light); }

private:
    void SetLit(bool on);
};

// A turntable: turns about its own Y axis.
class CarRotate : public engine::Behaviour {
public:
    float autoRotationSpeed = 2;  // degrees per second
    void Update() override;
    static void Reflect(engine::TypeInfo<CarRotate>& t) { t.field("autoRotationSpeed", &CarRotate::autoRotationSpeed); }
};

// Scrolls a material's main texture along U, jumping back to 0 once past 1.
class Cartest : public engine::Behaviour {
public:
    engine::Ref<engine::Material> material;
    float speed = 1;
    engine::Vector2 nowoffset{0, 0};
    void Update() override;
    static void Reflect(engine::TypeInfo<Cartest>& t);
};

// A sign whose own material pulses between its colour and half of white.
class Pai : public engine::Behaviour {
public:
    engine::Ref<engine::Material> mat;
    static inline bool show = true;  // editor marker
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<Pai>& t) { t.field("mat", &Pai::mat); }
};

// Swaps itself for one object picked at random from the list.
class ItemCreator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Template>> itemList;
    void Start() override;
    static void Reflect(engine::TypeInfo<ItemCreator>& t) { t.field("itemList", &ItemCreator::itemList); }
};

// One map skin's replacements for a kind of placeholder.
struct ItemSkinMember {
    std::string skinName;
    std::vector<engine::Ref<engine::Template>> skinList;
    float density = 1;  // chance 0..1 that a placeholder is replaced at all
    static void Reflect(engine::TypeInfo<ItemSkinMember>& t);
};

// A placeholder (a tree, a rock) in the garage's background, replaced by the chosen map skin's
// own prop, or dropped, from the template "Skin/" + type.
class ItemSkin : public engine::Behaviour {
public:
    static inline engine::Ref<ItemSkin> loadSkinItem;
    std::vector<ItemSkinMember> skinList;
    std::string type = "Tree";

    void ChangeSkin(int index);
    void Start() override;
    static void Reflect(engine::TypeInfo<ItemSkin>& t);
};

// Gives the shared rider material one of its textures at random.
class bikerSkin : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Texture2D>> bikerTextures;
    engine::Ref<engine::Material> bikerMaterial;
    void Start() override;
    static void Reflect(engine::TypeInfo<bikerSkin>& t);
};
