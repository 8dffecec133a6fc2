// Any bytes as a mesh file (binary glTF, and the older JSON form) and as a material file, loaded
// as the game loads them.
#include "engine/core/Registration.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGlb.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    fuzz::UseResourceFolder();
    return 0;
}

namespace {
void Use(engine::Mesh* mesh) {
    if (!mesh) return;
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Use(engine::ReadGlb(data, size, "Fuzz").get());
    fuzz::WriteResource("Fuzz.mesh.json", data, size);
    fuzz::WriteResource("Fuzz.mat.json", data, size);
    Use(engine::Resources::Load<engine::Mesh>("Fuzz"));
    if (auto* material = engine::Resources::Load<engine::Material>("Fuzz")) material->Clone(false);
    engine::Resources::UnloadAll();
    return 0;
}
