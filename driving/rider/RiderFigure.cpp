/*
 * Builds a jointed figure as a tree of child objects, each with a mesh made of coloured boxes.
 * Build creates the bones through one local helper, which makes an object, lets a small function
 * add boxes to a Blocks and turns the result into the object's mesh. A parent must be built before
 * its children, because a bone's position is given relative to its parent. Colours are stored in
 * the vertices, so the bones can share one material.
 */
#include "driving/rider/RiderFigure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Flat-shaded boxes with vertex colours, every face its own four corners.
class Blocks {
public:
    // c is the centre and size the full extent, both in the bone's own space. Calls add up, so a
    // bone can combine several boxes in one mesh; each box adds 24 corners and 36 indices.
    void Box(Vector3 c, Vector3 size, Color col, float shade = 1) {
        Vector3 h = size * 0.5f;
        const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vector3& f : n) {
            // Two axes across the face; the triangles wind clockwise seen from outside.
            Vector3 u = std::fabs(f.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            // For f = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so the corners are (1, ±1, ±1)
            // before scaling by the half size.
            Vector3 v = Vector3::Cross(f, u);
            // Lit from above: the top a little brighter, the underside a little darker.
            float k = shade * (f.y > 0.5f ? 1.05f : f.y < -0.5f ? 0.8f : 1.0f);
            // Brightening can pass 1: a red of 1.0 on a top face would become 1.05, so each
            // channel is capped.
            Color cc(std::min(1.0f, col.r * k), std::min(1.0f, col.g * k), std::min(1.0f, col.b * k), 1);
            // Taken before the corners are added, so the second face of the first box has base 4
            // and the indices 4, 6, 5 and 4, 7, 6.
            int base = static_cast<int>(verts_.size());
            for (auto [a, b] : {std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, 1}, std::pair{1, -1}}) {
                Vector3 p = f * 1.0f + u * float(a) + v * float(b);
                verts_.push_back(c + Vector3(p.x * h.x, p.y * h.y, p.z * h.z));
                normals_.push_back(f);
                colors_.push_back(cc);
            }
            for (int i : {0, 2, 1, 0, 3, 2}) tris_.push_back(base + i);
        }
    }
    // Hands the lists over by move, so a Blocks serves for one mesh and must not be reused
    // afterwards.
    std::unique_ptr<Mesh> Make(const std::string& name) {
        auto m = std::make_unique<Mesh>();
        m->name = name;
        m->SetVertices(std::move(verts_));
        m->SetNormals(std::move(normals_));
        m->SetColors(std::move(colors_));
        m->SetTriangles(std::move(tris_));
        return m;
    }

private:
    std::vector<Vector3> verts_, normals_;
    std::vector<Color> colors_;
    std::vector<int> tris_;
};

}  // namespace

Transform* RiderFigure::Build() {
    // A child named Hips marks a finished figure, so a second call does not build another.
    if (Transform* hips = transform()->Find("Hips")) return hips;
    Material* mat = Resources::Load<Material>(material);
    auto bone = [&](const char* name, Transform* parent, Vector3 at, auto&& dress) {
        GameObject* g = GameObject::Create(name, gameObject()->scene());
        g->layer = gameObject()->layer;
        g->transform()->SetParent(parent, false);
        g->transform()->SetLocalPosition(at);
        Blocks b;
        dress(b);
        g->AddComponent<MeshFilter>()->SetMesh(b.Make(std::string("Rider") + name));
        auto* r = g->AddComponent<MeshRenderer>();
        if (mat) r->SetSharedMaterial(mat);
        return g->transform();
    };
    // The leg offsets add up from here: 0.95 - 0.06 - 0.43 - 0.42 puts the foot joint 0.04 above
    // this object's origin.
    Transform* hips = bone("Hips", transform(), {0, 0.95f, 0}, [&](Blocks& b) {
        b.Box({0, 0, 0}, {0.34f, 0.18f, 0.21f}, pantsColor);
        b.Box({0, 0.08f, 0}, {0.35f, 0.05f, 0.22f}, bootColor);  // belt
    });
    Transform* spine = bone("Spine", hips, {0, 0.1f, 0}, [&](Blocks& b) { b.Box({0, 0.1f, 0}, {0.31f, 0.22f, 0.19f}, shirtColor); });
    Transform* chest = bone("Chest", spine, {0, 0.2f, 0}, [&](Blocks& b) {
        b.Box({0, 0.13f, 0}, {0.4f, 0.3f, 0.23f}, shirtColor);
        b.Box({0, 0.14f, 0.116f}, {0.16f, 0.16f, 0.01f}, {1, 1, 1, 1});  // a chest badge
    });
    bone("Head", chest, {0, 0.3f, 0}, [&](Blocks& b) {
        b.Box({0, 0.05f, 0}, {0.1f, 0.1f, 0.1f}, skinColor);  // neck
        b.Box({0, 0.19f, 0}, {0.3f, 0.3f, 0.32f}, helmetColor);
        b.Box({0, 0.18f, 0.16f}, {0.26f, 0.11f, 0.03f}, {0.15f, 0.22f, 0.35f, 1});  // visor
        b.Box({0, 0.345f, -0.02f}, {0.08f, 0.02f, 0.3f}, {1, 1, 1, 1});              // stripe
    });
    for (int side : {1, -1}) {
        bool left = side > 0;
        // The returned string lives until the whole bone call ends, so its c_str() stays valid
        // while the bone is made.
        auto n = [&](const char* part) { return std::string(left ? "Left" : "Right") + part; };
        Transform* upper = bone(n("UpperArm").c_str(), chest, {0.245f * side, 0.24f, 0},
                                [&](Blocks& b) { b.Box({0, -0.13f, 0}, {0.12f, 0.3f, 0.12f}, shirtColor); });
        Transform* fore = bone(n("Forearm").c_str(), upper, {0, -0.28f, 0},
                               [&](Blocks& b) { b.Box({0, -0.12f, 0}, {0.1f, 0.26f, 0.1f}, skinColor); });
        bone(n("Hand").c_str(), fore, {0, -0.26f, 0},
             [&](Blocks& b) { b.Box({0, -0.04f, 0}, {0.11f, 0.11f, 0.11f}, bootColor); });
        Transform* thigh = bone(n("Thigh").c_str(), hips, {0.095f * side, -0.06f, 0},
                                [&](Blocks& b) { b.Box({0, -0.21f, 0}, {0.15f, 0.44f, 0.16f}, pantsColor); });
        // The 0.92 shade sets the shin slightly apart from the thigh, which has the same colour.
        Transform* shin = bone(n("Shin").c_str(), thigh, {0, -0.43f, 0},
                               [&](Blocks& b) { b.Box({0, -0.2f, 0}, {0.13f, 0.42f, 0.14f}, pantsColor, 0.92f); });
        bone(n("Foot").c_str(), shin, {0, -0.42f, 0},
             [&](Blocks& b) { b.Box({0, -0.03f, 0.05f}, {0.13f, 0.1f, 0.25f}, bootColor); });
    }
    return hips;
}

// Build reads these values once, so changing them after the figure exists does not recolour it.
void RiderFigure::Reflect(TypeInfo<RiderFigure>& t) {
    t.field("helmetColor", &RiderFigure::helmetColor)
        .field("shirtColor", &RiderFigure::shirtColor)
        .field("pantsColor", &RiderFigure::pantsColor)
        .field("skinColor", &RiderFigure::skinColor)
        .field("bootColor", &RiderFigure::bootColor)
        .field("material", &RiderFigure::material);
}

ENGINE_COMPONENT(RiderFigure)
