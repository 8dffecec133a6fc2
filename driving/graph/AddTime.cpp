/*
 * Adds the frame time to a graph parameter, or subtracts it, at each update.
 */
#include "driving/graph/AddTime.h"

#include "engine/time/Time.h"

namespace Car {

// A frame of 0.02 seconds takes 1.00 to 1.02, or to 0.98 with isAdd off; nothing stops it at zero.
void AddTime::OnUpdate() { time.set(time.value() + (isAdd ? 1.0f : -1.0f) * engine::Time::deltaTime()); }

void AddTime::Reflect(engine::TaskInfo<AddTime>& t) { t.param("time", &AddTime::time).field("isAdd", &AddTime::isAdd); }

}  // namespace Car

ENGINE_TASK_AS(Car::AddTime, "Car.AddTime")
