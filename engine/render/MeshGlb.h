#pragma once
// Meshes in binary glTF (.glb). The file is glTF's right-handed space with counter-clockwise
// front faces; a mesh here is left-handed with clockwise ones, so x is mirrored both ways.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

// Every triangle primitive of the file's scene, moved by its node's transform, one sub-mesh
// each, except that primitives naming the same material share one (shared pieces placed many
// times draw as one). Missing normals are worked out; a broken or unsupported file is null with
// an error line. Buffers named by uri are read from `folder` only (a file name there): none
// without it.
std::unique_ptr<Mesh> ReadGlb(const unsigned char* bytes, size_t size, const std::string& name);
std::unique_ptr<Mesh> ReadGlb(const unsigned char* bytes, size_t size, const std::string& name,
                              const std::filesystem::path& folder);
std::unique_ptr<Mesh> LoadGlbFile(const std::filesystem::path& file, const std::string& name);

struct GlbPart {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform = Matrix4x4::identity();
    std::string name;
};
// One node per part, one primitive per sub-mesh, every attribute the mesh has (32-bit floats).
// False with an error line when the file cannot be written.
bool WriteGlb(const std::vector<GlbPart>& parts, const std::filesystem::path& file);

}  // namespace engine
