#pragma once
#include <string>
#include <vector>

#include "driving/cameras/Camera2d.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
}
class StuntAreaCheck;

// The side view's background: layer 0 slides with the follow camera (parallax) and wraps in its
// range, or every layer scrolls by the vehicle's speed; the cloud root rises with the vehicle's
// climb; birds and clouds play in stunt time high in the air.
class StuntAreaBg : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> bgViews;
    std::vector<float> bgViewsTempY;
    std::vector<engine::Vector2> bgViewXPositionLimits;
    engine::Vector3 targetPosition;
    float cloudHeight = 0;
    float moveScale = 0.01f;
    engine::Vector3 currentSpeed;
    engine::Ref<StuntAreaCheck> targetStuntAreaCheck;
    engine::Ref<Camera2d> followCamera;
    bool useFollowCameraPosition = true;
    float moveYScale = 0.01f;
    float minHeight = -3.4e38f;
    float adjustPlayerYOffset = -10;
    std::vector<engine::Ref<engine::ParticleSystem>> birdParticleEmitters;
    std::vector<engine::Ref<engine::ParticleSystem>> cloudParticleSystems;
    engine::Ref<engine::Transform> cloudRoots;
    engine::Vector3 cloudRootsTargetLocalPosition;
    float upOffsetScale = 1;

    // The background view of that resource under the follow camera, with the cloud root
    // "View/CloudRoot" beside it; null when the view has no StuntAreaBg.
    static StuntAreaBg* Build(const std::string& viewPath, Camera2d* followCamera);

    void Start() override;
    void GetCloudParticleSystem();
    void Update() override;

    // x wrapped into [limits.x, limits.y).
    static float Wrap(float x, engine::Vector2 limits);

    static void Reflect(engine::TypeInfo<StuntAreaBg>& t);

private:
    engine::Vector3 lastVehiclePosition;
    bool haveVehiclePosition = false;
};
