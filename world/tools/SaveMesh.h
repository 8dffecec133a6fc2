#pragma once
// Edit-time mesh tools: SaveMesh writes meshes of scene objects to a Wavefront OBJ or a binary
// glTF file (the format follows the file's extension: ".obj" or ".glb"), TriangleCounter writes
// an object's triangle count into its name.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class SaveMesh : public engine::Behaviour {
public:
    bool includeChild = true;
    bool includeInactive = false;

    static inline int vertexOffset = 0;
    static inline int normalOffset = 0;
    static inline int uvOffset = 0;

    struct MeshData {
        engine::Transform* targetTranform = nullptr;
        const engine::Mesh* targetMesh = nullptr;
        // The object's mesh filter, or nothing.
        static std::optional<MeshData> InitMeshData(engine::GameObject* obj);
        static std::vector<MeshData> InitMeshDataList(engine::GameObject* obj, bool includeInactive);
    };

    // False (with a log line) for an extension other than ".obj" or ".glb", or a file that cannot be written.
    static bool MeshesToFile(const std::vector<MeshData>& meshDataList, const std::string& path);
    static bool MeshesToFile(const MeshData& meshData, const std::string& path) {
        return MeshesToFile(std::vector<MeshData>{meshData}, path);
    }
    // One record block; advances the offsets. Empty for an unusable record.
    static std::string MeshToString2(const MeshData& data);
    static void Clear() { vertexOffset = normalOffset = uvOffset = 0; }

    // The designer's export: this object's meshes (and its children's with includeChild).
    void Export(std::string path);

    static void Reflect(engine::TypeInfo<SaveMesh>& t);
};

class TriangleCounter : public engine::Behaviour {
public:
    bool includeChildrend = false;
    bool includeInactive = false;
    int CountTriangle();
    void RenameWithCountNumber(int num);
    static void Reflect(engine::TypeInfo<TriangleCounter>& t);
};
