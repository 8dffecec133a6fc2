/*
 * Turns the control points of a spline into vertices, texture coordinates and triangles, and hands
 * the result to a mesh filter and, if wanted, a mesh collider. Update calls the virtual UpdateMesh
 * while refresh or autoRefresh is set. The tube, plane and fence makers open with BeginRebuild,
 * which lines the object up with the spline and refreshes it before its points are read; the
 * section maker does those steps itself. A finished mesh goes through SetMesh, after which refresh
 * is cleared. The spline, the texture unit size and offset and the normal direction are shared
 * settings in the base class.
 */
#include "world/splines/SplineMeshMaker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFieldTraits.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

using namespace engine;

// ---- base -------------------------------------------------------------------------------

void SplineMeshMaker::GetRequireComponent() {
    // A filter on another object is swapped for this object's own, so the mesh is not written into
    // someone else's filter. If this object has no filter, the reference takes whatever
    // GetComponent returned.
    if (!targetMeshFilter || targetMeshFilter->gameObject() != gameObject())
        targetMeshFilter = GetComponent<MeshFilter>();
    Spline* own = GetComponent<Spline>();
    // A spline on this object wins over one elsewhere, but a foreign spline is kept when there is
    // no own one. That is the case SplineCheck handles by moving this object to the spline.
    if (!targetSpline) targetSpline = own;
    else if (targetSpline->gameObject() != gameObject() && own) targetSpline = own;
}

void SplineMeshMaker::Start() {
    // Builds only into an empty filter, so a mesh that is already assigned is not replaced here.
    // Update may still replace it if refresh is set.
    if (targetMeshFilter && !targetMeshFilter->sharedMesh()) UpdateMesh();
}

void SplineMeshMaker::Update() {
    // When BeginRebuild turns a rebuild down, refresh stays set and the next Update tries again.
    // With autoRefresh on, the state of refresh makes no difference.
    if (autoRefresh || refresh) UpdateMesh();
}

// Takes ownership of the mesh and passes it on to the filter. The collider is set after the
// filter, because it reads the mesh back through sharedMesh(); the local pointer has been moved
// from by then. A null mesh therefore reaches the collider as null too.
void SplineMeshMaker::SetMesh(std::unique_ptr<Mesh> mesh) {
    if (!targetMeshFilter) return;
    if (mesh) targetMeshFilter->SetMesh(std::move(mesh));
    else targetMeshFilter->SetSharedMesh(nullptr);
    if (meshColliderFlag) {
        auto* c = GetComponent<MeshCollider>();
        if (!c) c = gameObject()->AddComponent<MeshCollider>();
        c->SetSharedMesh(targetMeshFilter->sharedMesh());
    }
}

// Does nothing when the spline sits on this same object, since the two transforms are then one.
void SplineMeshMaker::SplineCheck() {
    if (!targetSpline || targetSpline->gameObject() == gameObject()) return;
    Transform* st = targetSpline->transform();
    Transform* me = transform();
    Vector3 sp = st->position();
    // Takes x and z from the spline but keeps this object's own height, so the mesh can be raised
    // or lowered against its spline by moving the maker.
    me->SetPosition({sp.x, me->position().y, sp.z});
    me->SetRotation(st->rotation());
    me->SetParent(st->parent(), true);
    // The local scale is copied last, once both objects have the same parent; only then do equal
    // local scales mean the same size.
    me->SetLocalScale(st->localScale());
}

Vector3 SplineMeshMaker::worldUpDirection() const {
    return targetSpline ? targetSpline->transform()->up() : Vector3::up();
}
Vector3 SplineMeshMaker::worldRightDirection() const {
    return targetSpline ? targetSpline->transform()->right() : Vector3::right();
}

Vector3 SplineMeshMaker::GetPosition(Spline*, Transform* t) { return t ? t->localPosition() : Vector3::zero(); }
Vector3 SplineMeshMaker::GetWorldPosition(Spline* s, const Vector3& p) { return s ? s->transform()->TransformPoint(p) : p; }
Vector3 SplineMeshMaker::GetWorldDirection(Spline* s, const Vector3& d) { return s ? s->transform()->TransformVector(d) : d; }
Vector3 SplineMeshMaker::GetLocalPosition(Spline* s, const Vector3& p) {
    return s ? s->transform()->InverseTransformPoint(p) : p;
}
Vector3 SplineMeshMaker::GetLocalDirection(Spline* s, const Vector3& d) {
    return s ? s->transform()->InverseTransformVector(d) : d;
}

