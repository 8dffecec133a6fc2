/*
 * Exports small meshes to OBJ text and binary glTF and checks the result, either line by line or
 * by loading it again; it also checks a counter that writes triangle totals into an object's name.
 * InitMeshData turns an object into a record, which MeshToString2 formats as OBJ and MeshesToFile
 * writes in the format the file extension selects. The OBJ vertex numbering is static state that
 * runs on from one MeshToString2 call to the next, so a test that depends on absolute numbers has
 * to call Clear first.
 */
#include "world/tools/SaveMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGlb.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SaveMeshTest : public enginetest::EngineTest {
protected:
    // Builds one triangle in sub-mesh 0 with one material, enough for the OBJ writer to accept it.
    // Its first vertex has three different non-zero coordinates, so a swapped or mirrored axis
    // shows in the output.
    GameObject* Triangle(const char* name, bool withUv, bool withNormals) {
        GameObject* go = GameObject::Create(name);
        auto mesh = std::make_unique<Mesh>();
        mesh->SetVertices({{1, 2, 3}, {0.5f, 0, 0}, {0, 1.25f, 0}});
        if (withNormals) mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        if (withUv) mesh->SetUV({{0, 0}, {1, 0}, {0, 1}});
        mesh->SetTriangles({0, 1, 2}, 0);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        mat.name = "Paint";
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(&mat);
        return go;
    }
    // Copies the stream buffer whole, line ends included. A file that cannot be opened yields an
    // empty string, so it surfaces as a failed comparison.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Temp(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }
    // A member rather than a local of Triangle, because renderers are given its address and use it
    // after that function has returned.
    Material mat;
};

TEST_F(SaveMeshTest, OneTriangleWritesExactLines) {
    GameObject* go = Triangle("Tri", true, true);
    std::string path = Temp("h31_tri.obj");
    ASSERT_TRUE(SaveMesh::MeshesToFile(*SaveMesh::MeshData::InitMeshData(go), path));
    // OBJ output mirrors x for positions and normals, so (1, 2, 3) becomes -1 2 3, and a zero must
    // not print as -0. Mirroring flips the winding; swapping the first two corners restores it,
    // and with numbering from one the triangle 0, 1, 2 is written as 2, 1, 3.
    EXPECT_EQ(Read(path),
              "mtllib ./" + path + ".mtl\n"
              "g Tri\n"
              "v -1 2 3\nv -0.5 0 0\nv 0 1.25 0\n"
              "\n"
              "vn -1 0 0\nvn -1 0 0\nvn -1 0 0\n"
              "\n"
              "vt 0 0\nvt 1 0\nvt 0 1\n"
              "\n"
              "usemtl Paint\nusemap Paint\n"
              "f 2/2/2 1/1/1 3/3/3\n");
    std::filesystem::remove(path);
}

TEST_F(SaveMeshTest, OffsetsRunOnAndMissingUvsGiveDoubleSlash) {
    GameObject* a = Triangle("A", true, true);
    GameObject* b = Triangle("B", false, true);
    // Resets the running offset left by earlier exports. A then takes numbers 1 to 3 and B takes 4
    // to 6, which turns B's corners 0, 1, 2 into 5, 4, 6.
    SaveMesh::Clear();
    SaveMesh::MeshToString2(*SaveMesh::MeshData::InitMeshData(a));
    std::string second = SaveMesh::MeshToString2(*SaveMesh::MeshData::InitMeshData(b));
    EXPECT_NE(second.find("f 5//5 4//4 6//6\n"), std::string::npos) << second;

    // A record without enough materials, or a missing mesh, writes nothing and keeps the numbering.
    GameObject* bare = GameObject::Create("Bare");
    // Has a mesh but no renderer, hence no material for its sub-mesh.
    bare->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Get(PrimitiveType::Cube));
    EXPECT_EQ(SaveMesh::MeshToString2(*SaveMesh::MeshData::InitMeshData(bare)), "");
    EXPECT_EQ(SaveMesh::MeshToString2({a->transform(), nullptr}), "");
    EXPECT_EQ(SaveMesh::vertexOffset, 6);

    // Only OBJ and glTF are written.
    std::string txt = Temp("h31_tri.txt");
    EXPECT_FALSE(SaveMesh::MeshesToFile(*SaveMesh::MeshData::InitMeshData(a), txt));
    // Refusal has to come before the file is opened, or an empty one would be left behind.
    EXPECT_FALSE(std::filesystem::exists(txt));
}

// The glTF export puts each object where it stands; read back it is the same triangle there.
TEST_F(SaveMeshTest, GlbExportReadsBackWhereTheObjectsStand) {
    GameObject* a = Triangle("A", true, true);
    GameObject* b = Triangle("B", false, true);
    b->transform()->SetPosition({0, 0, 5});
    std::string path = Temp("h49_tris.glb");
    ASSERT_TRUE(SaveMesh::MeshesToFile(SaveMesh::MeshData::InitMeshDataList(a, false), path));
    auto one = LoadGlbFile(path, "A");
    ASSERT_TRUE(one);
    // A stands at the origin, so its vertices must come back unchanged, and any axis flip made on
    // writing has to be undone on reading.
    EXPECT_EQ(one->vertices(), a->GetComponent<MeshFilter>()->sharedMesh()->vertices());
    EXPECT_EQ(one->uv().size(), 3u);

    // Each record becomes a sub-mesh of its own and B's indices shift by A's three vertices. B
    // stands at z = 5, so its first vertex (1, 2, 3) reads back as (1, 2, 8).
    ASSERT_TRUE(SaveMesh::MeshesToFile({*SaveMesh::MeshData::InitMeshData(a), *SaveMesh::MeshData::InitMeshData(b)}, path));
    auto both = LoadGlbFile(path, "AB");
    ASSERT_TRUE(both);
    ASSERT_EQ(both->vertexCount(), 6);
    EXPECT_EQ(both->subMeshCount(), 2);
    EXPECT_TRUE(Vector3::Approximately(both->vertices()[3], {1, 2, 8}));
    EXPECT_EQ(both->GetTriangles(1), (std::vector<int>{3, 4, 5}));
    std::filesystem::remove(path);
}

TEST_F(SaveMeshTest, TriangleCounterRenamesOnce) {
    GameObject* tree = GameObject::Create("Tree:120");
    for (int i = 0; i < 3; ++i) {
        GameObject* leaf = Primitives::CreateObject(PrimitiveType::Cube);
        leaf->transform()->SetParent(tree->transform(), false);
    }
    auto* tc = tree->AddComponent<TriangleCounter>();
    tc->includeChildrend = true;
    // Three cubes of 12 triangles each. The number after the colon is replaced, not appended, so
    // counting again leaves the name alone. Without children the tree has no mesh of its own and
    // counts 0.
    EXPECT_EQ(tc->CountTriangle(), 36);
    EXPECT_EQ(tree->name, "Tree:36");
    tc->CountTriangle();
    EXPECT_EQ(tree->name, "Tree:36");
    tc->includeChildrend = false;
    tc->CountTriangle();
    EXPECT_EQ(tree->name, "Tree:0");
}

}  // namespace
