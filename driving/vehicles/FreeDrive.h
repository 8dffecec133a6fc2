#pragma once
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "driving/cameras/SmoothFollow.h"
#include "driving/vehicles/GoUpTriger.h"
#include "driving/vehicles/Player.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"

// The free-drive scene's logic: the get-in point of the vehicle the walker stands next to
// listens for the keys; getting in hides the walker and the camera follows the vehicle;
// getting out puts the walker down beside it.
class FreeDrive : public engine::Behaviour {
public:
    engine::Ref<Player> walker;
    engine::Ref<SmoothFollow> follow;
    engine::Ref<engine::Text> status;
    std::vector<engine::Ref<GoUpTriger>> doors;
    float getInDistance = 5;
    float stepOutDistance = 3;

    GoUpTriger* riding() const { return riding_.get(); }

    void Start() override;
    void Update() override;
    void RideCar(NotificationCenter::Notification* n);
    void UnRideCar(NotificationCenter::Notification* n);
    static void Reflect(engine::TypeInfo<FreeDrive>& t);

private:
    void Show(const std::string& text);
    engine::Ref<GoUpTriger> riding_;
};
