#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "core/records/Records.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

class Garage;

// Swaps the wheel model under one wheel position.
class PartyBusWheelChanger : public engine::Behaviour {
public:
    std::shared_ptr<ItemRecord> wheelData;
    engine::Ref<engine::GameObject> currentWheel;
    std::string wheelHeadName = "wheel_front_";

    std::string ResourceName() const { return wheelHeadName + (wheelData ? wheelData->resouce() : ""); }
    void UpdateWheel(const std::shared_ptr<ItemRecord>& item);
    void UpdateWheelItem();
    void DestroyOldWheel();
    static void Reflect(engine::TypeInfo<PartyBusWheelChanger>& t);
};

// Dresses a vehicle model in its record's current paint and wheels, and again on every
// "FreashPartyBusSurface" of its scene.
class PartyBus : public engine::Behaviour {
public:
    static constexpr const char* kTexturePath = "CarTex/{0}";
    bool useBodyTex = true;
    engine::Ref<engine::Material> body;
    engine::Ref<engine::Renderer> bodyRenderer;  // its own material becomes `body` when that is unset
    engine::Ref<engine::Texture2D> bodyTexture;
    engine::Ref<engine::Material> wheel;
    engine::Ref<engine::Texture2D> wheelTexture;
    std::vector<engine::Ref<PartyBusWheelChanger>> wheelChangers;
    std::string CarName = "car1";
    engine::Ref<Garage> garage;

    std::shared_ptr<CarRecord> carData();
    void FreashPartyBusSurface();
    void FreshPaint(const std::shared_ptr<ItemRecord>& item);
    void FreshWheel(const std::shared_ptr<ItemRecord>& item);
    void GetWheelChange();

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<PartyBus>& t);

private:
    std::shared_ptr<CarRecord> _cardata;
};
