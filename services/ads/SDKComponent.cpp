/*
 * Registers the base component for advertising results with the engine.
 */
#include "services/ads/SDKComponent.h"

#include "engine/core/Registration.h"

ENGINE_COMPONENT(SDKComponent)
