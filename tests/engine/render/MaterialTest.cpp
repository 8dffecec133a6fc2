/*
 * Loads materials and meshes by name from the test fixtures and checks what the renderers and mesh
 * filters then hold. Objects are built from JSON and activated, so their references are resolved
 * on the way a scene's would be. Shared assets are compared by pointer, while the accessors that
 * hand out an object's own copy must leave the shared asset as it was. The resource root is
 * global, so it is switched around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/tests/engine/render/fixtures/Resources");
    }
    // Undone in reverse order. Without this, later tests in the same process would still look for
    // their resources among the fixtures.
    void TearDown() override {
        Resources::SetRoot("data/Resources");
        EngineTest::TearDown();
    }
    // Uses the fixture's scene, so it can only run after SetUp. The object is already active when
    // it is returned.
    GameObject* Build(const char* json) {
        GameObject* go = ObjectBuilder::Build(Json::parse(json), scene, nullptr);
        World::Get().Activate(go);
        return go;
    }
};

TEST_F(MaterialTest, SceneFilesNameBuiltInShapesAndMaterialFiles) {
    GameObject* go = Build(R"({"name": "Ball", "components": [
        {"type": "MeshFilter", "mesh": {"$res": "Primitive/Sphere"}},
        {"type": "MeshRenderer", "materials": [{"$res": "Materials/Paint"}, {"$res": "Materials/Glass"}]}]})");
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Sphere));
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    Material* paint = r->sharedMaterial();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->name, "Paint");
    EXPECT_TRUE(Color::Approximately(paint->color(), Color(0.2f, 0.4f, 0.6f, 1), 1e-3f));
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(Color::Approximately(paint->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1)));
    EXPECT_TRUE(Vector2::Approximately(paint->mainTextureScale(), {2, 3}));
    ASSERT_NE(paint->mainTexture(), nullptr);
    EXPECT_EQ(paint->mainTexture()->width(), 2);
    EXPECT_TRUE(paint->HasProperty("_Glossiness"));
    EXPECT_FALSE(paint->HasProperty("_Metallic"));
    EXPECT_TRUE(paint->IsLit());
    EXPECT_EQ(paint->renderQueue(), 2000);
    EXPECT_EQ(r->sharedMaterials()[1]->renderQueue(), 3000);  // a transparent shader draws after

    // A copy of the object keeps the shape and the shared materials.
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Sphere));
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), paint);
}

TEST_F(MaterialTest, OwnCopiesLeaveTheSharedMaterialAndMeshAlone) {
    // The mesh is named by a bare string here, not by a $res object; both forms lead to the same
    // built-in shape.
    const char* entry = R"({"name": "Car", "components": [
        {"type": "MeshFilter", "mesh": "Primitive/Cube"},
        {"type": "MeshRenderer", "materials": [{"$res": "Materials/Paint"}]}]})";
    GameObject* a = Build(entry);
    GameObject* b = Build(entry);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    Material* shared = rb->sharedMaterial();
    // Two objects built from one entry must start with the same Material pointer, or the checks on
    // copies below would prove nothing.
    ASSERT_EQ(ra->sharedMaterial(), shared);

    // The first call to material() gives this renderer a copy of its own and marks the name with
    // "(Instance)"; the other renderer keeps the shared one.
    Material* own = ra->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name, "Paint (Instance)");
    own->SetColor(Color::red());
    EXPECT_EQ(ra->material(), own);  // asked again: the same copy
    EXPECT_TRUE(Color::Approximately(shared->color(), Color(0.2f, 0.4f, 0.6f, 1), 1e-3f));
    // Loading by name after the edit still finds the shared material, so the copy has not taken
    // its place.
    EXPECT_EQ(Resources::Load<Material>("Materials/Paint"), shared);
    // The copy goes no deeper than the material: both point at one texture.
    EXPECT_EQ(own->mainTexture(), shared->mainTexture());

    Mesh* mesh = a->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(mesh, Primitives::Get(PrimitiveType::Cube));
    // Moves every vertex of the copy to the origin but keeps their number, so the triangle indices
    // stay valid. If the copy shared data with the built-in cube, the cube's size below would no
    // longer be 1.
    mesh->SetVertices(std::vector<Vector3>(mesh->vertices().size(), Vector3::zero()));
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Cube)->bounds().size(), {1, 1, 1}));
    EXPECT_EQ(b->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Cube));
}

TEST_F(MaterialTest, MissingFilesGiveNothingAndSayWhy) {
    Log::Capture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Nowhere"), nullptr);
    GameObject* go = Build(R"({"name": "X", "components": [
        {"type": "MeshFilter", "mesh": {"$res": "Primitive/Teapot"}},
        {"type": "MeshRenderer", "materials": [{"$res": "Materials/Nowhere"}]}]})");
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Primitive/Teapot"));
    Frames(1);  // nothing to draw is fine
}

}  // namespace
