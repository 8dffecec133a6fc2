#pragma once
#include "core/sound/ButtonSound.h"

// The same click source, under the name some buttons carry.
class ButtonSoundOnClick : public ButtonSound {
public:
    static void Reflect(engine::TypeInfo<ButtonSoundOnClick>& t);
};
