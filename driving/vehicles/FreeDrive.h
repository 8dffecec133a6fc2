#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "driving/cameras/SmoothFollow.h"
#include "driving/vehicles/GoUpTriger.h"
#include "driving/vehicles/Player.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// The free-drive scene's logic: the get-in point of the vehicle the walker stands next to
// listens for the keys; getting in hides the walker and the camera follows the vehicle.
// Getting out is checked: a flying helicopter lands itself first, and the walker is put on a
// free spot of ground beside the vehicle (right, left, else behind), or stays in.
class FreeDrive : public engine::Behaviour {
public:
    engine::Ref<Player> walker;
    engine::Ref<SmoothFollow> follow;
    engine::Ref<engine::Text> status;
    std::vector<engine::Ref<GoUpTriger>> doors;
    float getInDistance = 5;
    float stepOutDistance = 3;  // the greatest gap from the vehicle's side to the walker

    GoUpTriger* riding() const { return riding_.get(); }
    // Where a walker getting out of that vehicle now would stand, if anywhere.
    std::optional<engine::Vector3> StepOutSpot(engine::GameObject* car) const;

    void Start() override;
    void Update() override;
    void RideCar(NotificationCenter::Notification* n);
    void UnRideCar(NotificationCenter::Notification* n);
    static void Reflect(engine::TypeInfo<FreeDrive>& t);

private:
    bool Allow(GoUpTriger& door, bool ride);
    void Show(const std::string& text, float seconds = 0);
    void ShowState();
    void SeatDriver(engine::GameObject* car, bool seated);
    void View(const std::string& preset);
    engine::Ref<GoUpTriger> riding_;
    engine::Ref<GoUpTriger> landing_;  // the helicopter door to open once it is down
    float messageUntil_ = -1;
};