bool SplineMeshMaker::TextureUnitsUsable() {
    const Vector2 unit = textureUnitSize;
    // The comparisons alone would let infinity through, so isfinite is tested as well. The section
    // maker uses the y value as its tile count, which is why the message speaks of a tile value.
    if (std::isfinite(unit.x) && std::isfinite(unit.y) && unit.x > 0 && unit.y > 0) return true;
    Log::Warning(std::string(GetTypeDesc() ? GetTypeDesc()->name : "SplineMeshMaker") +
                     ": no mesh: the texture unit size and tile value must be above 0",
                 this);
    return false;
}

bool SplineMeshMaker::BeginRebuild(int minPoints, const char* error) {
    // The order matters: SplineCheck copes with a missing spline and so may run before the null
    // test, while Refresh must come before the count so that the count and later reads see current
    // control points.
    SplineCheck();
    if (!targetMeshFilter || !targetSpline || !TextureUnitsUsable()) return false;
    targetSpline->Refresh();
    if (targetSpline->ControlPointCount() < minPoints) {
        Log::Error(error, this);
        return false;
    }
    return true;
}

// UpdateMesh, Reset and GetRequireComponent are virtual, so a call through these member pointers
// still runs the override of the actual maker.
void SplineMeshMaker::Reflect(TypeInfo<SplineMeshMaker>& t) {
    t.base<Behaviour>()
        .field("targetMeshFilter", &SplineMeshMaker::targetMeshFilter)
        .field("targetSpline", &SplineMeshMaker::targetSpline)
        .field("normalDirection", &SplineMeshMaker::normalDirection)
        .field("pointDirectionType", &SplineMeshMaker::pointDirectionType)
        .field("textureUnitSize", &SplineMeshMaker::textureUnitSize)
        .field("textureUVOffset", &SplineMeshMaker::textureUVOffset)
        .field("refresh", &SplineMeshMaker::refresh)
        .field("autoRefresh", &SplineMeshMaker::autoRefresh)
        .field("meshColliderFlag", &SplineMeshMaker::meshColliderFlag)
        .method("Reset", &SplineMeshMaker::Reset)
        .method("GetRequireComponent", &SplineMeshMaker::GetRequireComponent)
        .method("UpdateMesh", &SplineMeshMaker::UpdateMesh);
}

// ---- tube -------------------------------------------------------------------------------

namespace {
// NormalDirection is read as two bits: 1 for front and 2 for back, with Both being 3. Any new enum
// value has to keep to this, since the plane and fence makers test the same bits.
bool HasFront(NormalDirection d) { return (static_cast<int>(d) & 1) != 0; }
bool HasBack(NormalDirection d) { return (static_cast<int>(d) & 2) != 0; }
// None also gives 1: the vertices are still made once, just without wall triangles.
int Copies(NormalDirection d) { return HasFront(d) && HasBack(d) ? 2 : 1; }
}  // namespace

