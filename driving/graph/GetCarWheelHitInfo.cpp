/*
 * Registers the placeholder step under the name "Car.GetCarWheelHitInfo".
 */
#include "driving/graph/GetCarWheelHitInfo.h"

ENGINE_TASK_AS(Car::GetCarWheelHitInfo, "Car.GetCarWheelHitInfo")
