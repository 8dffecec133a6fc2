/*
 * Counts a shared timer parameter down once per frame.
 */
#include "driving/graph/TimeMoveZero.h"

#include "engine/core/Mathf.h"
#include "engine/time/Time.h"

namespace Car {

void TimeMoveZero::OnUpdate() {
    // The guard leaves negative values alone, since MoveTowards would raise -1 towards 0. A last
    // step of 0.016 from 0.01 lands on 0.
    if (timer.value() > 0) timer.set(engine::Mathf::MoveTowards(timer.value(), 0, engine::Time::deltaTime()));
}

void TimeMoveZero::Reflect(engine::TaskInfo<TimeMoveZero>& t) { t.param("timer", &TimeMoveZero::timer); }

}  // namespace Car

ENGINE_TASK_AS(Car::TimeMoveZero, "Car.TimeMoveZero")
