/*
 * Turns binary glTF into one Mesh and writes meshes back out as glTF. Reading runs through
 * tinygltf's parser to Visit, which walks the node tree and bakes each node's transform into the
 * vertices it adds to a single Gathered; ReadGlb then builds the Mesh from that. The string `why`
 * is shared by the whole walk: once it holds text, the remaining nodes are passed over and the
 * load returns null. WriteGlb instead keeps each part's transform on its node. Both directions
 * negate x, which by itself turns the triangle winding around.
 */
#include "engine/render/MeshGlb.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

namespace glb_detail {

// A mirror in x takes a point between this space and the file's, either way.
constexpr float kMirror = -1.0f;

// A 4x4 matrix with element (row, c) at m[c * 4 + row], so translation sits in m[12] to m[14].
struct Affine {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    // a * b applies b first, so Visit puts the parent on the left. Each sum starts at +0, so an
    // exact zero never comes out as -0; IsIdentity compares bytes and relies on that.
    Affine operator*(const Affine& b) const {
        Affine r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                double s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
    // Determinant of the upper 3x3, below zero when the transform mirrors: scale (-1, 1, 1) gives
    // -1, while (-1, -1, 1) gives 1 and is only a half turn.
    double Det3() const {
        return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
               m[8] * (m[1] * m[6] - m[5] * m[2]);
    }
    bool IsIdentity() const {
        static const Affine one;
        return std::memcmp(m, one.m, sizeof m) == 0;
    }
};

Affine NodeTransform(const tinygltf::Node& n) {
    Affine a;
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) a.m[i] = n.matrix[static_cast<size_t>(i)];
        return a;
    }
    double t[3] = {0, 0, 0}, s[3] = {1, 1, 1}, q[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < 3 && i < n.translation.size(); ++i) t[i] = n.translation[i];
    for (size_t i = 0; i < 3 && i < n.scale.size(); ++i) s[i] = n.scale[i];
    for (size_t i = 0; i < 4 && i < n.rotation.size(); ++i) q[i] = n.rotation[i];
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // Rotation columns from the quaternion, which is not normalized here and so must have unit
    // length. A quarter turn about z is (0, 0, 0.7071, 0.7071): r[0] = 1 - 2 * 0.5 = 0 and r[1] =
    // 2 * 0.5 = 1, so the x axis lands on y.
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    // Scaling whole columns makes scale act first, in the node's own axes, then rotation, with
    // translation last.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) a.m[c * 4 + row] = r[c * 3 + row] * s[c];
    a.m[12] = t[0], a.m[13] = t[1], a.m[14] = t[2];
    return a;
}

