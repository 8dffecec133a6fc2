/*
 * Gives a mesh renderer its local bounds from the mesh of the filter beside it, remembering that
 * filter between calls.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/render/MeshFilter.h"

namespace engine {

bool MeshRenderer::LocalBounds(Bounds& out) const {
    MeshFilter* filter = filter_.get();
    if (!filter || filter->IsDestroyed()) {
        // A search that finds nothing stores null, so the next call searches again.
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return false;
    out = mesh->bounds();
    return true;
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::MeshRenderer, "MeshRenderer")