// Places a section of six vertices at each control point, joins neighbouring sections with quads,
// then lets UpdateMeshUv fill in the texture coordinates. pct scales the half width and half
// height, so a size of 2 by 1 with 0.5 for both gives half extents of 0.5 and 0.25. Any section
// count other than 6 is turned down, because the corner layouts and the V tables are written for
// six.
std::unique_ptr<Mesh> SplineRectangleMaker::CreateRectangleMesh(int per, Vector2 pct, NormalDirection dir) {
    if (!targetSpline || per != 6) return nullptr;
    auto pts = targetSpline->ControlPoints();
    const int n = static_cast<int>(pts.size());
    if (n < 2) return nullptr;
    const bool closed = targetSpline->closed;
    // A closed spline repeats its first section at the end. The two lie in the same place but have
    // separate vertices, so U can run on to the seam instead of jumping back to its start across
    // the last quad.
    const int S = n + (closed ? 1 : 0);
    std::vector<Vector3> v;
    v.reserve(S * per);
    Vector3 upW = worldUpDirection(), rightW = worldRightDirection();
    for (int s = 0; s < S; ++s) {
        SplineControlPoint* p = pts[s % n];
        Vector3 P = p->localPosition(), R = p->right(), U = p->up();
        float w = rectangeSize.x * 0.5f * pct.x, h = rectangeSize.y * 0.5f * pct.y;
        if (pointDirectionType == PointDirectionType::CaculateDirection) {
            const int i = s % n;
            bool hasPrev = s > 0 || closed, hasNext = s < n - 1 || closed;
            Vector3 dIn = hasPrev ? (P - pts[(i + n - 1) % n]->localPosition()).normalized() : Vector3::zero();
            Vector3 dOut = hasNext ? (pts[(i + 1) % n]->localPosition() - P).normalized() : Vector3::zero();
            // Directions are flattened to x and z, so a slope between points does not tilt or
            // widen the section; only the turn seen from above counts.
            Vector3 fIn{dIn.x, 0, dIn.z}, fOut{dOut.x, 0, dOut.z};
            fIn = fIn.normalized();
            fOut = fOut.normalized();
            if (hasPrev && hasNext) {
                // Widens the section at a bend so the walls keep their distance from the run.
                // theta is the turn and a is half the angle left between the two legs. A turn of
                // 90 degrees gives a = 45, and a half width of 0.5 becomes 0.5 / 0.707, about
                // 0.707. A straight run gives a = 90 and leaves the width alone.
                float theta = Vector3::Angle(fIn, fOut);
                float a = (180 - theta) * 0.5f;
                // side is -1 for a left turn and 1 otherwise. It is used twice below, on the
                // rotation angle and on the result, so that R points to the right of the run for
                // turns either way and the corner order does not flip.
                float side = Vector3::Angle(fOut, Vector3::Cross(upW, fIn)) > 90 ? -1.f : 1.f;
                float sinA = std::sin(a * Mathf::Deg2Rad);
                // Near a full reversal the sine goes to 0 and the division below would send the
                // width towards infinity.
                if (std::fabs(sinA) < 1e-4f) {
                    // The run doubles back: no mitre exists, keep the plain perpendicular.
                    Log::Warning("SplineRectangleMaker: the spline doubles back at point " + std::to_string(i), this);
                    R = Vector3::Cross(upW, fOut);
                } else {
                    R = side * (Quaternion::AngleAxis(a * side, upW) * fOut);
                    w = std::fabs(w / sinA);
                }
            } else {
                // An open end has one neighbour and takes the perpendicular of that single leg. If
                // the leg is vertical or has no length, its flattened direction is zero, and the
                // spline's right axis stands in.
                Vector3 f = hasPrev ? fIn : fOut;
                R = f.sqrMagnitude() == 0 ? rightW : Vector3::Cross(upW, f);
            }
        }
        // Both layouts go round the outline from the top left corner. Horizontal puts the two
        // extra vertices in the middle of the top and bottom (1 and 4), Vertical in the middle of
        // the right and left sides (2 and 5). The V tables and the cap tables rely on exactly this
        // order.
        if (mirrorDirection == MirrorDirection::Horizontal) {
            v.insert(v.end(), {P - R * w + U * h, P + U * h, P + R * w + U * h, P + R * w - U * h, P - U * h,
                               P - R * w - U * h});
        } else {
            v.insert(v.end(), {P - R * w + U * h, P + R * w + U * h, P + R * w, P + R * w - U * h,
                               P - R * w - U * h, P - R * w});
        }
    }
    const int copies = Copies(dir);
    const int one = static_cast<int>(v.size());
    if (copies == 2) v.insert(v.end(), v.begin(), v.begin() + one);
    std::vector<int> tris;
    auto quads = [&](bool back, int base) {
        for (int s = 0; s + 1 < S; ++s)
            for (int k = 0; k < per; ++k) {
                // The sixth vertex joins back to the first, which closes the tube around its
                // section.
                int k2 = (k + 1) % per;
                int a = base + per * s + k, b = base + per * (s + 1) + k;
                int a2 = base + per * s + k2, b2 = base + per * (s + 1) + k2;
                // Back faces use the same corners in the opposite winding.
                if (!back) tris.insert(tris.end(), {a, b, b2, a, b2, a2});
                else tris.insert(tris.end(), {a, b2, b, a, a2, b2});
            }
    };
    if (HasFront(dir)) quads(false, 0);
    if (HasBack(dir)) quads(true, copies == 2 ? one : 0);
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Tube";
    mesh->SetVertices(std::move(v));
    // Normals start as plain up vectors; UpdateMesh has them recalculated once the walls and caps
    // are complete.
    mesh->SetNormals(std::vector<Vector3>(mesh->vertexCount(), Vector3::up()));
    mesh->SetTangents(std::vector<Vector4>(mesh->vertexCount(), Vector4(1, 0, 0, 1)));
    mesh->SetTriangles(std::move(tris), 0);
    UpdateMeshUv(mesh.get(), per);
    return mesh;
}

