/*
 * Builds the scene once per test and offers helpers to aim a selector at it and read back what it
 * holds. SetUp fills meshes, materials and sprites before the objects that point to them, then
 * hangs the props and the canvas elements under two separate roots. Selector() only configures; a
 * search has to run before Kept() has anything new to report, and it lists names in result order.
 */
#pragma once
// A small scene for the selector and its filters: props with meshes and materials, a canvas
// with images and texts.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "world/tools/ObjectSelector.h"

namespace selectortest {

using namespace engine;

class SelectorTest : public enginetest::EngineTest {
public:  // the filter tables reach in from lambdas
    void SetUp() override {
        EngineTest::SetUp();
        wood.name = "Wood";
        metal.name = "Metal";
        metal.shader = "Unlit/Color";
        wood.SetMainTexture(&bark);
        twoParts.name = "TwoParts";
        // No triangles are given: the filters look at the name, the identity and the sub-mesh
        // count of this mesh.
        twoParts.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        twoParts.SetSubMeshCount(2);
        oneBox.name = "CrateMesh";
        oneBox.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        oneBox.SetTriangles(std::vector<int>{0, 1, 2});
        // Both sprites are cut from the same texture, so a filter can tell them apart only by the
        // sprite itself.
        star = Sprite::Create(&bark, Rect(0, 0, 2, 2), {0.5f, 0.5f});
        coin = Sprite::Create(&bark, Rect(0, 0, 1, 1), {0.5f, 0.5f});

        props = Make("Props", nullptr);
        Prop("Crate", &oneBox, {&wood}, "Prop", 8)->AddComponent<BoxCollider>();
        // Two materials on a mesh with one sub-mesh, so the material count and the sub-mesh count
        // can be tested apart.
        Prop("CrateBig", &oneBox, {&wood, &metal}, "PropHeavy", 9);
        Prop("Barrel", &twoParts, {&metal}, "Untagged", 31);
        Prop("Hidden", &oneBox, {&wood}, "Prop", 8)->SetActive(false);

        ui = Make("UI", nullptr);
        ImageOf("Star", star.get());
        ImageOf("Coin", coin.get());
        ImageOf("Blank", nullptr);
        TextOf("Title", "Bold", FontStyle::Bold);
        TextOf("Body", "Plain", FontStyle::Normal);
        TextOf("Note", "Plain", FontStyle::Italic);
    }

    // A null parent leaves the object at the root. Otherwise it is attached with its local values
    // kept.
    GameObject* Make(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Parents to props, which must therefore exist already. The mesh and the materials stay owned
    // by the fixture.
    GameObject* Prop(const std::string& name, Mesh* mesh, std::vector<Material*> mats, const std::string& tag, int layer) {
        GameObject* go = Make(name, props);
        go->tag = tag;
        go->layer = layer;
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        std::vector<Ref<Material>> refs(mats.begin(), mats.end());
        go->AddComponent<MeshRenderer>()->SetSharedMaterials(refs);
        return go;
    }
    void ImageOf(const std::string& name, Sprite* sprite) { Make(name, ui)->AddComponent<Image>()->SetSprite(sprite); }
    void TextOf(const std::string& name, const std::string& font, FontStyle style) {
        auto* t = Make(name, ui)->AddComponent<Text>();
        t->font = font;
        t->fontStyle = style;
    }

    // Creates the selector on first use and reuses it afterwards, replacing type and roots.
    // Earlier results are not cleared here.
    ObjectSelector* Selector(const std::string& type, std::vector<GameObject*> roots, bool includeInactive = true) {
        if (!selector) selector = GameObject::Create("Selector")->AddComponent<ObjectSelector>();
        selector->targetTypeName = type;
        selector->includeInactive = includeInactive;
        selector->roots.clear();
        for (auto* r : roots) selector->roots.emplace_back(r ? r->transform() : nullptr);
        return selector;
    }
    std::vector<std::string> Kept() const {
        std::vector<std::string> out;
        // A result can be empty; it is shown as a marker instead of being dereferenced.
        for (auto& r : selector->results) out.push_back(r ? r->gameObject()->name : "<none>");
        return out;
    }

    // Declared before the materials and sprites that point to bark, so it is destroyed after them.
    // No material uses steel, which makes it the texture that matches nothing.
    Texture2D bark{2, 2}, steel{2, 2};
    Material wood, metal;
    Mesh twoParts, oneBox;
    std::unique_ptr<Sprite> star, coin;
    GameObject* props = nullptr;
    GameObject* ui = nullptr;
    ObjectSelector* selector = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace selectortest
