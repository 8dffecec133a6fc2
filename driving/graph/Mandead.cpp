/*
 * Registers Car::Mandead as a task under the name "Car.Mandead".
 */
#include "driving/graph/Mandead.h"

ENGINE_TASK_AS(Car::Mandead, "Car.Mandead")