// One accessor's elements as floats (normalized integers scaled as glTF says), or false when
// it reaches outside its buffer or has a form this reader does not take.
bool ReadAccessor(const tinygltf::Model& model, int index, int wantComponents, std::vector<float>& out, size_t& count) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) return false;
    const auto& acc = model.accessors[static_cast<size_t>(index)];
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    // Asking for four components also takes three, because out is filled with ones beforehand:
    // colour (0.2, 0.4, 0.6) comes out with alpha 1. Asking for two or three needs an exact match.
    if (acc.sparse.isSparse || comps <= 0 || size <= 0 || comps > 4 || comps < wantComponents - 1 ||
        (wantComponents != 4 && comps != wantComponents))
        return false;
    count = acc.count;
    out.assign(count * static_cast<size_t>(wantComponents), wantComponents == 4 ? 1.0f : 0.0f);
    if (count == 0) return true;
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t elem = static_cast<size_t>(comps * size);
    const size_t stride = view.byteStride ? view.byteStride : elem;
    const size_t start = view.byteOffset + acc.byteOffset;
    // The last element needs no padding after it: three 12-byte elements at stride 16 from start 0
    // end at 2 * 16 + 12 = 44, not 48. The end must fit the real buffer too, since the view's
    // length is just what the file claims.
    const size_t last = start + (count - 1) * stride + elem;
    if (stride < elem || last > view.byteOffset + view.byteLength || last > data.size()) return false;
    if (acc.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && stride == elem && comps == wantComponents) {
        std::memcpy(out.data(), data.data() + start, count * elem);
        for (float v : out)
            if (!std::isfinite(v)) return false;
        return true;
    }
    // One loop per component type, each value scaled as glTF says for a normalized integer.
    auto convert = [&](auto zero, float scale, float lowest) {
        using T = decltype(zero);
        const unsigned char* p = data.data() + start;
        float* o = out.data();
        for (size_t i = 0; i < count; ++i, p += stride, o += wantComponents)
            for (int c = 0; c < comps; ++c) {
                T raw;
                std::memcpy(&raw, p + c * size, sizeof raw);
                // Signed types reach one step below the scaled range: a normalized byte of -128
                // gives -1.008, which is raised to -1. Integers that are not normalized keep their
                // value, so 200 becomes 200.0.
                const float v = acc.normalized ? std::max(static_cast<float>(raw) * scale, lowest) : static_cast<float>(raw);
                if (!std::isfinite(v)) return false;
                o[c] = v;
            }
        return true;
    };
    switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return convert(float{}, 1.0f, -INFINITY);
        case TINYGLTF_COMPONENT_TYPE_BYTE: return convert(int8_t{}, 1 / 127.0f, -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return convert(uint8_t{}, 1 / 255.0f, 0.0f);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return convert(int16_t{}, 1 / 32767.0f, -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return convert(uint16_t{}, 1 / 65535.0f, 0.0f);
        default: return false;
    }
}

