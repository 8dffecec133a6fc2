#pragma once
#include "core/flow/Loading.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"

// The loading scene's progress bar and marker.
class LoadingPos : public engine::Behaviour {
public:
    engine::Ref<Loading> loadvulae;
    float MaxPos = 0;
    float MinPos = 0;
    engine::Ref<engine::Image> schledule;
    engine::Ref<engine::RectTransform> rectpos;

    void Update() override;
    void SetPos(float value);
    void GetCurrentPos();
    void GetCurrentPos2();

    static void Reflect(engine::TypeInfo<LoadingPos>& t);
};

// Holds the loading scene's car picture; it has no behaviour of its own.
class LoadingAnimate : public engine::Behaviour {
public:
    engine::Ref<Loading> loading;
    engine::Ref<engine::RectTransform> car;
    static void Reflect(engine::TypeInfo<LoadingAnimate>& t);
};
