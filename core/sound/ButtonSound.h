#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Gives its button a click source that follows the sound switch.
class ButtonSound : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::AudioClip> click;
    engine::Ref<engine::AudioSource> source;

    void OnPointerDown(engine::PointerEventData& e) override;
    void Start() override;

    static void Reflect(engine::TypeInfo<ButtonSound>& t);
};
