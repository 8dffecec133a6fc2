#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

// Throws its material's colour (and emission) along its transform's +Z onto the meshes in its
// frustum: the window's renderer lights them like a spot light of the projector's cone, so a
// lamp's pool of light shows on the road. Headless it only keeps its state.
class Projector : public Behaviour {
public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;  // full cone angle in degrees
    float aspectRatio = 1;
    bool orthographic = false;
    float orthographicSize = 10;
    Ref<Material> material;
    int ignoreLayers = 0;  // layer bits left unlit

    void OnEnable() override;
    void OnDisable() override;

    // Enabled projectors on active objects.
    static std::vector<Projector*> allProjectors();

    static void Reflect(TypeInfo<Projector>& t);

private:
    int enabledSlot_ = -1;
};

// A glow drawn where a light source is seen. Its colour and brightness are what flashing
// effects drive; the window's renderer draws it as a soft disc facing the camera.
class LensFlare : public Behaviour {
public:
    Color color = Color::white();
    float brightness = 1;
    float fadeSpeed = 3;

    static void Reflect(TypeInfo<LensFlare>& t);
};

}  // namespace engine
