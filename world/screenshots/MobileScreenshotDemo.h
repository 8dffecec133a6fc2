#pragma once
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace MobileScreenshot {

// The capture panel: its buttons take a picture of the screen, of one camera or of a list of
// cameras, or clear every picture. Shows the time when given a text; the back key quits.
class MobileScreenshotDemo : public engine::Behaviour {
public:
    engine::Ref<engine::Button> screenshotSingleCameraButton;
    engine::Ref<engine::Button> screenshotCameraListButton;
    engine::Ref<engine::Button> screenshotUIButton;
    std::vector<engine::Ref<engine::Camera>> cameraList;
    engine::Ref<engine::Text> timeText;
    // The back key quits the application (the panel's own scene); screens with their own back
    // handling turn this off.
    bool quitOnBack = true;

    void GetScreenshot();
    void GetScreenshotWithSingleCamera(int index);
    void GetScreenshotWithCameraList();
    void ClearAllScreenshots();
    void Update() override;

    static void Reflect(engine::TypeInfo<MobileScreenshotDemo>& t);
};

}  // namespace MobileScreenshot
