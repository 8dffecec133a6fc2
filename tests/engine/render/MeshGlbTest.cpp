// Meshes through binary glTF: the engine's own export read back, the generators' files as the
// game loads them, and broken files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/MeshGlb.h"
#include "engine/scene/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("glb-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

std::vector<unsigned char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The face normal a triangle shows from its clockwise front.
Vector3 FrontOf(const Mesh& m, const std::vector<int>& t, size_t i) {
    const auto& v = m.vertices();
    return Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).normalized();
}

TEST(MeshGlbTest, ExportReadsBackWithEveryAttributeSubMeshAndTransform) {
    Mesh m;
    m.name = "Wedge";
    ASSERT_TRUE(m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}));
    m.SetSubMeshCount(2);
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(m.SetTriangles({0, 3, 1}, 1));
    m.RecalculateNormals();
    ASSERT_TRUE(m.SetUV({{0, 0}, {0, 1}, {1, 0}, {0.5f, 0.5f}}));
    ASSERT_TRUE(m.SetUV2({{1, 1}, {0, 1}, {1, 0}, {0.25f, 0.5f}}));
    ASSERT_TRUE(m.SetColors({Color(1, 0, 0, 1), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1), Color(1, 1, 1, 1)}));
    m.RecalculateTangents();
    fs::path file = Scratch("wedge.glb");

    struct Case {
        const char* what;
        Matrix4x4 transform;
        bool inPlace, mirrored;
    } cases[] = {
        {"in place", Matrix4x4::identity(), true, false},
        {"moved and turned", Matrix4x4::TRS({2, 3, -4}, Quaternion::Euler(0, 90, 0), {1, 1, 1}), false, false},
        {"mirrored", Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1}), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteGlb({{&m, c.transform, "Wedge"}}, file));
        auto back = LoadGlbFile(file, "Wedge");
        ASSERT_TRUE(back);
        ASSERT_EQ(back->vertexCount(), 4);
        ASSERT_EQ(back->subMeshCount(), 2);
        for (int s = 0; s < 2; ++s) {
            const auto& t = back->GetTriangles(s);
            auto want = m.GetTriangles(s);
            if (c.mirrored) std::swap(want[1], want[2]);  // a mirror turns the winding
            ASSERT_EQ(t, want);
            // Front faces stay front faces, and normals turn with the faces.
            const Vector3 front = c.transform.MultiplyVector(FrontOf(m, m.GetTriangles(s), 0)).normalized();
            EXPECT_GT(Vector3::Dot(FrontOf(*back, t, 0), front), 0.99f);
            const Vector3 normal = c.transform.MultiplyVector(m.normals()[t[0]]).normalized();
            EXPECT_GT(Vector3::Dot(back->normals()[t[0]], normal), 0.99f);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Vector3::Approximately(back->vertices()[i], c.transform.MultiplyPoint3x4(m.vertices()[i])));
            EXPECT_EQ(back->uv()[i], m.uv()[i]);
            EXPECT_EQ(back->uv2()[i], m.uv2()[i]);
            EXPECT_EQ(back->colors()[i], m.colors()[i]);
        }
        if (c.inPlace)
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(Vector3::Approximately(back->normals()[i], m.normals()[i]));
                EXPECT_NEAR(back->tangents()[i].w, m.tangents()[i].w, 1e-6f);
            }
    }
}

// What the generators write, as a scene names it: indexed, flat faces whose stored normals
// agree with their clockwise winding, colours kept.
TEST(MeshGlbTest, GeneratedMeshesLoadFrontFacingWithTheirColours) {
    Resources::SetRoot(fs::path(GAME_SOURCE_DIR) / "data" / "Resources");
    size_t corners = 0, vertices = 0;
    for (const char* path : {"Meshes/Star", "Meshes/Bus1", "Meshes/Level1_Decor"}) {
        SCOPED_TRACE(path);
        Mesh* mesh = Resources::Load<Mesh>(path);
        ASSERT_TRUE(mesh);
        vertices += mesh->vertices().size();
        ASSERT_EQ(mesh->colors().size(), mesh->vertices().size());
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& t = mesh->GetTriangles(s);
            ASSERT_FALSE(t.empty()) << "sub-mesh " << s;
            corners += t.size();
            for (size_t i = 0; i < t.size(); i += 3)
                ASSERT_GT(Vector3::Dot(FrontOf(*mesh, t, i), mesh->normals()[t[i]]), 0.9f) << "triangle " << i / 3;
        }
    }
    EXPECT_LT(vertices * 3, corners * 2);  // flat faces still share their corners
    Resources::SetRoot("data/Resources");
}

