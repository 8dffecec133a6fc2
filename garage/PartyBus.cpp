/*
 * Applies a car record's paint and wheels to a model. Awake collects the material and the wheel
 * changers, Start dresses the bus and then subscribes, and each later FreashPartyBusSurface
 * repeats the same path: carData finds the record, FreshPaint handles the body and FreshWheel
 * hands the wheel item to each changer. Body textures and wheel models are compared by name first,
 * so a repeated refresh does not reload what is already shown.
 */
#include "garage/PartyBus.h"

#include "core/records/RecordDataExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "garage/Garage.h"

using namespace engine;

void PartyBusWheelChanger::UpdateWheel(const std::shared_ptr<ItemRecord>& item) {
    // Set before the comparison because ResourceName reads it: with wheelHeadName "wheel_front_"
    // and resouce() "2" the name is "wheel_front_2".
    wheelData = item;
    if (currentWheel && currentWheel->name == ResourceName()) return;
    UpdateWheelItem();
}

void PartyBusWheelChanger::UpdateWheelItem() {
    const std::string name = ResourceName();
    auto* tpl = Resources::Load<Template>("Wheel/" + name);
    if (!tpl) {
        Log::Warning("Can not fint target wheel :" + name);
        return;
    }
    // Comes after the template has loaded, so a missing one leaves the old wheel in place, and
    // before Instantiate, because the child sweep would also remove the new wheel.
    DestroyOldWheel();
    GameObject* made = Instantiate(tpl, transform(), false);
    if (!made) return;
    made->transform()->SetLocalPosition(Vector3::zero());
    made->transform()->SetLocalRotation(Quaternion::identity());
    // UpdateWheel compares this name to decide whether the model can stay.
    made->name = tpl->GetName();
    currentWheel = made;
}

void PartyBusWheelChanger::DestroyOldWheel() {
    if (currentWheel) {
        currentWheel->SetActive(false);
        Destroy(currentWheel.get());
        currentWheel = nullptr;
        return;
    }
    // No wheel is tracked yet, so every child is cleared. The loop runs backwards so that a child
    // leaving the list does not shift those still to visit.
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        GameObject* child = transform()->GetChild(i)->gameObject();
        child->SetActive(false);
        Destroy(child);
    }
}

void PartyBusWheelChanger::Reflect(TypeInfo<PartyBusWheelChanger>& t) {
    t.field("wheelHeadName", &PartyBusWheelChanger::wheelHeadName).field("currentWheel", &PartyBusWheelChanger::currentWheel);
}

ENGINE_COMPONENT(PartyBusWheelChanger)

std::shared_ptr<CarRecord> PartyBus::carData() {
    if (!garage) garage = Garage::single;
    // A record with a key is kept from then on, so a later CarName does not replace it.
    if ((_cardata && !_cardata->Key().empty()) || CarName.empty()) return _cardata;
    if (garage) {
        for (auto& car : garage->cars)
            if (car && car->Key() == CarName) _cardata = car;
    } else if (body || wheel || !wheelChangers.empty()) {
        _cardata = RecordDataExtensions::TryGetCustom<CarRecord>(CarName);
    }
    return _cardata;
}

void PartyBus::Awake() {
    if (!body && bodyRenderer) body = bodyRenderer->material();
    if (wheelChangers.empty()) GetWheelChange();
}

void PartyBus::Start() {
    FreashPartyBusSurface();
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, "FreashPartyBusSurface");
}

void PartyBus::FreashPartyBusSurface() {
    auto car = carData();
    if (!car) return;
    FreshPaint(car->nowpaint());
    FreshWheel(car->nowwheel());
}

void PartyBus::FreshPaint(const std::shared_ptr<ItemRecord>& item) {
    if (!body || !item) return;
    if (!useBodyTex) {
        body->SetColor("_Color", item->paintcolor());
        return;
    }
    // bodyTexture is set only after a successful load, so a missing texture keeps the old paint
    // and is tried again next time.
    if (bodyTexture && bodyTexture->name == item->resouce()) return;
    auto* tex = Resources::Load<Texture2D>("CarTex/" + item->resouce());
    if (!tex) {
        Log::Warning("PartyBus: no texture CarTex/" + item->resouce());
        return;
    }
    bodyTexture = tex;
    Log::Info("PartyBus: paint CarTex/" + item->resouce());
    body->SetTexture("_MainTex", tex);
}

void PartyBus::FreshWheel(const std::shared_ptr<ItemRecord>& item) {
    if (!item) return;
    if (wheel && (!wheelTexture || wheelTexture->name != item->resouce()))
        wheelTexture = Resources::Load<Texture2D>("CarTex/" + item->resouce());
    for (auto& changer : wheelChangers)
        if (changer) changer->UpdateWheel(item);
}

void PartyBus::GetWheelChange() {
    // Emptied first so that a second call does not list a changer twice.
    wheelChangers.clear();
    for (auto* c : GetComponentsInChildren<PartyBusWheelChanger>(true)) wheelChangers.push_back(c);
}

void PartyBus::Reflect(TypeInfo<PartyBus>& t) {
    t.field("useBodyTex", &PartyBus::useBodyTex)
        .field("body", &PartyBus::body)
        .field("bodyRenderer", &PartyBus::bodyRenderer)
        .field("wheel", &PartyBus::wheel)
        .field("wheelChangers", &PartyBus::wheelChangers)
        .field("CarName", &PartyBus::CarName)
        .field("garage", &PartyBus::garage)
        .method("FreashPartyBusSurface", &PartyBus::FreashPartyBusSurface);
}

ENGINE_COMPONENT(PartyBus)
