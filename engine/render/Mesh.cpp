/*
 * Holds triangle meshes as a vertex list, attribute lists that run parallel to it and one index
 * list per sub-mesh, and loads, edits, merges and copies them. The setters keep two rules: an
 * attribute list is empty or as long as the vertex list, and every index names an existing vertex.
 * Vertices therefore go in before attributes and triangles. The JSON loader works through these
 * setters, while the recalculating, cloning and combining methods write the lists directly and
 * must keep the rules themselves. The field traits at the end let other objects' fields name a
 * mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Registration.h"
#include "engine/render/MeshGlb.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// A value that is not an array gives an empty list, which the attribute setters take as "not
// present".
template <class V, class F>
std::vector<V> ReadList(const Json& j, F read) {
    std::vector<V> out;
    if (!j.is_array()) return out;
    out.reserve(j.size());
    for (auto& e : j) out.push_back(read(e));
    return out;
}
// Fills gaps in short or malformed elements: [1,2] read as a position becomes (1,2,0), and a
// colour of three numbers gets alpha 1 from the caller's fallback.
float At(const Json& e, size_t i, float fallback = 0) {
    return e.is_array() && i < e.size() ? JsonNumberOr(e[i], fallback) : fallback;
}

// Hands .glb files to their own reader and parses the rest as JSON. Both name the mesh after the
// last part of the path.
std::unique_ptr<Object> LoadMeshFile(const std::filesystem::path& file, const std::string& path) {
    if (file.extension() == ".glb") {
        auto slash = path.find_last_of('/');
        return LoadGlbFile(file, slash == std::string::npos ? path : path.substr(slash + 1));
    }
    auto json = ReadJsonFile(file);
    if (!json || !json->is_object()) return nullptr;
    const Json& j = *json;
    auto mesh = std::make_unique<Mesh>();
    auto slash = path.find_last_of('/');
    mesh->name = slash == std::string::npos ? path : path.substr(slash + 1);
    mesh->SetVertices(ReadList<Vector3>(j.value("vertices", Json::array()),
                                        [](const Json& e) { return Vector3(At(e, 0), At(e, 1), At(e, 2)); }));
    auto v2 = [](const Json& e) { return Vector2(At(e, 0), At(e, 1)); };
    // Needs the vertices already set, since each list is checked against their count. The chain
    // stops at the first list that doesn't fit.
    bool ok = mesh->SetNormals(ReadList<Vector3>(j.value("normals", Json::array()),
                                                 [](const Json& e) { return Vector3(At(e, 0), At(e, 1), At(e, 2)); })) &&
              mesh->SetUV(ReadList<Vector2>(j.value("uv", Json::array()), v2)) &&
              mesh->SetUV2(ReadList<Vector2>(j.value("uv2", Json::array()), v2)) &&
              mesh->SetColors(ReadList<Color>(j.value("colors", Json::array()),
                                              [](const Json& e) { return Color(At(e, 0), At(e, 1), At(e, 2), At(e, 3, 1)); })) &&
              mesh->SetTangents(ReadList<Vector4>(j.value("tangents", Json::array()), [](const Json& e) {
                  return Vector4(At(e, 0), At(e, 1), At(e, 2), At(e, 3, 1));
              }));
    // A non-number becomes -1, which SetTriangles refuses, so a bad index fails the load instead
    // of quietly pointing at vertex 0.
    auto ints = [](const Json& e) { return JsonNumberOr(e, -1); };
    std::vector<std::vector<int>> parts;
    if (j.contains("submeshes") && j["submeshes"].is_array())
        for (auto& s : j["submeshes"]) parts.push_back(ReadList<int>(s, ints));
    else
        parts.push_back(ReadList<int>(j.value("triangles", Json::array()), ints));
    // The sub-meshes must exist before SetTriangles can fill them; an empty "submeshes" array
    // still leaves one.
    mesh->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, parts.size())));
    // SetTriangles stands before "&& ok" so that it runs for every part and logs each bad one,
    // even after a failure.
    for (size_t i = 0; i < parts.size(); ++i) ok = mesh->SetTriangles(parts[i], static_cast<int>(i)) && ok;
    if (!ok) {
        Log::Error("Mesh '" + path + "': inconsistent lists");
        return nullptr;
    }
    if (mesh->normals().empty() && mesh->vertexCount() > 0) mesh->RecalculateNormals();
    return mesh;
}
}  // namespace

ENGINE_STARTUP {
    Resources::RegisterLoader(typeid(Mesh), {".glb", ".mesh.json"}, LoadMeshFile);
}

// An empty list is accepted and removes the attribute. On a wrong length the old list stays
// untouched.
template <class V>
bool Mesh::SetAttribute(std::vector<V>& target, std::vector<V> values, const char* what) {
    if (!values.empty() && values.size() != vertices_.size()) {
        Log::Error(std::string("Mesh.") + what + ": " + std::to_string(values.size()) + " values for " +
                   std::to_string(vertices_.size()) + " vertices in '" + name + "'");
        return false;
    }
    target = std::move(values);
    Touch();
    return true;
}

// Gives -1 when there are no triangles, so SetVertices then accepts any number of vertices, even
// zero.
int Mesh::MaxIndex() const {
    int m = -1;
    for (auto& s : subMeshes_)
        for (int i : s) m = std::max(m, i);
    return m;
}

// Refuses a list too short for the current triangles: if the highest index is 3, four vertices
// pass and three don't. To shrink further, clear or replace the triangles first.
bool Mesh::SetVertices(std::vector<Vector3> v) {
    if (MaxIndex() >= static_cast<int>(v.size())) {
        Log::Error("Mesh.SetVertices: the triangles of '" + name + "' use more vertices than " +
                   std::to_string(v.size()));
        return false;
    }
    vertices_ = std::move(v);
    size_t n = vertices_.size();
    // Attributes in use are cut or extended to the new count, and absent ones stay absent.
    // Existing normals and tangents are not recomputed for the moved vertices.
    auto fit = [n](auto& list) {
        if (!list.empty()) list.resize(n);
    };
    fit(normals_);
    fit(tangents_);
    fit(uv_);
    fit(uv2_);
    fit(colors_);
    RecalculateBounds();
    Touch();
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> v) { return SetAttribute(normals_, std::move(v), "SetNormals"); }
bool Mesh::SetTangents(std::vector<Vector4> v) { return SetAttribute(tangents_, std::move(v), "SetTangents"); }
bool Mesh::SetUV(std::vector<Vector2> v) { return SetAttribute(uv_, std::move(v), "SetUV"); }
bool Mesh::SetUV2(std::vector<Vector2> v) { return SetAttribute(uv2_, std::move(v), "SetUV2"); }
bool Mesh::SetColors(std::vector<Color> v) { return SetAttribute(colors_, std::move(v), "SetColors"); }

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(colors_.size());
    for (auto& c : colors_) out.emplace_back(c);
    return out;
}

// Converts to float colours and goes through SetColors, so the same length check applies.
bool Mesh::SetColors32(const std::vector<Color32>& v) {
    std::vector<Color> c;
    c.reserve(v.size());
    for (auto& x : v) c.push_back(x);
    return SetColors(std::move(c));
}

// Counts below 1 become 1. Shrinking drops the triangles of the removed sub-meshes, and added ones
// start empty.
void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

// Joins the sub-meshes in order into a new list, without marking where one ends.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Replaces all sub-meshes with a single one. The old lists are set aside first and put back if the
// new indices are refused, so a failure changes nothing.
bool Mesh::SetTriangles(std::vector<int> tris) {
    std::vector<std::vector<int>> keep = std::move(subMeshes_);
    subMeshes_.assign(1, {});
    if (!SetTriangles(std::move(tris), 0)) {
        subMeshes_ = std::move(keep);
        return false;
    }
    return true;
}

// Every check runs before the list is stored, so a refused call leaves the sub-mesh as it was. An
// empty list passes and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> tris, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("Mesh.SetTriangles: no sub-mesh " + std::to_string(submesh) + " in '" + name + "'");
        return false;
    }
    if (tris.size() % 3 != 0) {
        Log::Error("Mesh.SetTriangles: " + std::to_string(tris.size()) + " indices is not a whole number of triangles");
        return false;
    }
    for (int i : tris)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh.SetTriangles: index " + std::to_string(i) + " is not one of the " +
                       std::to_string(vertexCount()) + " vertices of '" + name + "'");
            return false;
        }
    subMeshes_[static_cast<size_t>(submesh)] = std::move(tris);
    // The bounds come from all vertices, not just those these triangles use.
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

// Returns a reference, so a bad index needs a lasting empty list to refer to.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("Mesh.GetTriangles: no sub-mesh " + std::to_string(submesh) + " in '" + name + "'");
        return none;
    }
    return subMeshes_[static_cast<size_t>(submesh)];
}

// Sets a box by hand; it lasts only until something calls RecalculateBounds, as SetVertices does.
void Mesh::SetBounds(const Bounds& b) {
    bounds_ = b;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starts from the first vertex rather than zero, so a mesh far from the origin doesn't get
        // a box stretched to include it.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (auto& v : vertices_) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    Touch();
}

// Sums the face normals at each shared vertex, then normalizes. The cross products keep their
// length, twice the triangle's area, so large faces weigh more. Corners (0,0,0), (0,1,0), (1,0,0)
// give (0,0,-1), a front facing -Z.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (auto& s : subMeshes_)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3 &a = vertices_[s[t]], &b = vertices_[s[t + 1]], &c = vertices_[s[t + 2]];
            // Clockwise front faces in a left-handed frame: the cross product points out of the front.
            Vector3 face = Vector3::Cross(b - a, c - a);
            n[s[t]] += face;
            n[s[t + 1]] += face;
            n[s[t + 2]] += face;
        }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

// Finds, for each vertex, the direction in which u grows along the surface. It sums the directions
// of the touching triangles, then makes the sum perpendicular to the normal, so current normals
// and uvs are required.
void Mesh::RecalculateTangents() {
    if (normals_.size() != vertices_.size() || uv_.size() != vertices_.size()) {
        Log::Error("Mesh.RecalculateTangents: '" + name + "' needs normals and uv");
        return;
    }
    std::vector<Vector3> tan(vertices_.size(), Vector3::zero()), bit(vertices_.size(), Vector3::zero());
    for (auto& s : subMeshes_)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            int i0 = s[t], i1 = s[t + 1], i2 = s[t + 2];
            Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
            Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
            // Solves the two edges for the directions of u and v. Edges (2,0,0) and (0,2,0) with
            // uv steps (1,0) and (0,1) give det 1, sdir (2,0,0) and tdir (0,2,0).
            float det = d1.x * d2.y - d2.x * d1.y;
            // Triangles with no area in uv space have no such direction, and dividing by det would
            // blow up.
            if (std::fabs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (int i : {i0, i1, i2}) {
                tan[i] += sdir;
                bit[i] += tdir;
            }
        }
    std::vector<Vector4> out(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3& n = normals_[i];
        // Takes out the part along the normal, which assumes the normal has unit length.
        Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        // With no usable direction left, any perpendicular will do. Near-vertical normals are
        // crossed with right, because their cross product with up would be close to zero.
        if (t.sqrMagnitude() == 0) t = Vector3::Cross(n, std::fabs(n.y) < 0.99f ? Vector3::up() : Vector3::right()).normalized();
        // w records whether the uvs are mirrored, so the second direction can be rebuilt as
        // Cross(n, t) * w.
        float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0 ? -1.0f : 1.0f;
        out[i] = Vector4(t.x, t.y, t.z, w);
    }
    tangents_ = std::move(out);
    Touch();
}

// Leaves one empty sub-mesh, the minimum the other methods keep, and doesn't touch the name.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

std::unique_ptr<Mesh> Mesh::Clone(bool asInstance) const {
    auto m = std::make_unique<Mesh>();
    m->name = asInstance ? name + " (Instance)" : name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->tangents_ = tangents_;
    m->uv_ = uv_;
    m->uv2_ = uv2_;
    m->colors_ = colors_;
    m->subMeshes_ = subMeshes_;
    // Copied rather than recomputed, so a box given to SetBounds carries over.
    m->bounds_ = bounds_;
    return m;
}

// Builds one mesh from transformed pieces and replaces this mesh's content. Each piece brings all
// the vertices of its mesh but the triangles of one sub-mesh. Tangents are not carried over.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes) {
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs, uvs2;
    std::vector<Color> cols;
    std::vector<std::vector<int>> parts;
    // An attribute survives only if every given mesh has it; otherwise its list would fall out of
    // step with the vertices.
    bool allNormals = true, allUV = true, allUV2 = true, allColors = true;
    for (auto& p : pieces)
        if (p.mesh) {
            allNormals = allNormals && !p.mesh->normals_.empty();
            allUV = allUV && !p.mesh->uv_.empty();
            allUV2 = allUV2 && !p.mesh->uv2_.empty();
            allColors = allColors && !p.mesh->colors_.empty();
        }
    for (auto& p : pieces) {
        if (!p.mesh || p.subMeshIndex < 0 || p.subMeshIndex >= p.mesh->subMeshCount()) {
            Log::Warning("Mesh.CombineMeshes: skipped a piece without that mesh or sub-mesh");
            continue;
        }
        const Mesh& m = *p.mesh;
        // Indices move up by the vertices already gathered: after a piece of 4 vertices, index 2
        // of the next becomes 6.
        int base = static_cast<int>(verts.size());
        // Normals move with the inverse transpose so scaled pieces stay lit right.
        Matrix4x4 normalMatrix = p.transform.inverse().transpose();
        for (size_t i = 0; i < m.vertices_.size(); ++i) {
            verts.push_back(p.transform.MultiplyPoint3x4(m.vertices_[i]));
            if (allNormals) norms.push_back(normalMatrix.MultiplyVector(m.normals_[i]).normalized());
            if (allUV) uvs.push_back(m.uv_[i]);
            if (allUV2) uvs2.push_back(m.uv2_[i]);
            if (allColors) cols.push_back(m.colors_[i]);
        }
        std::vector<int> tris = m.subMeshes_[static_cast<size_t>(p.subMeshIndex)];
        for (int& i : tris) i += base;
        // Merging appends everything to the first part; otherwise each piece gets its own
        // sub-mesh.
        if (mergeSubMeshes && !parts.empty()) parts[0].insert(parts[0].end(), tris.begin(), tris.end());
        else parts.push_back(std::move(tris));
    }
    // Cleared only after all pieces are read, so this mesh can itself be one of them.
    Clear();
    vertices_ = std::move(verts);
    if (allNormals) normals_ = std::move(norms);
    if (allUV) uv_ = std::move(uvs);
    if (allUV2) uv2_ = std::move(uvs2);
    if (allColors) colors_ = std::move(cols);
    // Keeps the one-sub-mesh minimum when every piece was skipped.
    subMeshes_ = parts.empty() ? std::vector<std::vector<int>>(1) : std::move(parts);
    RecalculateBounds();
}

// Accepts null, a path, {"$res": path} or a "$ref" object. The field is emptied first, and the
// final cast gives null for an object that is not a Mesh.
void FieldTraits<Ref<Mesh>>::Read(Ref<Mesh>& v, const Json& j, ReadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j.contains("$res") && j["$res"].is_string()) path = j["$res"].get<std::string>();
    Object* found = nullptr;
    if (!path.empty()) {
        // Built-in shapes are tried before resources, so a resource with the same path as a shape
        // is not reached.
        if (Mesh* shape = Primitives::Find(path)) {
            v = shape;
            return;
        }
        found = ctx.LoadResource(path, typeid(Mesh));
    } else if (j.is_object() && j.contains("$ref")) {
        found = ctx.ResolveRef(j);
    }
    v = dynamic_cast<Mesh*>(found);
}

// Written as a reference, read back as the object it names.
bool FieldTraits<Ref<Mesh>>::Copy(Ref<Mesh>& dst, const Ref<Mesh>& src, CopyContext& ctx) {
    Object* mapped = nullptr;
    if (!src) {
        dst = nullptr;
        return true;
    }
    // When the reference can't be mapped, dst is left alone and false tells the caller.
    if (!ctx.MapRef(src.get(), mapped)) return false;
    dst = dynamic_cast<Mesh*>(mapped);
    return true;
}

Json FieldTraits<Ref<Mesh>>::Write(const Ref<Mesh>& v, WriteContext& ctx) {
    // An empty reference becomes JSON null, which Read turns back into an empty one.
    if (!v) return nullptr;
    return ctx.RefFor(v.get());
}

}  // namespace engine
