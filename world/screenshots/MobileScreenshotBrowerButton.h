#pragma once
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweener.h"

namespace MobileScreenshot {

// The gallery button: opens the gallery and shows the stored count of new pictures, with a
// dot that pops when the count rises.
class MobileScreenshotBrowerButton : public engine::Behaviour {
public:
    static constexpr const char* kCountKey = "MobileScreenshotBrowerButton_ElementCount";
    static inline engine::Ref<MobileScreenshotBrowerButton> _instance;
    static inline int elementCount = 0;

    engine::Ref<engine::Transform> dotFlag;
    engine::Ref<engine::Text> targetElementCountText;
    engine::Ref<engine::RectTransform> rootTransform;

    // The last button that started; null once it is gone.
    static MobileScreenshotBrowerButton* Instance();

    void Start() override;
    void OnDestroy() override;
    void ShowScreenshotBrowser();
    void ShowScreenshotBrowserWithIndex();

    static int GetElementCount();
    // Clamped to 0 or more and stored; the live button shows it with its animation.
    static void SetElementCount(int n);
    static void AddElementCount(int n);
    static void ClearElementCount();
    static void FreshElementCount(int count) { SetElementCount(count); }
    void FreshElementCount(bool withoutTween);
    // Editing aid: takes its own rectangle transform.
    void Reset();

    static void Reflect(engine::TypeInfo<MobileScreenshotBrowerButton>& t);

private:
    engine::TweenHandle dotTween_;
};

}  // namespace MobileScreenshot
