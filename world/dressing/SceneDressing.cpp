/*
 * A set of scene components that work independently: static batching, a lamp's projector, a
 * turntable, a scrolling texture, a pulsing sign, and placeholders or textures settled at random.
 * ItemSkin has the longest path: in the Garage scene Start passes the chosen index to ChangeSkin,
 * which gets a table shared by all placeholders of one type from SkinTable, draws a prop from it
 * and destroys the placeholder. The table is itself an ItemSkin, of which only skinList is read.
 */
#include "world/dressing/SceneDressing.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "core/maps/SceneChanger.h"

// ---- BatchScene ----
void BatchScene::Awake() {
    // Awake and Start test the same flag in opposite senses, so just one of them asks for
    // batching.
    if (batchInAwake) BatchSceneMeshFilter(delayTime);
}

void BatchScene::Start() {
    if (!batchInAwake) BatchSceneMeshFilter(delayTime);
}

void BatchScene::BatchSceneMeshFilter(float delay) {
    // The delayed call reaches the overload without parameters, the one registered in Reflect, so
    // it batches instead of waiting again. The default delay of -1 batches at once.
    if (delay > 0)
        Invoke("BatchSceneMeshFilter", delay);
    else
        BatchSceneMeshFilter();
}

void BatchScene::BatchSceneMeshFilter() { batches = engine::StaticBatchingUtility::Combine(gameObject()); }

void BatchScene::Reflect(engine::TypeInfo<BatchScene>& t) {
    // The cast picks one of the two overloads; the bare member name would be ambiguous here.
    t.field("batchInAwake", &BatchScene::batchInAwake)
        .field("delayTime", &BatchScene::delayTime)
        .method("BatchSceneMeshFilter", static_cast<void (BatchScene::*)()>(&BatchScene::BatchSceneMeshFilter));
}

// ---- LampCull, CarRotate, Cartest, Pai ----
void LampCull::SetLit(bool on) {
    if (auto* p = light.get()) p->SetEnabled(on);
}

void CarRotate::Update() { transform()->Rotate({0, autoRotationSpeed * engine::Time::deltaTime(), 0}); }

void Cartest::Update() {
    float u = nowoffset.x + speed * engine::Time::deltaTime();
    // The remainder is dropped: 1.02 becomes 0, not 0.02.
    if (u > 1) u = 0;  // a jump back, so the belt's seam shows once a cycle
    nowoffset.x = u;
    if (auto* m = material.get()) m->SetMainTextureOffset(nowoffset);
}

void Cartest::Reflect(engine::TypeInfo<Cartest>& t) {
    t.field("material", &Cartest::material).field("speed", &Cartest::speed).field("nowoffset", &Cartest::nowoffset);
}

void Pai::Start() {
    auto* r = GetComponent<engine::Renderer>();
    mat = r ? r->material() : nullptr;
    engine::Material* m = mat.get();
    if (!m) return;
    // The colour takes 0.8 seconds to the half-transparent grey and 0.8 back, so a full pulse
    // lasts 1.6 seconds. SetTarget files the tween under this component, which is how OnDestroy
    // finds it.
    engine::Tween::To([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); },
                      engine::Color(0.5f, 0.5f, 0.5f, 0.5f), 0.8f)
        ->SetEase(engine::Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetTarget(this);
}

// The tween loops without end and its lambdas hold a plain material pointer, so it must be stopped
// along with the sign.
void Pai::OnDestroy() { engine::Tween::Kill(this); }

// ---- ItemCreator, ItemSkin, bikerSkin ----
void ItemCreator::Start() {
    if (!itemList.empty()) {
        // The integer upper bound is exclusive: with 3 entries the draw is 0, 1 or 2.
        const engine::Template* pick = itemList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(itemList.size())))].get();
        if (pick) engine::Instantiate(pick, transform()->position(), transform()->rotation());
    }
    // The creator goes in every case, also when the list is empty or the drawn slot holds nothing.
    engine::Destroy(gameObject());
}

void ItemSkinMember::Reflect(engine::TypeInfo<ItemSkinMember>& t) {
    t.field("skinName", &ItemSkinMember::skinName)
        .field("skinList", &ItemSkinMember::skinList)
        .field("density", &ItemSkinMember::density);
}

