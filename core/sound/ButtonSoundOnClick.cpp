/*
 * Registers the component and takes over the reflected fields of ButtonSound.
 */
#include "core/sound/ButtonSoundOnClick.h"

#include "engine/core/Registration.h"

ENGINE_COMPONENT(ButtonSoundOnClick)

void ButtonSoundOnClick::Reflect(engine::TypeInfo<ButtonSoundOnClick>& t) { t.base<ButtonSound>(); }
