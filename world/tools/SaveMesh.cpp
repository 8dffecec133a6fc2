/*
 * Turns the meshes of scene objects into OBJ text or glTF parts, and counts triangles into object
 * names. Export gathers transform and mesh pairs, and MeshesToFile picks the format from the
 * extension. For OBJ, MeshToString2 runs once per pair and moves three static offsets forward,
 * because face indices run on through the whole file; the offsets must therefore be cleared before
 * a new file. The offsets are shared by the whole program, so two OBJ exports cannot be
 * interleaved.
 */
#include "world/tools/SaveMesh.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGlb.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {
// Shortest round-trip text, always with a decimal point whatever the locale says.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

std::optional<SaveMesh::MeshData> SaveMesh::MeshData::InitMeshData(GameObject* obj) {
    if (!obj) return std::nullopt;
    // The mesh may be null here; both output formats pass over such a record.
    if (auto* f = obj->GetComponent<MeshFilter>()) return MeshData{f->transform(), f->sharedMesh()};
    return std::nullopt;
}

std::vector<SaveMesh::MeshData> SaveMesh::MeshData::InitMeshDataList(GameObject* obj, bool includeInactive) {
    std::vector<MeshData> out;
    if (!obj) return out;
    for (auto* f : obj->GetComponentsInChildren<MeshFilter>(includeInactive)) out.push_back({f->transform(), f->sharedMesh()});
    return out;
}

std::string SaveMesh::MeshToString2(const MeshData& d) {
    if (!d.targetTranform || !d.targetMesh) return {};
    const Mesh& m = *d.targetMesh;
    auto* r = d.targetTranform->gameObject()->GetComponent<MeshRenderer>();
    // The loop below indexes the materials by sub-mesh, so there must be at least one for each.
    // The early return leaves the offsets alone, which is right because no vertices were written.
    if (!r || static_cast<int>(r->sharedMaterials().size()) < m.subMeshCount()) {
        Log::Warning("SaveMesh: '" + d.targetTranform->gameObject()->name + "' has fewer materials than sub-meshes, skipped");
        return {};
    }
    std::string s = "g " + d.targetTranform->gameObject()->name + "\n";
    for (const Vector3& v : m.vertices()) {
        // OBJ has no object transforms, so positions are written in world space; the glTF branch
        // passes the matrix along instead.
        Vector3 w = d.targetTranform->TransformPoint(v);
        // Subtracting from 0.0f mirrors x and yields plain 0 for a zero, where a negation would
        // print "-0".
        s += "v " + Num(0.0f - w.x) + " " + Num(w.y) + " " + Num(w.z) + "\n";
    }
    s += "\n";
    // The x axis is mirrored for the file, so normals are mirrored with it.
    for (const Vector3& n : m.normals()) {
        Vector3 w = d.targetTranform->TransformDirection(n);
        s += "vn " + Num(0.0f - w.x) + " " + Num(w.y) + " " + Num(w.z) + "\n";
    }
    s += "\n";
    for (const Vector2& t : m.uv()) s += "vt " + Num(t.x) + " " + Num(t.y) + "\n";
    const bool hasUv = !m.uv().empty();
    const bool hasNormals = !m.normals().empty();
    // Builds one face corner. OBJ indices count from 1 across the file: after a mesh of 4
    // vertices, index 0 of the next is 0 + 4 + 1 = 5. With UVs and normals the form is "5/5/5",
    // with UVs only "5/5", with normals only "5//5".
    auto corner = [&](int i) {
        std::string c = std::to_string(i + vertexOffset + 1);
        if (hasUv || hasNormals) c += "/";
        if (hasUv) c += std::to_string(i + uvOffset + 1);
        if (hasNormals) c += "/" + std::to_string(i + normalOffset + 1);
        return c;
    };
    for (int j = 0; j < m.subMeshCount(); ++j) {
        Material* mat = r->sharedMaterials()[j].get();
        // An empty material slot still writes its usemtl and usemap lines, with an empty name.
        std::string name = mat ? mat->name : "";
        s += "\nusemtl " + name + "\nusemap " + name + "\n";
        const auto& tris = m.GetTriangles(j);
        // Mirroring x turns triangles inside out, so the first two corners are swapped to restore
        // the facing: indices 0, 1, 2 become "f 2 1 3" in the first mesh. Leftover indices that do
        // not fill a triangle are ignored.
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            s += "f " + corner(tris[t + 1]) + " " + corner(tris[t]) + " " + corner(tris[t + 2]) + "\n";
    }
    // Advances by what was just written. The three counts are kept apart because a mesh may lack
    // normals or UVs.
    vertexOffset += m.vertexCount();
    normalOffset += static_cast<int>(m.normals().size());
    uvOffset += static_cast<int>(m.uv().size());
    return s;
}

