#pragma once
#include "engine/core/FieldTraits.h"

namespace Car {

// The vehicle's state, kept in the blackboard variable "myCarState".
enum class CarState { Ground = 0, InAir = 1, Destroyed = 2, ForcedStop = 3 };

}  // namespace Car

ENGINE_ENUM_NAMES(Car::CarState, {"Ground", Car::CarState::Ground}, {"InAir", Car::CarState::InAir},
                  {"Destroyed", Car::CarState::Destroyed}, {"ForcedStop", Car::CarState::ForcedStop})
