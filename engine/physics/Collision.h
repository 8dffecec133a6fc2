#pragma once
// What collision hooks receive (Collision, ContactPoint) lives with the other physics types.
#include "engine/physics/PhysicsTypes.h"