// Widens 8, 16 or 32-bit indices to 32 bits. Their values are not compared with a vertex count
// here; AddTriangles does that.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out) {
    if (static_cast<size_t>(index) >= model.accessors.size()) return false;
    const auto& acc = model.accessors[static_cast<size_t>(index)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (acc.sparse.isSparse || acc.type != TINYGLTF_TYPE_SCALAR || acc.bufferView < 0 ||
        static_cast<size_t>(acc.bufferView) >= model.bufferViews.size() ||
        (acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT && acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    const size_t start = view.byteOffset + acc.byteOffset;
    out.resize(acc.count);
    if (acc.count == 0) return true;
    const size_t last = start + (acc.count - 1) * stride + static_cast<size_t>(size);
    if (last > view.byteOffset + view.byteLength || last > data.size()) return false;
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        uint32_t v = 0;
        if (size == 1) v = *p;
        else if (size == 2) { uint16_t s; std::memcpy(&s, p, 2); v = s; }
        else std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

// What the walk collects. Entry i of an attribute list belongs to vertex i, and parts hold the
// triangles of the future sub-meshes. Normals and tangents are kept only if each primitive added
// brings them; for uv and colours one primitive is enough, and vertices without them get padding.
struct Gathered {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    bool hasNormals = true, hasTangents = true, hasUV = false, hasUV2 = false, hasColors = false;
    std::vector<std::vector<int>> parts;
    std::map<int, size_t> partOfMaterial;  // primitives naming one material share its sub-mesh
};

bool AddTriangles(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Affine& at, size_t base,
                  size_t count, Gathered& g, std::string& why);

// Room for n, growing by at least double: a file of many small nodes adds to the lists often.
template <class V>
void Grow(std::vector<V>& list, size_t n) {
    if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
}

// Primitives of one mesh that name the same attributes share their vertices (`shared` keeps
// where each attribute set went).
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Affine& at, Gathered& g,
                  std::map<std::map<std::string, int>, std::pair<size_t, size_t>>& shared, std::string& why) {
    auto attr = [&](const char* key) {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nrm, tan, uv, uv2, col;
    size_t count = 0, n = 0;
    size_t base = g.vertices.size();
    // These vertices are already in g, so only triangles are added. The key maps attribute names
    // to accessor indices, so equal keys mean equal data. The map lives for one node, because
    // another node using the same mesh bakes in its own transform.
    if (auto it = shared.find(prim.attributes); it != shared.end()) {
        std::tie(base, count) = it->second;
        return AddTriangles(model, prim, at, base, count, g, why);
    }
    if (!ReadAccessor(model, attr("POSITION"), 3, pos, count)) return why = "no usable positions", false;
    shared[prim.attributes] = {base, count};
    if (base + count > static_cast<size_t>(INT32_MAX)) return why = "too many vertices", false;
    const bool hasN = attr("NORMAL") >= 0, hasT = attr("TANGENT") >= 0;
    if ((hasN && (!ReadAccessor(model, attr("NORMAL"), 3, nrm, n) || n != count)) ||
        (hasT && (!ReadAccessor(model, attr("TANGENT"), 4, tan, n) || n != count)) ||
        (attr("TEXCOORD_0") >= 0 && (!ReadAccessor(model, attr("TEXCOORD_0"), 2, uv, n) || n != count)) ||
        (attr("TEXCOORD_1") >= 0 && (!ReadAccessor(model, attr("TEXCOORD_1"), 2, uv2, n) || n != count)) ||
        (attr("COLOR_0") >= 0 && (!ReadAccessor(model, attr("COLOR_0"), 4, col, n) || n != count)))
        return why = "an attribute that does not fit its positions", false;
    g.hasNormals = g.hasNormals && hasN;
    g.hasTangents = g.hasTangents && hasT;
    g.hasUV = g.hasUV || !uv.empty();
    g.hasUV2 = g.hasUV2 || !uv2.empty();
    g.hasColors = g.hasColors || !col.empty();
    // Normals go by the cofactors of the node's 3x3 (its inverse transpose up to scale).
    const double* m = at.m;
    // Cofactors are the inverse transpose times the determinant, so a mirroring node would reverse
    // the normals without this sign. With scale (-1, 1, 1) the raw diagonal is (1, -1, -1); times
    // -1 it is (-1, 1, 1), and normal (1, 0, 0) becomes (-1, 0, 0).
    const double sign = at.Det3() < 0 ? -1 : 1;
    // Each column is the cross product of the other two, with no division by a determinant that
    // may be 0. Scale (1, 1, 2) gives the diagonal (2, 2, 1): normal direction (1, 0, 1) becomes
    // (2, 0, 1) and stays square to the stretched surface.
    const double cof[9] = {sign * (m[5] * m[10] - m[6] * m[9]), sign * (m[6] * m[8] - m[4] * m[10]),
                           sign * (m[4] * m[9] - m[5] * m[8]),  sign * (m[2] * m[9] - m[1] * m[10]),
                           sign * (m[0] * m[10] - m[2] * m[8]), sign * (m[1] * m[8] - m[0] * m[9]),
                           sign * (m[1] * m[6] - m[2] * m[5]),  sign * (m[2] * m[4] - m[0] * m[6]),
                           sign * (m[0] * m[5] - m[1] * m[4])};
    auto point = [m](const float* p) {
        return Vector3(kMirror * static_cast<float>(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]),
                       static_cast<float>(m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]),
                       static_cast<float>(m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]));
    };
    auto dir = [](const double* r, const float* p) {
        Vector3 v(kMirror * static_cast<float>(r[0] * p[0] + r[3] * p[1] + r[6] * p[2]),
                  static_cast<float>(r[1] * p[0] + r[4] * p[1] + r[7] * p[2]),
                  static_cast<float>(r[2] * p[0] + r[5] * p[1] + r[8] * p[2]));
        return v.normalized();
    };
    // Tangents lie in the surface and move as its edges do, by the plain 3x3 and not by the
    // cofactors.
    const double lin[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    // Lists an earlier primitive lacked are padded up to here first.
    Grow(g.vertices, base + count);
    for (size_t i = 0; i < count; ++i) g.vertices.push_back(point(&pos[i * 3]));
    if (hasN) {
        g.normals.resize(base);
        Grow(g.normals, base + count);
        for (size_t i = 0; i < count; ++i) g.normals.push_back(dir(cof, &nrm[i * 3]));
    }
    if (hasT) {
        g.tangents.resize(base, Vector4(0, 0, 0, 1));
        for (size_t i = 0; i < count; ++i) {
            Vector3 t = dir(lin, &tan[i * 4]);
            g.tangents.emplace_back(t.x, t.y, t.z, -tan[i * 4 + 3]);
        }
    }
    if (!uv.empty()) {
        // If the first 24 vertices had no uv and this primitive adds 8, the list gets 24 default
        // entries and then these 8, in step with the vertices. A gap at the end is filled by
        // ReadGlb.
        g.uv.resize(base);
        for (size_t i = 0; i < count; ++i) g.uv.emplace_back(uv[i * 2], uv[i * 2 + 1]);
    }
    if (!uv2.empty()) {
        g.uv2.resize(base);
        for (size_t i = 0; i < count; ++i) g.uv2.emplace_back(uv2[i * 2], uv2[i * 2 + 1]);
    }
    if (!col.empty()) {
        g.colors.resize(base, Color::white());
        Grow(g.colors, base + count);
        for (size_t i = 0; i < count; ++i) g.colors.emplace_back(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
    }
    return AddTriangles(model, prim, at, base, count, g, why);
}

bool AddTriangles(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Affine& at, size_t base,
                  size_t count, Gathered& g, std::string& why) {
    std::vector<uint32_t> idx;
    if (prim.indices >= 0) {
        if (!ReadIndices(model, prim.indices, idx)) return why = "unusable indices", false;
    } else {
        idx.resize(count);
        for (size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
    }
    if (idx.size() % 3 != 0) return why = "a triangle list that is not whole triangles", false;
    // The mirror turns counter-clockwise into clockwise; a node that mirrors as well turns it back.
    const bool flip = at.Det3() < 0;
    std::vector<int> tris;
    tris.reserve(idx.size());
    // File indices count from the primitive's own first vertex, so they are checked against count
    // before base is added. With base 10, corners 4, 5, 6 become 14, 15, 16, or 14, 16, 15 when
    // flipped. AddPrimitive has held base + count to INT32_MAX, so the cast fits.
    for (size_t i = 0; i < idx.size(); i += 3)
        for (size_t k : {size_t{0}, flip ? size_t{2} : size_t{1}, flip ? size_t{1} : size_t{2}}) {
            if (idx[i + k] >= count) return why = "an index past its vertices", false;
            tris.push_back(static_cast<int>(base + idx[i + k]));
        }
    if (prim.material < 0) {
        g.parts.push_back(std::move(tris));
        return true;
    }
    // The size of parts is the index a new sub-mesh will get: with two parts so far, material 7
    // maps to 2 and emplace_back creates entry 2. A later primitive with material 7 adds to that
    // entry.
    auto [it, fresh] = g.partOfMaterial.try_emplace(prim.material, g.parts.size());
    if (fresh) g.parts.emplace_back();
    auto& part = g.parts[it->second];
    part.insert(part.end(), tris.begin(), tris.end());
    return true;
}

void Visit(const tinygltf::Model& model, int node, const Affine& parent, Gathered& g, std::string& why, int depth) {
    if (!why.empty() || node < 0 || static_cast<size_t>(node) >= model.nodes.size()) return;
    // Roots are at depth 0, so 65 levels are accepted. The limit also ends the walk when nodes
    // list each other as children in a circle, where the recursion would otherwise never return.
    if (depth > 64) {
        why = "nodes nested too deep";
        return;
    }
    const auto& n = model.nodes[static_cast<size_t>(node)];
    const Affine at = parent * NodeTransform(n);
    std::map<std::map<std::string, int>, std::pair<size_t, size_t>> shared;
    if (n.mesh >= 0 && static_cast<size_t>(n.mesh) < model.meshes.size())
        for (const auto& prim : model.meshes[static_cast<size_t>(n.mesh)].primitives) {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                Log::Warning("glb: a primitive that is not triangles left out");
                continue;
            }
            if (!AddPrimitive(model, prim, at, g, shared, why)) return;
        }
    for (int child : n.children) Visit(model, child, at, g, why, depth + 1);
}

// Buffers a file names by uri come from beside it and nowhere else: a plain file name in the
// folder given (none when reading from memory), never a path that climbs out or a home folder.
bool Beside(const std::string& file, void* folder) {
    if (!folder) return false;
    const std::filesystem::path p(file);
    const std::string leaf = p.filename().string();
    // The parent must equal the folder exactly: a uri of sub/data.bin leaves an extra sub in the
    // parent and fails. The dot test turns away .. as well as names like .data.
    return !leaf.empty() && leaf[0] != '.' && p.parent_path() == *static_cast<const std::filesystem::path*>(folder);
}
bool BesideExists(const std::string& file, void* folder) {
    std::error_code ec;
    return Beside(file, folder) && std::filesystem::is_regular_file(file, ec);
}
// The loader calls this to expand names; giving them back unchanged keeps a ~ as plain text.
std::string AsWritten(const std::string& file, void*) { return file; }
bool ReadBeside(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    if (!BesideExists(file, folder)) {
        if (err) *err = "not a file beside the mesh";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "meshes are read only";
    return false;
}

}  // namespace glb_detail

// With no folder, buffers named as separate files are refused, so the data must be inside the
// bytes given.
std::unique_ptr<Mesh> ReadGlb(const unsigned char* bytes, size_t size, const std::string& name) {
    return ReadGlb(bytes, size, name, {});
}

std::unique_ptr<Mesh> ReadGlb(const unsigned char* bytes, size_t size, const std::string& name,
                              const std::filesystem::path& folder) {
    using namespace glb_detail;
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    // Normalized because Beside compares paths part by part, and a/./b would not equal a/b. The
    // callbacks get a pointer to this local, so it has to outlive the load.
    std::filesystem::path beside = folder.lexically_normal();
    loader.SetFsCallbacks({&BesideExists, &AsWritten, &ReadBeside, &NoWrite, folder.empty() ? nullptr : &beside});
    std::string err, warn;
    if (size > UINT32_MAX ||
        !loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned>(size), beside.string())) {
        Log::Error("Mesh '" + name + "': not a readable .glb" + (err.empty() ? "" : " (" + err + ")"));
        return nullptr;
    }
    Gathered g;
    std::string why;
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        size_t s = model.defaultScene >= 0 && static_cast<size_t>(model.defaultScene) < model.scenes.size()
                       ? static_cast<size_t>(model.defaultScene) : 0;
        roots = model.scenes[s].nodes;
    } else {
        // Without scenes, the roots are the nodes that are nobody's child: if node 0 lists 1 and
        // 2, and node 3 stands alone, the walk starts at 0 and 3. Starting at 1 as well would add
        // its triangles twice.
        std::vector<bool> child(model.nodes.size(), false);
        for (const auto& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < child.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) Visit(model, r, Affine{}, g, why, 0);
    if (!why.empty()) {
        Log::Error("Mesh '" + name + "': " + why);
        return nullptr;
    }
    const size_t total = g.vertices.size();
    // Fills lists whose last primitives lacked the attribute, since a list must be as long as the
    // vertex list to be accepted.
    g.normals.resize(total);
    if (g.hasTangents) g.tangents.resize(total, Vector4(0, 0, 0, 1));
    if (g.hasUV) g.uv.resize(total);
    if (g.hasUV2) g.uv2.resize(total);
    if (g.hasColors) g.colors.resize(total, Color::white());
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    // Vertices go in first, because attribute lengths and triangle indices are held against them.
    mesh->SetVertices(std::move(g.vertices));
    if (g.hasNormals) mesh->SetNormals(std::move(g.normals));
    if (g.hasTangents) mesh->SetTangents(std::move(g.tangents));
    if (g.hasUV) mesh->SetUV(std::move(g.uv));
    if (g.hasUV2) mesh->SetUV2(std::move(g.uv2));
    if (g.hasColors) mesh->SetColors(std::move(g.colors));
    // There is one sub-mesh even for a file with no triangles. The loop below skips the bounds in
    // each SetTriangles call, and they are worked out once after it.
    mesh->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, g.parts.size())));
    for (size_t i = 0; i < g.parts.size(); ++i) mesh->SetTriangles(std::move(g.parts[i]), static_cast<int>(i), false);
    mesh->RecalculateBounds();
    // Has to follow the triangles, as vertex normals come from the faces. A single primitive
    // without normals leads here, and then the whole mesh gets computed ones.
    if (!g.hasNormals && mesh->vertexCount() > 0) mesh->RecalculateNormals();
    return mesh;
}

