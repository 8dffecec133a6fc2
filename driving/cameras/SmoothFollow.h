#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

// One named view of the follow camera.
struct SmoothFollowData {
    std::string name = "Camera";
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;
    float distanceScale = 1;
    float angleOffset = 0;           // degrees added to the target's heading
    engine::Vector3 positionOffset;  // where the anchor child carries the camera
    engine::Vector3 rotationOffset;  // Euler degrees of the anchor child
    bool isDetectWall = false;
    engine::LayerMask cullLayer;  // layers the wall check hits

    static void Reflect(engine::TypeInfo<SmoothFollowData>& t);
};

// In which step the follow runs.
enum class SmoothFollowUpdateType { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

// A third-person follow camera: it trails the target at a distance behind its heading, eases
// height and heading, looks at the target, and carries the actual camera on its child
// "AnchorPoint" (offsets, and the wall check that pulls the camera in front of obstacles).
// Scene fields: target, updateType, cameraList (the presets), cameraName and the live values
// (distance ... cullLayer) for the view it starts with, AnchorPoint (found by name when unset).
// Scenes switch views by preset name: ChangeCameraByName, or ChangeCameraByNameWithFade.
class SmoothFollow : public engine::Behaviour {
public:
    std::string cameraName = "Camera1";
    SmoothFollowUpdateType updateType = SmoothFollowUpdateType::Update;
    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;
    float distanceScale = 1;
    float angleOffset = 0;
    engine::Vector3 positionOffset;
    engine::Vector3 rotationOffset;
    bool isDetectWall = false;
    engine::LayerMask cullLayer;
    engine::Vector3 crossWallOffset;  // the wall correction the anchor glides by
    std::vector<SmoothFollowData> cameraList;
    engine::Ref<engine::Transform> AnchorPoint;
    std::optional<SmoothFollowData> sfdsave;  // the view waiting for the fade's black

    // The first preset of that name, or null.
    const SmoothFollowData* ReturnCamera(const std::string& name) const;
    // Every preset of that name becomes newData; the live view stays.
    void FreashCameraData(const std::string& name, const SmoothFollowData& newData);
    void ChangeCameraByName(const std::string& name);
    // Changes the view while the screen is black; a fade already running drops the request.
    void ChangeCameraByNameWithFade(const std::string& name, float ftime, float keeptime);
    void FadeChange();  // the fade's message at black

    // One follow step; ignoreTimedeltaTime jumps straight to the wanted pose.
    void UpdateCamera(bool ignoreTimedeltaTime);

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeInfo<SmoothFollow>& t);

private:
    void Apply(const SmoothFollowData* data);
    // The first point the line from `from` to `to` hits on the cullLayer layers.
    bool WallHit(const engine::Vector3& from, const engine::Vector3& to, engine::Vector3& point) const;
};

ENGINE_ENUM_NAMES(SmoothFollowUpdateType, {"Update", SmoothFollowUpdateType::Update},
                  {"LateUpdate", SmoothFollowUpdateType::LateUpdate},
                  {"FixedUpdate", SmoothFollowUpdateType::FixedUpdate})
