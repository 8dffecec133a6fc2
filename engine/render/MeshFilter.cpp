/*
 * Lets a component either borrow a mesh or hold its own, with one rule kept throughout: when
 * owned_ is set, shared_ points at that same mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Registration.h"

namespace engine {

void MeshFilter::SetSharedMesh(Mesh* m) {
    shared_ = m;
    if (owned_ && owned_.get() != m) owned_.reset();
}

Mesh* MeshFilter::mesh() {
    if (owned_ && shared_.get() == owned_.get()) return owned_.get();
    // With nothing shared, the caller gets a new empty mesh rather than null.
    owned_ = shared_ ? shared_->Clone(true) : std::make_unique<Mesh>();
    shared_ = owned_.get();
    return owned_.get();
}

Mesh* MeshFilter::SetMesh(std::unique_ptr<Mesh> m) {
    owned_ = std::move(m);
    shared_ = owned_.get();
    return owned_.get();
}

void MeshFilter::Reflect(TypeInfo<MeshFilter>& t) {
    t.property(
        "mesh", [](const MeshFilter& f) { return Ref<Mesh>(f.sharedMesh()); },
        [](MeshFilter& f, const Ref<Mesh>& m) { f.SetSharedMesh(m.get()); });
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::MeshFilter, "MeshFilter")
