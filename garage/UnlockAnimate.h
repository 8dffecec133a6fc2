#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// Makes a lock of two or three parts jump when something locked is touched: each part drops to
// half its size and springs back.
class UnlockAnimate : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> list;
    engine::Vector3 s1, s2, s3;

    void Start() override;
    void shake();
    void Play1() { Play(0, s1); }
    void Play2() { Play(1, s2); }
    void Play3() { Play(2, s3); }

    static void Reflect(engine::TypeInfo<UnlockAnimate>& t);

private:
    void Play(size_t part, const engine::Vector3& rest);
};