std::unique_ptr<Mesh> LoadGlbFile(const std::filesystem::path& file, const std::string& name) {
    // Opening at the end makes tellg the file size, and -1 marks a file that did not open. An
    // empty file gets past the test below with size 0 and is refused by the parser.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::Error("Mesh '" + name + "': cannot read " + file.string());
        return nullptr;
    }
    return ReadGlb(bytes.data(), bytes.size(), name, file.parent_path());
}

bool WriteGlb(const std::vector<GlbPart>& parts, const std::filesystem::path& file) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "game engine";
    model.buffers.emplace_back();
    auto& blob = model.buffers[0].data;
    // Appends one block with its view and accessor and returns the accessor's index. Offsets are
    // padded to multiples of 4, as glTF wants for floats and 32-bit indices: a blob of 10 bytes
    // gets two zeros, and the block starts at 12.
    auto add = [&](const void* data, size_t bytes, int target, int component, int type, size_t count,
                   std::vector<double> lo = {}, std::vector<double> hi = {}) {
        while (blob.size() % 4) blob.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = blob.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        blob.insert(blob.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        tinygltf::Accessor acc;
        acc.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        acc.componentType = component;
        acc.type = type;
        acc.count = count;
        acc.minValues = std::move(lo);
        acc.maxValues = std::move(hi);
        model.accessors.push_back(acc);
        return static_cast<int>(model.accessors.size() - 1);
    };
    tinygltf::Scene scene;
    for (const auto& part : parts) {
        const Mesh* mesh = part.mesh;
        if (!mesh) continue;
        const size_t count = static_cast<size_t>(mesh->vertexCount());
        tinygltf::Mesh out;
        out.name = mesh->name;
        std::map<std::string, int> attributes;
        if (count) {
            std::vector<float> f;
            // Flattens one attribute into f by calling each per vertex, then files the new
            // accessor under key. Only POSITION gets a minimum and maximum, which glTF demands
            // there.
            auto floats = [&](auto each, int comps, const char* key, int type) {
                f.clear();
                for (size_t i = 0; i < count; ++i) each(i, f);
                std::vector<double> lo, hi;
                if (std::string(key) == "POSITION")
                    for (int c = 0; c < comps; ++c) {
                        // Seeded from the first vertex, which exists because count is not 0 here.
                        // Starting from 0 would stretch a mesh lying between x = 5 and 8 into the
                        // range 0 to 8.
                        double a = f[static_cast<size_t>(c)], b = a;
                        for (size_t i = 0; i < count; ++i) {
                            a = std::min<double>(a, f[i * static_cast<size_t>(comps) + static_cast<size_t>(c)]);
                            b = std::max<double>(b, f[i * static_cast<size_t>(comps) + static_cast<size_t>(c)]);
                        }
                        lo.push_back(a), hi.push_back(b);
                    }
                attributes[key] = add(f.data(), f.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      type, count, lo, hi);
            };
            const auto& v = mesh->vertices();
            floats([&](size_t i, auto& o) { o.insert(o.end(), {glb_detail::kMirror * v[i].x, v[i].y, v[i].z}); }, 3,
                   "POSITION", TINYGLTF_TYPE_VEC3);
            if (const auto& n = mesh->normals(); !n.empty())
                floats([&](size_t i, auto& o) { o.insert(o.end(), {glb_detail::kMirror * n[i].x, n[i].y, n[i].z}); }, 3,
                       "NORMAL", TINYGLTF_TYPE_VEC3);
            // Mirroring reverses the cross product that w signs. Normal (0, 0, 1) and tangent (1,
            // 0, 0) give (0, 1, 0); with the tangent mirrored to (-1, 0, 0) they give (0, -1, 0).
            // The mirrored bitangent is still (0, 1, 0), so w has to change sign.
            if (const auto& t = mesh->tangents(); !t.empty())
                floats([&](size_t i, auto& o) { o.insert(o.end(), {glb_detail::kMirror * t[i].x, t[i].y, t[i].z, -t[i].w}); },
                       4, "TANGENT", TINYGLTF_TYPE_VEC4);
            if (const auto& uv = mesh->uv(); !uv.empty())
                floats([&](size_t i, auto& o) { o.insert(o.end(), {uv[i].x, uv[i].y}); }, 2, "TEXCOORD_0", TINYGLTF_TYPE_VEC2);
            if (const auto& uv = mesh->uv2(); !uv.empty())
                floats([&](size_t i, auto& o) { o.insert(o.end(), {uv[i].x, uv[i].y}); }, 2, "TEXCOORD_1", TINYGLTF_TYPE_VEC2);
            if (const auto& c = mesh->colors(); !c.empty())
                floats([&](size_t i, auto& o) { o.insert(o.end(), {c[i].r, c[i].g, c[i].b, c[i].a}); }, 4, "COLOR_0",
                       TINYGLTF_TYPE_VEC4);
        }
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& tris = mesh->GetTriangles(s);
            // Indices keep their order: with x negated, clockwise triangles are counter-clockwise
            // in the file, as glTF expects.
            std::vector<uint32_t> idx(tris.begin(), tris.end());
            tinygltf::Primitive prim;
            // Sub-meshes of one mesh name the same accessors, so the vertex data is stored once,
            // and AddPrimitive sees the equal maps and loads it once. No material is set, which
            // makes AddTriangles give each primitive a sub-mesh of its own.
            prim.attributes = attributes;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.indices = add(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());
            out.primitives.push_back(std::move(prim));
        }
        model.meshes.push_back(std::move(out));
        tinygltf::Node node;
        node.name = part.name.empty() ? mesh->name : part.name;
        node.mesh = static_cast<int>(model.meshes.size() - 1);
        // The node's transform in the file's space: the mirror on both sides.
        glb_detail::Affine a;
        for (int i = 0; i < 16; ++i) a.m[i] = part.transform.m[i];
        glb_detail::Affine mirror;
        mirror.m[0] = glb_detail::kMirror;
        // The vertices written above are already mirrored: the right-hand mirror undoes that, the
        // transform acts, and the left one mirrors the result. A move of (5, 0, 0) becomes (-5, 0,
        // 0), while m[0] is negated twice and keeps its sign.
        a = mirror * a * mirror;
        if (!a.IsIdentity()) node.matrix.assign(a.m, a.m + 16);
        model.nodes.push_back(std::move(node));
        scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
    }
    model.scenes.push_back(std::move(scene));
    model.defaultScene = 0;
    // Opening with trunc empties an existing file at once, so a failed write does not leave the
    // old content behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    tinygltf::TinyGLTF writer;
    // The last argument picks the binary form. The flush brings out errors that show only when
    // buffered bytes are handed on.
    if (!out || !writer.WriteGltfSceneToStream(&model, out, false, true) || !out.flush()) {
        Log::Error("Mesh: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
