/*
 * Registers the vehicle state enum with the graph under the name "Car.CarState".
 */
#include "driving/graph/CarState.h"

#include "engine/graph/Blackboard.h"

ENGINE_GRAPH_ENUM(Car::CarState, "Car.CarState")