// A course's scenery: its own field plus houses, trees and lamps kept once in a .bin beside it,
// one node each: one sub-mesh per material (the field's map ground, then every piece in the toy
// look). The .bin comes from beside the file only: a uri that climbs out, or a read from
// memory, finds nothing.
TEST(MeshGlbTest, PlacedPiecesComeFromTheBinBesideTheFile) {
    const fs::path meshes = fs::path(GAME_SOURCE_DIR) / "data" / "Resources" / "Meshes";
    const fs::path dir = Scratch("placed");
    fs::create_directories(dir);
    fs::copy_file(meshes / "DecorPieces.bin", dir / "DecorPieces.bin", fs::copy_options::overwrite_existing);
    const auto good = Bytes(meshes / "Level1_Decor.glb");
    auto placed = ReadGlb(good.data(), good.size(), "Level1_Decor", dir);
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->subMeshCount(), 2);
    EXPECT_GT(placed->GetTriangles(1).size(), 5 * placed->GetTriangles(0).size());
    EXPECT_GT(placed->vertexCount(), 5000);
    // The houses stand behind the road, up to 20 m back, and rise well above it.
    EXPECT_LT(placed->bounds().min().x, -15.0f);
    EXPECT_GT(placed->bounds().max().y, 8.0f);

    const std::string uri = "DecorPieces.bin", climbing = "../corPieces.bi";
    auto bad = good;
    auto at = std::search(bad.begin(), bad.end(), uri.begin(), uri.end());
    ASSERT_NE(at, bad.end());
    std::copy(climbing.begin(), climbing.end(), at);
    fs::copy_file(meshes / "DecorPieces.bin", dir.parent_path() / "corPieces.bi", fs::copy_options::overwrite_existing);
    Log::Capture log;
    EXPECT_FALSE(ReadGlb(bad.data(), bad.size(), "Climbing", dir));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'Climbing'"));
    EXPECT_FALSE(ReadGlb(good.data(), good.size(), "FromMemory"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'FromMemory'"));
    fs::remove(dir.parent_path() / "corPieces.bi");
    fs::remove_all(dir);
}

TEST(MeshGlbTest, BrokenFilesAreRefusedWithALine) {
    Mesh m;
    m.name = "Tri";
    ASSERT_TRUE(m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    fs::path file = Scratch("tri.glb");
    ASSERT_TRUE(WriteGlb({{&m, Matrix4x4::identity(), "Tri"}}, file));
    const auto good = Bytes(file);
    ASSERT_TRUE(ReadGlb(good.data(), good.size(), "Tri"));

    // The index buffer is the last one written: its first index pointed past the vertices.
    auto badIndex = good;
    badIndex[badIndex.size() - 12] = 9;
    auto truncated = good;
    truncated.resize(good.size() / 2);
    const std::vector<unsigned char> junk(64, 0x5a);
    for (const auto* bytes : std::initializer_list<const std::vector<unsigned char>*>{&badIndex, &truncated, &junk}) {
        Log::Capture log;
        EXPECT_FALSE(ReadGlb(bytes->data(), bytes->size(), "Tri"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'Tri'"));
    }
    Log::Capture log;
    EXPECT_FALSE(ReadGlb(nullptr, 0, "Tri"));
    EXPECT_FALSE(LoadGlbFile(Scratch("missing.glb"), "Tri"));
    fs::remove_all(file.parent_path());
}

}  // namespace