// V depends only on the corner, while U grows along the run from section to section. Sizes come
// from the full rectangle, not from the scaled one, so the inner wall of a hollow tube gets the
// same V values as the outer wall.
void SplineRectangleMaker::UpdateMeshUv(Mesh* mesh, int per) {
    if (!mesh || per != 6 || mesh->vertexCount() == 0) return;
    const float W = rectangeSize.x, H = rectangeSize.y, tu = textureUnitSize.x, tv = textureUnitSize.y;
    const float ou = textureUVOffset.x, ov = textureUVOffset.y;
    // V is measured outwards from 0.5 and is equal on both halves of the mirror, so the texture is
    // mirrored about the extra vertices. With width, height and unit all 1 and no offset, vH is 0,
    // -0.5, 0, 1, 1.5, 1 and vV is 0, 1, 1.5, 1, 0, -0.5.
    float vH[6] = {ov + 0.5f - (H / 2) / tv, ov + 0.5f - (W / 2 + H / 2) / tv, ov + 0.5f - (H / 2) / tv,
                   ov + 0.5f + (H / 2) / tv, ov + 0.5f + (W / 2 + H / 2) / tv, ov + 0.5f + (H / 2) / tv};
    float vV[6] = {ov + 0.5f - (W / 2) / tv, ov + 0.5f + (W / 2) / tv, ov + 0.5f + (W / 2 + H / 2) / tv,
                   ov + 0.5f + (W / 2) / tv, ov + 0.5f - (W / 2) / tv, ov + 0.5f - (W / 2 + H / 2) / tv};
    const float* V = mirrorDirection == MirrorDirection::Horizontal ? vH : vV;
    const auto& verts = mesh->vertices();
    const int total = mesh->vertexCount();
    // A mesh with a back copy repeats the sections once; both copies get the same mapping.
    int S = total / per;
    int copies = 1;
    if (targetSpline) {
        int sections = targetSpline->ControlPointCount() + (targetSpline->closed ? 1 : 0);
        // Twice the expected number of sections means a back copy is present. Without this split,
        // the first back section would be measured from the last front one and U would run on
        // through the copy.
        if (sections > 0 && S == 2 * sections) copies = 2, S = sections;
    }
    std::vector<Vector2> uv(total);
    for (int s = 0; s < S; ++s) {
        float prevMean = 0;
        if (s > 0) {
            for (int k = 0; k < per; ++k) prevMean += uv[per * (s - 1) + k].x;
            prevMean /= per;
        }
        for (int k = 0; k < per; ++k) {
            int i = per * s + k;
            float u = ou;
            if (s > 0) {
                float prevU = uv[i - per].x;
                // Picks where the step along the run starts: the same corner's last U, the mean U
                // of the last section, or halfway between. With a last U of 2, a mean of 3 and a
                // step of 1, the results are 3, 4 and 3.5. Starting from the mean stops the longer
                // outer side of bends from drifting ever further ahead of the inner side.
                float base = uvMode == SectionVerticalUvMode::VerticsPostion ? prevU
                             : uvMode == SectionVerticalUvMode::ControlPointPosition ? prevMean
                                                                                   : (prevU + prevMean) * 0.5f;
                u = base + (verts[i] - verts[i - per]).magnitude() / tu;
            }
            uv[i] = {u, V[k]};
        }
    }
    if (copies == 2)
        for (int i = 0; i < S * per; ++i) uv[S * per + i] = uv[i];
    mesh->SetUV(std::move(uv));
}

std::unique_ptr<Mesh> SplineRectangleMaker::CombineMesh(const Mesh* a, const Mesh* b) { return CombineMesh({a, b}); }

