#pragma once
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Mesh;
class Scene;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// The built-in shapes, shared by everyone who names them (copy before editing):
// Cube 1x1x1, Sphere and Capsule and Cylinder 0.5 in radius (Capsule and Cylinder 2 high, along Y),
// Plane 10x10 on XZ facing +Y, Quad 1x1 on XY facing -Z. All centred on the origin.
class Primitives {
public:
    Primitives() = delete;
    static Mesh* Get(PrimitiveType type);
    // "Primitive/Cube" (or "Primitive/Box"), "Primitive/Sphere", ...; null for other names.
    static Mesh* Find(std::string_view resourcePath);
    // An object with a MeshFilter and a MeshRenderer showing the shape.
    static GameObject* CreateObject(PrimitiveType type, Scene* scene = nullptr);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, {"Sphere", engine::PrimitiveType::Sphere},
                  {"Capsule", engine::PrimitiveType::Capsule}, {"Cylinder", engine::PrimitiveType::Cylinder},
                  {"Cube", engine::PrimitiveType::Cube}, {"Plane", engine::PrimitiveType::Plane},
                  {"Quad", engine::PrimitiveType::Quad})
