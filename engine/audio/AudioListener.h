#pragma once
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeInfo;

// The ears of the scene: 3D sources are heard from the first enabled listener.
// Volume and pause are global, as there is one output.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float v);  // 0..1
    // Holds every source except those that ignore the listener's pause.
    static bool pause();
    static void SetPause(bool value);

    // The first enabled listener, or null.
    static AudioListener* Active();
    static void Reset();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<AudioListener>& t);
};

}  // namespace engine
