#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's MeshRenderer draws. In files: "mesh": {"$res": "Primitive/Cube"}
// or a mesh file's path.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return shared_.get(); }
    void SetSharedMesh(Mesh* m);
    // This filter's own copy: the first read copies a shared mesh, later edits stay here.
    Mesh* mesh();
    // Takes a mesh built in code into this filter's care.
    Mesh* SetMesh(std::unique_ptr<Mesh> m);

    static void Reflect(TypeInfo<MeshFilter>& t);

private:
    Ref<Mesh> shared_;
    std::unique_ptr<Mesh> owned_;
};

}  // namespace engine
