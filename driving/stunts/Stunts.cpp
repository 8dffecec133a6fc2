// The side view's background.
#include "driving/stunts/StuntAreaBg.h"

#include <algorithm>

#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

using namespace engine;

// Puts the view and, when that resource exists, the clouds into the scene, hangs them under the
// follow camera if there is one and returns the view's StuntAreaBg. Null comes back both when the
// view can't be instantiated and when it carries no StuntAreaBg; in the second case the view still
// stays in the scene.
StuntAreaBg* StuntAreaBg::Build(const std::string& viewPath, Camera2d* followCamera) {
    GameObject* view = InstantiateResource(viewPath);
    if (!view) return nullptr;
    GameObject* clouds = Resources::Resolve("View/CloudRoot", {".json"}).empty() ? nullptr
                                                                                 : InstantiateResource("View/CloudRoot");
    auto* bg = view->GetComponent<StuntAreaBg>();
    Transform* cam = followCamera ? followCamera->transform() : nullptr;
    if (bg) bg->followCamera = followCamera;
    if (cam) view->transform()->SetParent(cam, false);
    // The clouds sit under the view just long enough for GetCloudParticleSystem, which searches
    // the view's children, to collect them. Only then do they move to the camera, so a later
    // collecting call would no longer find them there. Without a camera they stay under the view.
    if (clouds) clouds->transform()->SetParent(view->transform(), false);
    if (bg) bg->GetCloudParticleSystem();
    if (clouds && cam) clouds->transform()->SetParent(cam, false);
    if (bg && clouds) bg->cloudRoots = clouds->transform();
    if (!bg) Log::Warning(viewPath + " has no StuntAreaBg: the background stands still");
    return bg;
}

void StuntAreaBg::Start() {
    bgViewsTempY.clear();
    // A missing layer still gets an entry, so index j means the same layer in both lists.
    for (auto& layer : bgViews) bgViewsTempY.push_back(layer ? layer->transform()->localPosition().y : 0.0f);
}

void StuntAreaBg::GetCloudParticleSystem() {
    cloudParticleSystems.clear();
    // The birds sit under the view too but are a set of their own: they play through stunt time
    // at any height, so they are never taken for clouds.
    for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) {
        bool bird = std::any_of(birdParticleEmitters.begin(), birdParticleEmitters.end(),
                                [ps](const Ref<ParticleSystem>& b) { return b.get() == ps; });
        if (!bird) cloudParticleSystems.push_back(ps);
    }
}

// Brings x into the range from limits.x up to limits.y by whole spans, so a layer scrolls
// endlessly. With limits (-10, 10) and x = 13 the span is 20, Repeat(23, 20) gives 3 and the
// result is -7. An empty or reversed range returns x unchanged.
float StuntAreaBg::Wrap(float x, Vector2 limits) {
    float span = limits.y - limits.x;
    if (!(span > 0)) return x;
    return Mathf::Repeat(x - limits.x, span) + limits.x;
}