bool SaveMesh::MeshesToFile(const std::vector<MeshData>& list, const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower-cased so that ".OBJ" and ".obj" select the same format; the unsigned char cast keeps
    // tolower defined for bytes above 127.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".glb") {
        // One node per object, placed where the object stands.
        std::vector<GlbPart> parts;
        for (auto& d : list)
            if (d.targetTranform && d.targetMesh)
                parts.push_back({d.targetMesh, d.targetTranform->localToWorldMatrix(), d.targetTranform->gameObject()->name});
        return WriteGlb(parts, path);
    }
    if (ext != ".obj") {
        Log::Error("SaveMesh: no mesh format for '" + path + "' (use .obj or .glb)");
        return false;
    }
    // The offsets still hold the totals of the previous export; without this the first face would
    // point past its vertices.
    Clear();
    std::string text = "mtllib ./" + path + ".mtl\n";
    for (auto& d : list) text += MeshToString2(d);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("SaveMesh: cannot write '" + path + "'");
        return false;
    }
    out << text;
    // Closing flushes the buffer, so a write error such as a full disk may show only now; the
    // stream is tested after it.
    out.close();
    if (!out) {
        Log::Error("SaveMesh: writing '" + path + "' failed");
        return false;
    }
    return true;
}

void SaveMesh::Export(std::string path) {
    std::vector<MeshData> list;
    if (includeChild) list = MeshData::InitMeshDataList(gameObject(), includeInactive);
    else if (auto d = MeshData::InitMeshData(gameObject())) list.push_back(*d);
    if (MeshesToFile(list, path)) Log::Info("SaveMesh: wrote " + std::to_string(list.size()) + " meshes to " + path);
}

void SaveMesh::Reflect(TypeInfo<SaveMesh>& t) {
    t.base<Behaviour>()
        .field("includeChild", &SaveMesh::includeChild)
        .field("includeInactive", &SaveMesh::includeInactive)
        .method("Export", &SaveMesh::Export);
}

// Divides each mesh's index count by 3 and sums; 36 indices add 12 triangles. Filters without a
// mesh add nothing. The object is renamed as a side effect, even when the count is 0.
int TriangleCounter::CountTriangle() {
    int count = 0;
    std::vector<MeshFilter*> filters;
    if (includeChildrend) filters = gameObject()->GetComponentsInChildren<MeshFilter>(includeInactive);
    else if (auto* f = GetComponent<MeshFilter>()) filters.push_back(f);
    for (auto* f : filters)
        if (Mesh* m = f->sharedMesh()) count += static_cast<int>(m->triangles().size()) / 3;
    RenameWithCountNumber(count);
    return count;
}

// Cuts at the first colon, whatever follows it: "Rock:a:5" with 12 triangles becomes "Rock:12".
void TriangleCounter::RenameWithCountNumber(int num) {
    std::string& name = gameObject()->name;
    if (auto p = name.find(':'); p != std::string::npos) name.resize(p);
    name += ":" + std::to_string(num);
}

void TriangleCounter::Reflect(TypeInfo<TriangleCounter>& t) {
    t.base<Behaviour>()
        .field("includeChildrend", &TriangleCounter::includeChildrend)
        .field("includeInactive", &TriangleCounter::includeInactive)
        .method("CountTriangle", &TriangleCounter::CountTriangle);
}

ENGINE_COMPONENT(SaveMesh)
ENGINE_COMPONENT(TriangleCounter)