namespace {
// The skin tables, one per placeholder type, kept hidden in the scene that loaded them.
ItemSkin* SkinTable(const std::string& type) {
    static std::map<std::string, engine::Ref<ItemSkin>> tables;
    // operator[] adds an empty entry for a new type, and held refers to that entry, so assigning
    // to it below fills the table.
    engine::Ref<ItemSkin>& held = tables[type];
    // An entry that is still empty after a failed load is tried, and logged, again on the next
    // call.
    if (held) return held.get();
    auto* tpl = engine::Resources::Load<engine::Template>("Skin/" + type);
    if (!tpl) {
        engine::Log::Error("ItemSkin: no template Skin/" + type);
        return nullptr;
    }
    // Under an inactive holder the table's own ItemSkin never starts.
    engine::GameObject* holder = engine::GameObject::Create("Skin/" + type);
    // The holder must be off before the copy is made under it, or the copy would come up active.
    holder->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(tpl, holder->transform());
    held = copy ? copy->GetComponent<ItemSkin>() : nullptr;
    if (!held) engine::Log::Error("ItemSkin: the template Skin/" + type + " has no ItemSkin");
    return held.get();
}
}  // namespace

void ItemSkin::Start() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // In other scenes the placeholder stays as it is until something calls ChangeSkin.
    if (scene && scene->name == "Garage") ChangeSkin(SceneChanger::index);
}

void ItemSkin::ChangeSkin(int index) {
    ItemSkin* table = SkinTable(type);
    // This static is shared by all placeholders, so it holds the table of the latest call, or null
    // if that lookup failed.
    loadSkinItem = table;
    if (!table || index < 0 || index >= static_cast<int>(table->skinList.size())) {
        if (table) engine::Log::Error("ItemSkin: Skin/" + type + " has no skin " + std::to_string(index));
        return;  // the placeholder stays
    }
    const ItemSkinMember& member = table->skinList[static_cast<size_t>(index)];
    float r = engine::Random::value();
    // With a density of 0.3, a draw of 0.2 goes on to a replacement, while 0.7 removes the
    // placeholder and puts nothing in its place. The empty check also keeps the indexing below in
    // range.
    if (r > member.density || member.skinList.empty()) {
        engine::Destroy(gameObject());
        return;
    }
    const engine::Template* pick =
        member.skinList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(member.skinList.size())))].get();
    if (pick) {
        engine::GameObject* skin = engine::Instantiate(pick, transform()->position(), transform()->rotation(), transform()->parent());
        // The prop shares the placeholder's parent, so copying the local scale gives it the same
        // scale in the scene. This replaces the scale the template came with.
        if (skin) skin->transform()->SetLocalScale(transform()->localScale());
    }
    engine::Destroy(gameObject());
}

void ItemSkin::Reflect(engine::TypeInfo<ItemSkin>& t) {
    // "type" names the component in files, so the placeholder's kind goes by "skinType".
    t.field("skinList", &ItemSkin::skinList).field("skinType", &ItemSkin::type).method("ChangeSkin", &ItemSkin::ChangeSkin);
}

void bikerSkin::Start() {
    // With no textures the material keeps the one it has, and the draw below always has at least
    // one entry.
    if (bikerTextures.empty()) return;
    int index = engine::Random::Range(0, static_cast<int>(bikerTextures.size()));
    engine::Log::Info("J:" + std::to_string(index));
    if (auto* m = bikerMaterial.get()) m->SetMainTexture(bikerTextures[static_cast<size_t>(index)].get());
}

void bikerSkin::Reflect(engine::TypeInfo<bikerSkin>& t) {
    t.field("bikerTextures", &bikerSkin::bikerTextures).field("bikerMaterial", &bikerSkin::bikerMaterial);
}

ENGINE_COMPONENT(BatchScene)
ENGINE_COMPONENT(LampCull)
ENGINE_COMPONENT(CarRotate)
ENGINE_COMPONENT(Cartest)
ENGINE_COMPONENT(Pai)
ENGINE_COMPONENT(ItemCreator)
ENGINE_COMPONENT(ItemSkin)
ENGINE_COMPONENT(bikerSkin)