void StuntAreaBg::Update() {
    // The vehicle's velocity, from how far it moved this frame.
    currentSpeed = Vector3::zero();
    // While targetStuntAreaCheck is null there is no vehicle: the speed stays zero and birds and
    // clouds are stopped.
    GameObject* vehicle = targetStuntAreaCheck ? targetStuntAreaCheck->gameObject() : nullptr;
    StuntTrigger* ramp = targetStuntAreaCheck ? targetStuntAreaCheck->currentStuntTrigger.get() : nullptr;
    if (ramp && ramp->Carries(targetStuntAreaCheck.get())) {
        // Carried along a ramp's path the body stands still: the speed is the ride's.
        Transform* forward = StuntTrigger::tempForward.get();
        currentSpeed = (forward ? forward->forward() : ramp->transform()->forward()) * targetStuntAreaCheck->moveSpeed;
    } else if (auto* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr) {
        currentSpeed = body->velocity();
    } else if (vehicle) {
        // A vehicle moved by hand: its speed from how far it went this frame.
        Vector3 p = vehicle->transform()->position();
        // The first frame has no earlier position and a stopped clock has no duration to divide
        // by; in both cases the speed stays zero.
        if (haveVehiclePosition && Time::deltaTime() > 0) currentSpeed = (p - lastVehiclePosition) / Time::deltaTime();
        lastVehiclePosition = p;
        haveVehiclePosition = true;
    }

    bool stuntTime = targetStuntAreaCheck && targetStuntAreaCheck->stuntUiControl &&
                     targetStuntAreaCheck->stuntUiControl->currentStuntState;
    for (auto& bird : birdParticleEmitters) {
        if (!bird) continue;
        if (stuntTime && !bird->isPlaying())
            bird->Play();
        else if (!stuntTime && bird->isPlaying())
            bird->Stop();
    }
    // Clouds show above cloudHeight, and below it only while rising. With cloudHeight 20, a
    // vehicle at 12 has them on the way up and loses them once it stops climbing; at 25 it keeps
    // them even while falling.
    bool clouds = stuntTime && vehicle && (vehicle->transform()->position().y > cloudHeight || currentSpeed.y > 0);
    for (auto& cloud : cloudParticleSystems) {
        if (!cloud) continue;
        if (clouds && !cloud->isPlaying())
            cloud->Play();
        else if (!clouds && cloud->isPlaying())
            cloud->Stop();
    }

    if (useFollowCameraPosition) {
        // In this mode only the first layer moves, and its place is computed afresh from the
        // camera rather than added up, so currentSpeed plays no part in it.
        if (!bgViews.empty() && bgViews[0] && followCamera) {
            Transform* layer = bgViews[0]->transform();
            Vector3 cam = followCamera->transform()->position();
            Vector3 p = layer->localPosition();
            Vector2 limits = bgViewXPositionLimits.empty() ? Vector2(0, 0) : bgViewXPositionLimits[0];
            // The camera's travel along world z becomes the layer's sideways x.
            p.x = Wrap(cam.z * moveScale, limits);
            float top = bgViewsTempY.empty() ? p.y : bgViewsTempY[0];
            // The height from Start is the ceiling and minHeight the floor. With camera y 10,
            // offset 2, scale 0.5 and a ceiling of 3, the computed 6 is cut to 3.
            p.y = Mathf::Clamp((cam.y + adjustPlayerYOffset) * moveYScale, minHeight, top);
            targetPosition = p;
            layer->SetLocalPosition(p);
        }
    } else {
        for (size_t j = 0; j < bgViews.size(); ++j) {
            if (!bgViews[j]) continue;
            Transform* layer = bgViews[j]->transform();
            Vector3 p = layer->localPosition();
            // A layer without limits of its own gets an empty range, which Wrap passes through: it
            // scrolls on without repeating.
            Vector2 limits = j < bgViewXPositionLimits.size() ? bgViewXPositionLimits[j] : Vector2(0, 0);
            // The step adds to the layer's present position, scaled by frame time: moveScale 0.1
            // at a z speed of 20 over 0.02 s shifts it by 0.04. All layers share the one
            // moveScale.
            p.x = Wrap(p.x + moveScale * currentSpeed.z * Time::deltaTime(), limits);
            layer->SetLocalPosition(p);
        }
    }

    if (cloudRoots) {
        Vector3 p = cloudRoots->localPosition();
        // Set from the present vertical speed, not accumulated, so the clouds return to local
        // height 0 as soon as the vehicle stops rising or falling.
        p.y = currentSpeed.y * upOffsetScale;
        cloudRoots->SetLocalPosition(p);
        cloudRootsTargetLocalPosition = p;
    }
}

// The layer heights, the current speed and the last vehicle position are not registered, since
// Start and Update work them out at run time.
void StuntAreaBg::Reflect(TypeInfo<StuntAreaBg>& t) {
    t.field("bgViews", &StuntAreaBg::bgViews)
        .field("bgViewXPositionLimits", &StuntAreaBg::bgViewXPositionLimits)
        .field("cloudHeight", &StuntAreaBg::cloudHeight)
        .field("moveScale", &StuntAreaBg::moveScale)
        .field("targetStuntAreaCheck", &StuntAreaBg::targetStuntAreaCheck)
        .field("followCamera", &StuntAreaBg::followCamera)
        .field("useFollowCameraPosition", &StuntAreaBg::useFollowCameraPosition)
        .field("moveYScale", &StuntAreaBg::moveYScale)
        .field("minHeight", &StuntAreaBg::minHeight)
        .field("adjustPlayerYOffset", &StuntAreaBg::adjustPlayerYOffset)
        .field("birdParticleEmitters", &StuntAreaBg::birdParticleEmitters)
        .field("cloudParticleSystems", &StuntAreaBg::cloudParticleSystems)
        .field("cloudRoots", &StuntAreaBg::cloudRoots)
        .field("upOffsetScale", &StuntAreaBg::upOffsetScale)
        .method("GetCloudParticleSystem", &StuntAreaBg::GetCloudParticleSystem);
}

ENGINE_COMPONENT(StuntAreaBg)
