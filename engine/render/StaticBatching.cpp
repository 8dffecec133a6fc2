/*
 * Merges the meshes under a root by material. It first collects submeshes into groups, with
 * transforms into the root's space, then builds one child object per group, and finally switches
 * off the source renderers.
 */
#include "engine/render/StaticBatching.h"

#include <map>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

int StaticBatchingUtility::Combine(GameObject* root) {
    if (!root) return 0;
    Matrix4x4 toRoot = root->transform()->worldToLocalMatrix();
    // Remembers the order in which materials are first met; the map sorts by pointer, which can
    // differ between runs.
    std::vector<Material*> order;
    std::map<Material*, std::vector<Mesh::CombineInstance>> groups;
    std::vector<MeshRenderer*> used;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>()) {
        auto* r = f->GetComponent<MeshRenderer>();
        Mesh* m = f->sharedMesh();
        if (!r || !r->enabled() || !m || m->vertexCount() == 0) continue;
        Matrix4x4 xf = toRoot * f->transform()->localToWorldMatrix();
        auto& mats = r->sharedMaterials();
        for (int s = 0; s < m->subMeshCount(); ++s) {
            // Submeshes beyond the last material reuse it: three submeshes with two materials take
            // 0, 1, 1. Without materials they group under null.
            Material* mat = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)].get();
            if (!groups.count(mat)) order.push_back(mat);
            groups[mat].push_back({m, s, xf});
        }
        used.push_back(r);
    }
    for (Material* mat : order) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = "Combined Mesh (root: " + root->name + ")";
        mesh->CombineMeshes(groups[mat], true);
        GameObject* go = GameObject::Create(mesh->name, root->scene());
        // The vertices are already in the root's space, so the child must add no offset of its
        // own.
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    }
    // Left on, the originals would draw on top of their combined copies.
    for (MeshRenderer* r : used) r->SetEnabled(false);
    return static_cast<int>(order.size());
}

}  // namespace engine
