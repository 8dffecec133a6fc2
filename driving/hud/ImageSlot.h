#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class UITween;
class StuntButton;

// A gauge: a value against a maximum drawn as fills, pole markers, a pointer, a colour and a
// text. The shown level glides toward each new value at maxDelataSpeed per second of game time.
// The nitro gauge of the HUD and the ring of every stunt button are ImageSlots.
class ImageSlot : public engine::Behaviour {
public:
    std::string head;
    std::string middle = "/";
    std::string trail = "t";
    bool onlyShowTotal = false;
    engine::Ref<engine::Text> text;
    std::string strFormat = "f0";
    float maxSlot = 0;
    float targetSlot = 0;
    float currentSlot = 0;
    engine::Ref<engine::Image> currentImage;
    engine::Ref<engine::Image> currentTargetImage;
    engine::Ref<engine::Image> targetMaxImage;
    engine::Ref<engine::Image> colorChangeImage;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color warningColor{1, 1, 1, 1};
    float targetPercent = 0;
    float currentPercent = -1;  // -1 before the first value
    engine::Ref<engine::Image> targetPoleImage;
    engine::Ref<engine::Image> currentPoleImage;
    engine::Vector3 targetPoleStartLocalPosition;
    engine::Vector3 targetPoleEndLocalPosition;
    engine::Ref<engine::Transform> rotationPointer;
    engine::Vector3 targetRotationPointerStartRotation;
    engine::Vector3 targetRotationPointerEndRotation;
    engine::Ref<engine::Image> warningImage;
    float warningTimeLeft = 2;  // counted once per gauge lifetime
    engine::Ref<UITween> warningTween;
    engine::Vector2 warningFillValue{0, 0};
    float maxDelataSpeed = 100;
    std::vector<engine::Ref<UITween>> upFillTweening;
    std::vector<engine::Ref<UITween>> downFillTweening;
    engine::Ref<engine::Behaviour> animate;  // not used by the gauge
    float QTETimer = 0;
    int ImageType = 0;
    engine::Ref<StuntButton> button;

    void Init(float max, float target);
    void FreshInfo(float currentValue, bool refreshImmediately);
    void Update() override;

    void FreshPercentInfo();
    void ToggleWarning(bool warnFlag);
    static void ToggleFillTweening(const std::vector<engine::Ref<UITween>>& tweens, bool tweenFlag);

    static void Reflect(engine::TypeInfo<ImageSlot>& t);
};
