#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Image;
}

// Two on/off buttons for sound and music that show their state with images.
class EasySetting : public engine::Behaviour {
public:
    // false: the off images are switched on and off; true: the on and off objects are shown or hidden.
    bool isHide = false;
    bool music = true;
    engine::Ref<engine::Image> musicOff;
    engine::Ref<engine::GameObject> musicOn;
    bool sound = true;
    engine::Ref<engine::Image> soundOff;
    engine::Ref<engine::GameObject> soundOn;

    void OnSound();
    void OnMusic();
    void FreashSoundImage();
    void FreashMusicImage();

    void Start() override;

    static void Reflect(engine::TypeInfo<EasySetting>& t);

private:
    void Show(bool on, engine::Image* off, engine::GameObject* onObject);
};
