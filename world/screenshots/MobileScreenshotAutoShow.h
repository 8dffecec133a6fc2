#pragma once
#include <memory>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "world/screenshots/ScreenshotData.h"

namespace MobileScreenshot {

class MobileScreenshotBrowerButton;
class MobileScreenshotElement;

// The after-capture preview: shows the new picture over the frozen game and closes with a
// flight into the gallery button (saved, counted) or a slide out (discarded, file deleted). In
// auto-hide mode it shows the picture for a while and then saves it by itself. Everything runs
// on real time.
class MobileScreenshotAutoShow : public engine::Behaviour {
public:
    bool enableAutoShow = true;
    float autoHideShowDuration = 2;
    float intervalLeft = 0;
    engine::Ref<MobileScreenshotElement> showElement;
    float hideTweenDuration = 0.5f;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float delayShow = -1;
    bool autoHide = false;
    bool setTimeScale = true;
    engine::Ref<MobileScreenshotBrowerButton> browerButton;
    float maxAnimationLocalScale = 0.25f;
    engine::Ref<engine::RectTransform> animationRoot;
    engine::Ref<engine::RectTransform> animationHidePosition;
    engine::Ref<engine::RectTransform> animationSavePosition;
    engine::Ref<engine::RectTransform> animationSaveInitPosition;
    engine::Vector3 initLocalPosition;
    engine::Vector3 initLocalScale{1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> buttons;
    engine::Ref<engine::Image> bgMask;
    engine::Color initBgMaskColor;
    engine::Vector3 saveAnimationDurationVector{0.4f, 0.25f, 0.75f};
    engine::Vector3 saveAnimationRotationValueVector{20, -45, -405};
    engine::Ease saveMoveTweenType = engine::Ease::Linear;

    void Awake() override;
    void Update() override;

    // False when the preview is off or the record is empty.
    bool ShowWithCheck(const std::shared_ptr<ScreenshotData>& record);
    void SaveCurrentScreenshot();
    void DiscardCurrentScreenshot();
    void BeginSaveAnimation();
    void BeginHideAnimation(bool saveFlag);
    void HideBgAndButtons();
    void EndAnimation(bool addElementFlag);
    void Hide(bool withoutTween);

    // Between ShowWithCheck and the close.
    bool isOpen() const { return open_; }
    // Editing aid: names the object after the class.
    void Reset();

    static void Reflect(engine::TypeInfo<MobileScreenshotAutoShow>& t);

private:
    void Remember();
    void Finish(bool addElementFlag, int showing);
    bool remembered_ = false;
    bool open_ = false;
    bool animating_ = false;
    int showing_ = 0;  // which showing a running animation belongs to
};

}  // namespace MobileScreenshot