// Joins the meshes in list order, so the vertices of the first keep their indices and later ones
// are shifted. UpdateMesh depends on this to find the inner tube. Null entries are skipped, and
// the name is not carried over.
std::unique_ptr<Mesh> SplineRectangleMaker::CombineMesh(const std::vector<const Mesh*>& list) {
    if (list.empty()) return nullptr;
    std::vector<Vector3> v, nrm;
    std::vector<Vector2> uv;
    std::vector<Vector4> tan;
    std::vector<int> tris;
    for (const Mesh* m : list) {
        if (!m) continue;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), m->vertices().begin(), m->vertices().end());
        auto pad = [&](auto& out, const auto& in, auto zero) {
            out.insert(out.end(), in.begin(), in.end());
            // Fills up or cuts each attribute to the vertex count so far. Without it, a mesh
            // lacking tangents, for instance, would shift those of the meshes after it onto the
            // wrong vertices.
            out.resize(v.size(), zero);
        };
        pad(uv, m->uv(), Vector2{});
        pad(tan, m->tangents(), Vector4{});
        pad(nrm, m->normals(), Vector3{});
        for (int i : m->triangles()) tris.push_back(i + base);
    }
    auto out = std::make_unique<Mesh>();
    out->SetVertices(std::move(v));
    out->SetUV(std::move(uv));
    out->SetTangents(std::move(tan));
    out->SetNormals(std::move(nrm));
    out->SetTriangles(std::move(tris), 0);
    return out;
}

void SplineRectangleMaker::UpdateMesh() {
    if (!BeginRebuild(2, "Point Count Limit Large Than 1")) return;
    auto outer = CreateRectangleMesh(6, {1, 1}, normalDirection);
    if (!outer) return;
    const int S = targetSpline->ControlPointCount() + (targetSpline->closed ? 1 : 0);
    const int outerCopies = Copies(normalDirection);
    // The count is taken before outer is moved away below; it is also the index at which the inner
    // tube's vertices begin.
    const int n = outer->vertexCount();
    const bool hollow = hollowShapePercent.magnitude() > 0;
    // The inner wall faces the other way from the outer one, so a tube seen from outside also
    // shows its inside surface.
    NormalDirection innerDir = normalDirection == NormalDirection::Front  ? NormalDirection::Back
                               : normalDirection == NormalDirection::Back ? NormalDirection::Front
                                                                          : NormalDirection::Both;
    const int innerCopies = Copies(innerDir);
    std::unique_ptr<Mesh> mesh = std::move(outer);
    if (hollow) {
        auto inner = CreateRectangleMesh(6, hollowShapePercent, innerDir);
        mesh = CombineMesh(mesh.get(), inner.get());
        mesh->name = "Tube";
    }
    if (capFlag) {
        // The solid cap is four triangles over the six corners and fits both layouts. A ring needs
        // twelve, two for each side, and its split follows the layout in use.
        static const int solid[][3] = {{0, 1, 5}, {1, 4, 5}, {1, 3, 4}, {1, 2, 3}};
        static const int ringH[][3] = {{0, 1, 6}, {1, 7, 6}, {1, 8, 7}, {2, 8, 1}, {2, 9, 8}, {3, 9, 2},
                                       {3, 4, 9}, {4, 10, 9}, {4, 11, 10}, {5, 11, 4}, {5, 0, 11}, {0, 6, 11}};
        static const int ringV[][3] = {{4, 5, 10}, {11, 10, 5}, {6, 11, 5}, {5, 0, 6},  {0, 7, 6},  {0, 1, 7},
                                       {1, 2, 7},  {2, 8, 7},   {2, 9, 8},  {2, 3, 9}, {3, 4, 9}, {4, 10, 9}};
        // Table entries 0..5 are outer corners, 6..11 inner corners (n + k in the usual numbering).
        const int (*table)[3] = hollow ? (mirrorDirection == MirrorDirection::Horizontal ? ringH : ringV) : solid;
        const int rows = hollow ? 12 : 4;
        std::vector<int> tris = mesh->triangles();
        // Which copy of the vertices a cap uses: the front copy for front caps, the back copy
        // (when there is one) for back caps.
        auto index = [&](int entry, bool endCap, bool backCap) {
            bool inner = entry >= 6;
            int k = entry % 6;
            int copies = inner ? innerCopies : outerCopies;
            int copy = backCap && copies == 2 ? 1 : 0;
            int section = endCap ? S - 1 : 0;
            // Adds up the start of the tube, of the copy and of the section, then the corner. With
            // three sections and both faces, n is 36; entry 7 on the back of the end cap gives 36
            // + 18 + 12 + 1 = 67.
            return (inner ? n : 0) + copy * 6 * S + 6 * section + k;
        };
        auto emit = [&](bool reversed, bool endCap, bool backCap) {
            for (int r = 0; r < rows; ++r) {
                int a = index(table[r][0], endCap, backCap), b = index(table[r][1], endCap, backCap),
                    c = index(table[r][2], endCap, backCap);
                // The two ends face opposite ways, so one table serves both by swapping two
                // corners. The calls below flip it for the front of the end cap and the back of
                // the start cap.
                if (reversed) std::swap(b, c);
                tris.insert(tris.end(), {a, b, c});
            }
        };
        if (HasFront(normalDirection)) emit(false, false, false), emit(true, true, false);
        if (HasBack(normalDirection)) emit(true, false, true), emit(false, true, true);
        mesh->SetTriangles(std::move(tris), 0);
    }
    // Runs after the caps are added, so that their triangles count towards the normals of the
    // corners they share with the walls.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    SetMesh(std::move(mesh));
    refresh = false;
}

