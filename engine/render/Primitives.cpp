/*
 * Builds the six built-in shapes in code and shares one mesh of each. Flat shapes are laid out by
 * Sheet, whose triangles already face the right way; round ones come from Lathe and need
 * FaceOutwards afterwards to settle their winding. Both write into a Builder, which Finish empties
 * into a Mesh. Get builds a shape the first time it is asked for, and Find and CreateObject go
 * through it, so their callers receive the same mesh.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// The arrays v, n and uv run in parallel, one entry per vertex, and grow together through Add;
// tris holds indices into them, three per triangle.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // A flat quad seen from the front: bottom-left, top-left, top-right, bottom-right.
    void Quad(int bl, int tl, int tr, int br) { tris.insert(tris.end(), {bl, tl, tr, bl, tr, br}); }
    // For closed convex shapes around the origin: turn every triangle to face outwards and drop
    // the degenerate ones at the poles.
    void FaceOutwards() {
        std::vector<int> kept;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            int a = tris[i], b = tris[i + 1], c = tris[i + 2];
            Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
            // A ring of almost no radius puts two corners of a triangle in one place, which leaves
            // no area and no usable direction.
            if (face.sqrMagnitude() < 1e-12f) continue;
            Vector3 centre = (v[a] + v[b] + v[c]) / 3.0f;
            // On such a shape the outward side points away from the origin, as the triangle's
            // centre does, so a negative dot product means it faces inwards; swapping two corners
            // reverses it.
            if (Vector3::Dot(face, centre) < 0) std::swap(b, c);
            kept.insert(kept.end(), {a, b, c});
        }
        tris = std::move(kept);
    }
    // Moves the arrays out, so a builder makes one mesh. Tangents come last because they depend on
    // the data set before them.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_unique<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tris));
        m->RecalculateTangents();
        return m;
    }
};

// One face of a box or a flat sheet, split into a grid; `right` and `up` as seen from the front.
void Sheet(Builder& b, Vector3 centre, Vector3 right, Vector3 up, int cells) {
    // Up cross right points at the viewer in this left-handed space: for the cube's front, Y cross
    // X is -Z.
    Vector3 normal = Vector3::Cross(up, right).normalized();
    int base = static_cast<int>(b.v.size());
    // Both loops include the last edge, since n cells need n + 1 lines of vertices: 10 cells make
    // 121 vertices and 100 quads.
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, w = static_cast<float>(j) / cells;
            b.Add(centre + right * (u - 0.5f) + up * (w - 0.5f), normal, Vector2(u, w));
        }
    auto at = [&](int i, int j) { return base + j * (cells + 1) + i; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

// The faces share no vertices, 24 in all, so that edges stay sharp and every face has the whole
// texture.
std::unique_ptr<Mesh> MakeCube() {
    Builder b;
    const Vector3 X = Vector3::right(), Y = Vector3::up(), Z = Vector3::forward();
    Sheet(b, Z * -0.5f, X, Y, 1);   // front, facing -Z
    Sheet(b, Z * 0.5f, -X, Y, 1);   // back
    Sheet(b, X * 0.5f, Z, Y, 1);    // right
    Sheet(b, X * -0.5f, -Z, Y, 1);  // left
    Sheet(b, Y * 0.5f, X, Z, 1);    // top
    Sheet(b, Y * -0.5f, X, -Z, 1);  // bottom
    return b.Finish("Cube");
}

std::unique_ptr<Mesh> MakePlane() {
    Builder b;
    // The scaled axes are full side lengths, so the corners lie at 5 and -5, with cells of one
    // unit.
    Sheet(b, Vector3::zero(), Vector3::right() * 10, Vector3::forward() * 10, 10);
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> MakeQuad() {
    Builder b;
    Sheet(b, Vector3::zero(), Vector3::right(), Vector3::up(), 1);
    return b.Finish("Quad");
}

// Rings of vertices around Y joined into bands; each ring is (height, radius, normal's y share).
struct Ring {
    // ny serves only when no normal can be worked out from the position; v is the ring's texture
    // coordinate.
    float y, radius, ny, v;
};
// The first column of vertices is repeated at the end of each ring, so 24 segments have 25
// columns. The copy lets u run up to 1 at the seam instead of jumping back to 0.
void Lathe(Builder& b, const std::vector<Ring>& rings, int segments, float axisHalf) {
    int base = static_cast<int>(b.v.size());
    for (auto& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = Mathf::PI * 2 * s / segments;
            Vector3 p(std::cos(a) * r.radius, r.y, std::sin(a) * r.radius);
            // Normals point away from the nearest point of a core segment on the Y axis. A half
            // length of 0 gives a sphere's normals, 0.5 a capsule's, and 1 makes those of the
            // cylinder's wall horizontal.
            Vector3 axisPoint(0, std::clamp(r.y, -axisHalf, axisHalf), 0);
            Vector3 normal = (p - axisPoint).normalized();
            if (normal.sqrMagnitude() == 0) normal = Vector3(0, r.ny, 0);
            b.Add(p, normal, Vector2(static_cast<float>(s) / segments, r.v));
        }
    int cols = segments + 1;
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            // lo is on ring k and hi straight above it on the next: with 25 columns and base 0, k
            // = 1 and s = 2 give 27 and 52.
            int lo = base + static_cast<int>(k) * cols + s, hi = lo + cols;
            b.tris.insert(b.tris.end(), {lo, hi, hi + 1, lo, hi + 1, lo + 1});
        }
}

std::unique_ptr<Mesh> MakeSphere() {
    Builder b;
    std::vector<Ring> rings;
    const int stacks = 16;
    for (int i = 0; i <= stacks; ++i) {
        // Latitude from pole to pole: i = 0 is -90 degrees, 8 the equator with radius 0.5, and 16
        // is +90.
        float t = -Mathf::PI / 2 + Mathf::PI * i / stacks;
        rings.push_back({0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), static_cast<float>(i) / stacks});
    }
    Lathe(b, rings, 24, 0);
    b.FaceOutwards();
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> MakeCapsule() {
    Builder b;
    std::vector<Ring> rings;
    const int cap = 8;
    // Lower half sphere around y = -0.5, taking the bottom quarter of the texture. Its last ring
    // and the first of the upper half both have radius 0.5, so the band Lathe puts between them is
    // the straight wall, with v from 0.25 to 0.75.
    for (int i = 0; i <= cap; ++i) {
        float t = -Mathf::PI / 2 + Mathf::PI / 2 * i / cap;
        rings.push_back({-0.5f + 0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), 0.25f * i / cap});
    }
    for (int i = 0; i <= cap; ++i) {
        float t = Mathf::PI / 2 * i / cap;
        rings.push_back({0.5f + 0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), 0.75f + 0.25f * i / cap});
    }
    Lathe(b, rings, 24, 0.5f);
    b.FaceOutwards();
    return b.Finish("Capsule");
}

std::unique_ptr<Mesh> MakeCylinder() {
    Builder b;
    const int segments = 24;
    Lathe(b, {{-1, 0.5f, 0, 0}, {1, 0.5f, 0, 1}}, segments, 1);
    // The caps have vertices of their own, with normals along Y, to keep the rim sharp. Both use
    // one corner order, and FaceOutwards turns the triangles that need it.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 normal(0, y, 0);
        int centre = b.Add(Vector3(0, y, 0), normal, Vector2(0.5f, 0.5f));
        for (int s = 0; s < segments; ++s) {
            float a0 = Mathf::PI * 2 * s / segments, a1 = Mathf::PI * 2 * (s + 1) / segments;
            int p0 = b.Add(Vector3(std::cos(a0) * 0.5f, y, std::sin(a0) * 0.5f), normal,
                           Vector2(0.5f + std::cos(a0) * 0.5f, 0.5f + std::sin(a0) * 0.5f));
            int p1 = b.Add(Vector3(std::cos(a1) * 0.5f, y, std::sin(a1) * 0.5f), normal,
                           Vector2(0.5f + std::cos(a1) * 0.5f, 0.5f + std::sin(a1) * 0.5f));
            b.tris.insert(b.tris.end(), {centre, p0, p1});
        }
    }
    b.FaceOutwards();
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Make(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return MakeSphere();
        case PrimitiveType::Capsule: return MakeCapsule();
        case PrimitiveType::Cylinder: return MakeCylinder();
        case PrimitiveType::Cube: return MakeCube();
        case PrimitiveType::Plane: return MakePlane();
        case PrimitiveType::Quad: return MakeQuad();
    }
    // Reached only by a value outside the enum.
    return MakeCube();
}
}  // namespace

Mesh* Primitives::Get(PrimitiveType type) {
    // Built on first use and kept for the whole run.
    static std::array<std::unique_ptr<Mesh>, 6> meshes;
    // The enum's value is the index, so a new shape needs a larger array as well as a case in
    // Make. The array owns the meshes; callers must not delete them.
    auto& slot = meshes[static_cast<size_t>(type)];
    if (!slot) slot = Make(type);
    return slot.get();
}

Mesh* Primitives::Find(std::string_view path) {
    constexpr std::string_view prefix = "Primitive/";
    // A path shorter than the prefix is no special case: substr stops at its end and the
    // comparison fails.
    if (path.substr(0, prefix.size()) != prefix) return nullptr;
    std::string_view shape = path.substr(prefix.size());
    if (shape == "Box") return Get(PrimitiveType::Cube);
    if (auto t = EnumParse<PrimitiveType>(shape)) return Get(*t);
    return nullptr;
}

GameObject* Primitives::CreateObject(PrimitiveType type, Scene* scene) {
    GameObject* go = GameObject::Create(EnumName(type), scene);
    // Mesh and material are the shared ones, so editing either through this object changes the
    // others that use it.
    go->AddComponent<MeshFilter>()->SetSharedMesh(Get(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return go;
}

}  // namespace engine
