#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the object's MeshFilter, sub-mesh i with material i (the last material
// serves the sub-meshes beyond the list).
class MeshRenderer : public Renderer {
public:
    bool LocalBounds(Bounds& out) const override;
    void PrefetchLocalBounds() const override { filter_.Prefetch(); }
    static void Reflect(TypeInfo<MeshRenderer>& t) { t.base<Renderer>(); }

private:
    // The object's first mesh filter, kept while it lasts: a filter added later comes after it.
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