void SplineRectangleMaker::Reflect(TypeInfo<SplineRectangleMaker>& t) {
    t.base<SplineMeshMaker>()
        .field("rectangeSize", &SplineRectangleMaker::rectangeSize)
        .field("hollowShapePercent", &SplineRectangleMaker::hollowShapePercent)
        .field("capFlag", &SplineRectangleMaker::capFlag)
        .field("mirrorDirection", &SplineRectangleMaker::mirrorDirection)
        .field("uvMode", &SplineRectangleMaker::uvMode);
}

// ---- section profile --------------------------------------------------------------------

float SplineSectionAssetMaker::CaculateUVValue(float d, float L, SectionHorizontalUvAlign align,
                                               SectionHorizontalUvMode mode, float unitLength, float tile,
                                               float offset) {
    // FixLength lets the texture cover a set length; the other modes stretch it over the whole
    // profile. With a unit length of 4, a tile of 1, no offset and a profile 2 long, U runs from 0
    // to 0.5 for Left, 0.25 to 0.75 for Middle and 0.5 to 1 for Right.
    const bool fix = mode == SectionHorizontalUvMode::FixLength;
    float unit = fix ? unitLength / tile : L;
    // A profile without length would divide by zero when stretched. Writing the test as a negation
    // also catches NaN.
    if (!(unit > 0)) return offset * tile;
    float u = d / unit;
    if (fix && align != SectionHorizontalUvAlign::Left) {
        float shift = (unit - L) / unit;
        u += align == SectionHorizontalUvAlign::Middle ? shift * 0.5f : shift;
    }
    return (u + offset) * tile;
}

Vector3 SplineSectionAssetMaker::InverseValue(Vector3 v, bool mx, bool my, bool mz) {
    if (mx) v.x = -v.x;
    if (my) v.y = -v.y;
    if (mz) v.z = -v.z;
    return v;
}

