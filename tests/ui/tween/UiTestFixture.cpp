#include "tests/ui/tween/UiTestFixture.h"

#include "engine/core/Registration.h"

// Registered so that messages by name reach it.
ENGINE_COMPONENT(uitest::MessageProbe)
