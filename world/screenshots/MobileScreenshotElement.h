#pragma once
#include <memory>

#include "engine/canvas/Image.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "world/screenshots/ScreenshotData.h"

namespace MobileScreenshot {

class MobileScreenshotManager;
class MobileScreenshotScrollView;

// One gallery page: an image showing one record's picture.
class MobileScreenshotElement : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<MobileScreenshotScrollView> scrollView;
    engine::Ref<MobileScreenshotManager> manager;
    engine::Color emptyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Vector3 positionVector;
    std::shared_ptr<ScreenshotData> data;

    void Load(const std::shared_ptr<ScreenshotData>& record);
    void ReLoad();
    void Clear();
    // True when the image sits within half its width of the view's centre mark.
    bool ShowedFlag() const;
    float Width() const;
    // Local x inside the strip.
    float Position() const;
    void SetPosition(float x);
    // Editing aid: takes the image on its own object.
    void Reset();

    static void Reflect(engine::TypeInfo<MobileScreenshotElement>& t);
};

}  // namespace MobileScreenshot