std::unique_ptr<Mesh> SplineSectionAssetMaker::CreateSectionMesh(Spline* sp, bool mx, bool my, bool mz,
                                                                 std::vector<float>& uvList,
                                                                 SectionHorizontalUvAlign align,
                                                                 SectionHorizontalUvMode mode, float unitLength,
                                                                 float tile, float offset) {
    if (!sp) return nullptr;
    // Marked dirty and refreshed by force first, because both the point distances and the total
    // length are read below.
    sp->SetDirty();
    sp->Refresh(true);
    auto pts = sp->ControlPoints();
    const int n = static_cast<int>(pts.size());
    if (n < 2) {
        Log::Error("Point Count Limit Large Than 1", sp);
        return nullptr;
    }
    // Mirroring in x also reverses the point order, so the profile still runs the same way across
    // x. Mirroring in y or z leaves the order alone.
    auto pick = [&](int i) { return pts[mx ? n - 1 - i : i]; };
    const float L = sp->length();
    // uvList belongs to the caller and is overwritten here, except in Custom mode with at least
    // one value per point. A Custom list that is too short is replaced by stretched values:
    // distances 0, 1 and 4 on a length of 4 give 0, 0.25 and 1 with a tile of 1 and no offset.
    // Entries follow the picked order, so with mx the first one belongs to the spline's last
    // point.
    if (mode != SectionHorizontalUvMode::Custom || static_cast<int>(uvList.size()) < n) {
        uvList.clear();
        for (int i = 0; i < n; ++i) uvList.push_back(CaculateUVValue(pick(i)->distance, L, align, mode, unitLength, tile, offset));
    }
    const int count = n + (sp->closed ? 1 : 0);
    std::vector<Vector3> v(count);
    std::vector<Vector2> uv(count);
    for (int i = 0; i < n; ++i) {
        v[i] = InverseValue(pick(i)->localPosition(), mx, my, mz);
        uv[i] = {uvList[i], 0};
    }
    if (sp->closed) {  // the closing vertex repeats the first point at the far end of the texture
        v[n] = v[0];
        uv[n] = {CaculateUVValue(mx ? 0.f : L, L, align, mode, unitLength, tile, offset), 0};
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Section";
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTangents(std::vector<Vector4>(count, Vector4(1, 0, 0, 1)));
    mesh->SetNormals(std::vector<Vector3>(count, Vector3::up()));
    // The section is a bare line of vertices with no faces; CreatePreviewMesh adds some by
    // extruding it.
    mesh->SetTriangles({}, 0);
    return mesh;
}

std::unique_ptr<Mesh> SplineSectionAssetMaker::CreatePreviewMesh(Transform*, const Mesh* section, float distance) {
    if (!section) {
        Log::Error("Section Mesh is null");
        return nullptr;
    }
    const int m = section->vertexCount();
    std::vector<Vector3> v = section->vertices();
    std::vector<Vector2> uv = section->uv();
    uv.resize(m);
    // The second row repeats the profile shifted along z, so vertex i and vertex i + m face each
    // other. The quads below rely on that offset.
    for (int i = 0; i < m; ++i) v.push_back(section->vertices()[i] + Vector3(0, 0, distance));
    for (int i = 0; i < m; ++i) uv.push_back({uv[i].x, 1});
    auto twice = [](auto list) {
        auto out = list;
        out.insert(out.end(), list.begin(), list.end());
        return out;
    };
    std::vector<int> tris;
    for (int a = 0; a + 1 < m; ++a) tris.insert(tris.end(), {a, a + m, a + m + 1, a, a + m + 1, a + 1});
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Section Preview";
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    // Tangents and normals are doubled only when there is one per vertex; otherwise they would not
    // match the two rows.
    if (static_cast<int>(section->tangents().size()) == m) mesh->SetTangents(twice(section->tangents()));
    if (static_cast<int>(section->normals().size()) == m) mesh->SetNormals(twice(section->normals()));
    mesh->SetTriangles(std::move(tris), 0);
    return mesh;
}

void SplineSectionAssetMaker::UpdateMesh() {
    SplineCheck();
    if (!targetMeshFilter || !targetSpline || !TextureUnitsUsable()) return;
    // section_ stays with the component for sectionMesh(), and the filter gets a preview or a
    // clone, never this object itself. If the section fails, null is passed on and empties the
    // filter. Unlike a rebuild stopped by BeginRebuild, refresh is then cleared, so a spline with
    // too few points is not tried again until it is set anew.
    section_ = CreateSectionMesh(targetSpline.get(), mirrorX, mirrorY, mirrorZ, uvList, uvAlign, uvMode,
                                 uvUnitLength(), uvTileValue(), uvOffset());
    if (preView()) SetMesh(CreatePreviewMesh(transform(), section_.get(), preViewDistance));
    else SetMesh(section_ ? section_->Clone() : nullptr);
    refresh = false;
}

void SplineSectionAssetMaker::Reflect(TypeInfo<SplineSectionAssetMaker>& t) {
    t.base<SplineMeshMaker>()
        .field("mirrorX", &SplineSectionAssetMaker::mirrorX)
        .field("mirrorY", &SplineSectionAssetMaker::mirrorY)
        .field("mirrorZ", &SplineSectionAssetMaker::mirrorZ)
        .field("uvMode", &SplineSectionAssetMaker::uvMode)
        .field("uvList", &SplineSectionAssetMaker::uvList)
        .field("uvAlign", &SplineSectionAssetMaker::uvAlign)
        .field("preViewDistance", &SplineSectionAssetMaker::preViewDistance);
}

// ---- plane and fence --------------------------------------------------------------------

void SplinePlaneMaker::UpdateMesh() {
    if (!BeginRebuild(3, "Point Count Limit Large Than 2")) return;
    auto pts = targetSpline->ControlPoints();
    const int n = static_cast<int>(pts.size());
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    for (auto* p : pts) {
        Vector3 l = GetLocalPosition(targetSpline.get(), p->position());
        v.push_back(l);
        // The texture is laid flat over local x and z, so height has no effect on it. A point at x
        // = 3 with a unit of 2 gets U 1.5 plus the offset.
        uv.push_back(Vector2(l.x / textureUnitSize.x, l.z / textureUnitSize.y) + textureUVOffset);
    }
    std::vector<int> tris;
    if (static_cast<int>(normalDirection) & 1)
        for (int k = 0; k <= n - 3; ++k) tris.insert(tris.end(), {0, k + 1, k + 2});
    if (static_cast<int>(normalDirection) & 2)
        for (int k = 0; k <= n - 3; ++k) tris.insert(tris.end(), {k + 2, k + 1, 0});
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Plane";
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTangents(std::vector<Vector4>(n, Vector4(1, 0, 0, 1)));
    mesh->SetNormals(std::vector<Vector3>(n, Vector3::up()));
    mesh->SetTriangles(std::move(tris), 0);
    SetMesh(std::move(mesh));
    refresh = false;
}

void SplineFenceMaker::UpdateMesh() {
    if (!BeginRebuild(2, "Point Count Limit Large Than 1")) return;
    auto pts = targetSpline->ControlPoints();
    const int n = static_cast<int>(pts.size());
    const int pairs = n + (targetSpline->closed ? 1 : 0);
    Vector3 up = targetSpline->transform()->up();
    std::vector<Vector3> v;
    // Each point gives a bottom vertex at an even index and a top vertex at the next odd one. A
    // closed spline repeats the first pair, so the last panel has its own U at the seam.
    for (int i = 0; i < pairs; ++i) {
        Vector3 b = GetLocalPosition(targetSpline.get(), pts[i % n]->position());
        v.push_back(b);
        v.push_back(b + up * fenceHeight);
    }
    std::vector<Vector2> uv;
    float sum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 d = i == 0 ? Vector3::zero() : v[i] - v[i - 1];
        // Reads the height step before y is cleared; the sum then counts only horizontal distance.
        // Going from bottom to top adds nothing if the fence stands upright along y, so both share
        // one U. With points 4 apart on level ground, a height of 1 and a unit of 2 by 1, the
        // second pair has U 2 and its top V is 1, before the offset.
        float V = textureUVOffset.y + (i % 2 == 1 ? d.y / textureUnitSize.y : 0.f);
        d.y = 0;
        sum += d.magnitude() / textureUnitSize.x;
        uv.push_back({textureUVOffset.x + sum, V});
    }
    std::vector<int> tris;
    if (static_cast<int>(normalDirection) & 1)
        for (int s = 0; s + 1 < pairs; ++s) {
            int d = 2 * s;
            // d and d + 1 are the bottom and top of this pair, d + 2 and d + 3 those of the next.
            tris.insert(tris.end(), {d, d + 1, d + 3, d, d + 3, d + 2});
        }
    if (static_cast<int>(normalDirection) & 2)
        for (int s = 0; s + 1 < pairs; ++s) {
            int d = 2 * s;
            tris.insert(tris.end(), {d, d + 3, d + 1, d, d + 2, d + 3});
        }
    const int count = static_cast<int>(v.size());
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Fence";
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTangents(std::vector<Vector4>(count, Vector4(1, 0, 0, 1)));
    mesh->SetNormals(std::vector<Vector3>(count, Vector3::up()));
    mesh->SetTriangles(std::move(tris), 0);
    SetMesh(std::move(mesh));
    // The base version builds nothing; it just clears refresh.
    SplineMeshMaker::UpdateMesh();
}

void SplineFenceMaker::Reflect(TypeInfo<SplineFenceMaker>& t) {
    t.base<SplineMeshMaker>().field("fenceHeight", &SplineFenceMaker::fenceHeight);
}

// There is no UpdateMesh override here, so a rebuild runs the base version and leaves the filter
// as it is.
void SplineRoadMaker::Reflect(TypeInfo<SplineRoadMaker>& t) {
    t.base<SplineMeshMaker>().field("roadWidth", &SplineRoadMaker::roadWidth).field("uvMode", &SplineRoadMaker::uvMode);
}

ENGINE_COMPONENT(SplineRectangleMaker)
ENGINE_COMPONENT(SplineSectionAssetMaker)
ENGINE_COMPONENT(SplinePlaneMaker)
ENGINE_COMPONENT(SplineFenceMaker)
ENGINE_COMPONENT(SplineRoadMaker)
ENGINE_COMPONENT(SplineMeshBuilder)
ENGINE_COMPONENT(SplineMeshMaker)
