// Any bytes as a mesh file and as a material file, loaded through Resources as the game loads them.
#include "engine/core/Registration.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    fuzz::UseResourceFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteResource("Fuzz.mesh.json", data, size);
    fuzz::WriteResource("Fuzz.mat.json", data, size);
    if (auto* mesh = engine::Resources::Load<engine::Mesh>("Fuzz")) {
        mesh->RecalculateBounds();
        mesh->RecalculateNormals();
        mesh->RecalculateTangents();
    }
    if (auto* material = engine::Resources::Load<engine::Material>("Fuzz")) material->Clone(false);
    engine::Resources::UnloadAll();
    return 0;
}
