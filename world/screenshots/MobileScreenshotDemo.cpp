/*
 * A small control panel for trying out the screenshot manager. Its public methods forward to the
 * manager with the cameras and buttons set on the component, and do nothing when there is no
 * manager. Update keeps a clock text running and can quit the application on Escape.
 */
#include "world/screenshots/MobileScreenshotDemo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "world/screenshots/MobileScreenshotManager.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotDemo, "MobileScreenshot.MobileScreenshotDemo")

namespace MobileScreenshot {

// The type of the first argument picks the manager's overload, so no camera is named here.
void MobileScreenshotDemo::GetScreenshot() {
    if (auto* m = MobileScreenshotManager::Instance()) m->GetScreenshot(screenshotUIButton.get(), nullptr);
}

void MobileScreenshotDemo::GetScreenshotWithSingleCamera(int index) {
    // With two cameras, 0 and 1 pass while -1 and 2 are logged and ignored. The size is cast to
    // int because an unsigned comparison would turn -1 into a huge number.
    if (index < 0 || index >= static_cast<int>(cameraList.size())) {
        engine::Log::Warning("MobileScreenshotDemo: no camera " + std::to_string(index));
        return;
    }
    // An empty slot within the range is handed on as a null camera.
    if (auto* m = MobileScreenshotManager::Instance())
        m->GetScreenshot(cameraList[static_cast<size_t>(index)].get(), screenshotSingleCameraButton.get());
}

void MobileScreenshotDemo::GetScreenshotWithCameraList() {
    std::vector<engine::Camera*> cameras;
    // Empty slots are skipped here, so the manager gets only live cameras, possibly none.
    for (auto& c : cameraList)
        if (c) cameras.push_back(c.get());
    if (auto* m = MobileScreenshotManager::Instance()) m->GetScreenshot(cameras, screenshotCameraListButton.get());
}

void MobileScreenshotDemo::ClearAllScreenshots() {
    if (auto* m = MobileScreenshotManager::Instance()) m->ClearAllScreenshots();
}

void MobileScreenshotDemo::Update() {
    if (timeText) {
        engine::LocalTime t = engine::Clock::LocalNow();
        char text[48];
        // Fixed-width fields keep the text the same length, as in 09:05:07 and 042. That is 13
        // characters, well within the buffer.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d  %03d", t.hour, t.minute, t.second, t.millisecond);
        timeText->SetText(text);
    }
    if (quitOnBack && engine::Input::GetKeyUp(engine::KeyCode::Escape)) engine::Application::Quit();
}

// The methods are exposed under these strings, so renaming one changes the name it is looked up
// by.
void MobileScreenshotDemo::Reflect(engine::TypeInfo<MobileScreenshotDemo>& t) {
    t.field("screenshotSingleCameraButton", &MobileScreenshotDemo::screenshotSingleCameraButton)
        .field("screenshotCameraListButton", &MobileScreenshotDemo::screenshotCameraListButton)
        .field("screenshotUIButton", &MobileScreenshotDemo::screenshotUIButton)
        .field("cameraList", &MobileScreenshotDemo::cameraList)
        .field("timeText", &MobileScreenshotDemo::timeText)
        .field("quitOnBack", &MobileScreenshotDemo::quitOnBack)
        .method("GetScreenshot", &MobileScreenshotDemo::GetScreenshot)
        .method("GetScreenshotWithSingleCamera", &MobileScreenshotDemo::GetScreenshotWithSingleCamera)
        .method("GetScreenshotWithCameraList", &MobileScreenshotDemo::GetScreenshotWithCameraList)
        .method("ClearAllScreenshots", &MobileScreenshotDemo::ClearAllScreenshots);
}

}  // namespace MobileScreenshot
