#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// Triangles over a vertex list, split into sub-meshes (one material each). Front faces wind
// clockwise as seen from the front. Every attribute list is empty or as long as the vertex list;
// triangle indices always name existing vertices: edits that would break this are refused
// with a log line.
// Files: Resources/<path>.glb (binary glTF, engine/render/MeshGlb.h), else
// Resources/<path>.mesh.json = {"vertices": [[x,y,z], ...], "triangles": [0,1,2, ...]
// or "submeshes": [[...], [...]], optional "normals", "uv", "uv2", "colors", "tangents"}.
// Built-in shapes need no file: "Primitive/Cube" (also "Primitive/Box"), "Primitive/Sphere",
// "Primitive/Capsule", "Primitive/Cylinder", "Primitive/Plane", "Primitive/Quad".
class Mesh : public Object {
public:
    Mesh() = default;
    std::string name;
    std::string GetName() const override { return name; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Other attributes are cut or padded to the new count. Refused when triangles use
    // vertices beyond the new list.
    bool SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    const std::vector<Vector3>& normals() const { return normals_; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    bool SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& uv() const { return uv_; }
    bool SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    bool SetUV2(std::vector<Vector2> uv2);
    const std::vector<Color>& colors() const { return colors_; }
    bool SetColors(std::vector<Color> colors);
    std::vector<Color32> colors32() const;
    bool SetColors32(const std::vector<Color32>& colors);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // New sub-meshes start empty; dropped ones take their triangles with them.
    void SetSubMeshCount(int count);
    // Every sub-mesh's triangles, one after another.
    std::vector<int> triangles() const;
    // Makes the mesh one sub-mesh with these triangles.
    bool SetTriangles(std::vector<int> triangles);
    // The count must be a multiple of 3 and each index a vertex; the bounds follow by default.
    bool SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds = true);
    // Empty (with a log line) for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int submesh) const;

    Bounds bounds() const { return bounds_; }
    void SetBounds(const Bounds& b);

    // Smooth normals: each vertex gets the area-weighted mean of its faces' normals.
    void RecalculateNormals();
    void RecalculateBounds();
    // Needs normals and uv; tangents point along +u, w is the bitangent's sign.
    void RecalculateTangents();
    // Drops vertices, attributes and triangles (keeping one empty sub-mesh).
    void Clear();

    // A separate copy ("<name> (Instance)" when asked).
    std::unique_ptr<Mesh> Clone(bool asInstance = false) const;

    struct CombineInstance {
        const Mesh* mesh = nullptr;
        int subMeshIndex = 0;
        Matrix4x4 transform = Matrix4x4::identity();
    };
    // Replaces this mesh with the given pieces moved by their transforms: one sub-mesh per
    // piece, or all in one when merged.
    void CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = true);

    // Changes with every edit, so a renderer knows when to upload again.
    uint64_t version() const { return version_; }

private:
    template <class V>
    bool SetAttribute(std::vector<V>& target, std::vector<V> values, const char* what);
    void Touch() { ++version_; }
    int MaxIndex() const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
};

// Mesh fields also take the built-in shapes by name: {"$res": "Primitive/Cube"}.
template <>
struct FieldTraits<Ref<Mesh>> {
    static constexpr bool kExactCopy = true;
    static void Read(Ref<Mesh>& v, const Json& j, ReadContext& ctx);
    static Json Write(const Ref<Mesh>& v, WriteContext& ctx);
    static bool Copy(Ref<Mesh>& dst, const Ref<Mesh>& src, CopyContext& ctx);
};

}  // namespace engine
