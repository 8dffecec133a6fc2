#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// The older three-way control choice, stored as a number under "CtrlType"; shows one marker.
class CtrlChoose : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> yess;
    int nowChoose = 0;

    void Start() override;
    void Choose1() { Choose(0); }
    void Choose2() { Choose(1); }
    void Choose3() { Choose(2); }
    void Refresh();

    static void Reflect(engine::TypeInfo<CtrlChoose>& t);

private:
    void Choose(int value);
};
