#pragma once
#include <string>

#include "engine/core/GameObject.h"

// Starts a playlist shortly after its scene starts; the same playlist already playing goes on
// undisturbed, so music carries across scenes that share it.
class BGMStayCtrl : public engine::Behaviour {
public:
    std::string MusicName = "Cover";
    float delayTime = 0.1f;

    void PlayBGM();
    void Start() override;

    static void Reflect(engine::TypeInfo<BGMStayCtrl>& t);
};
