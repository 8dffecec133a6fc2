#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Routine.h"
#include "world/screenshots/ScreenshotData.h"

namespace MobileScreenshot {

class MobileScreenshotAutoShow;
class MobileScreenshotElement;
class MobileScreenshotScrollView;

using ScreenshotRecord = std::shared_ptr<ScreenshotData>;

// The screenshot module's centre, one per scene: captures the screen or chosen cameras,
// scales and marks the picture, stores it in the pictures folder, hands it to the preview, and
// opens and closes the gallery.
class MobileScreenshotManager : public engine::Behaviour {
public:
    static inline engine::Ref<MobileScreenshotManager> _instance;

    engine::Ref<MobileScreenshotAutoShow> screenshotAutoShow;
    engine::Ref<engine::Texture2D> screenshotLogo;
    float screenshotLogoAlpha = 1;
    engine::TextAnchor screenshotLogotAnchor = engine::TextAnchor::LowerRight;
    bool addLogo = true;
    bool limitScreenshotSize = true;
    engine::Vector2 screenshotTargetSize{1920, 1080};
    std::vector<std::string> screenshotFilePathList;
    std::vector<ScreenshotRecord> dataList;
    engine::Ref<MobileScreenshotScrollView> scrollViewCanvas;
    ScreenshotRecord currnetScreenshotData = std::make_shared<ScreenshotData>();
    std::string pictureFormat = "jpg";
    bool inProcess = false;
    engine::Ref<engine::Button> screenshotButton;
    bool initFlag = false;
    // Worked out once per run; tests may set it.
    static inline std::string targetSaveFolderPath;
    static const std::vector<std::string> invalidCharList;
    std::function<void(ScreenshotRecord)> getScreenshotCallbackAction;

    // The live manager: the held one, else one in the scene, else one made from the template.
    static MobileScreenshotManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Init();

    // Reads the screen at the end of this frame. Ignored while a capture is under way.
    void GetScreenshot(engine::Button* button, std::function<void(ScreenshotRecord)> callback);
    // Draws the cameras into a picture of the screen's size at once. Null when busy (or, for
    // one camera, without a camera).
    ScreenshotRecord GetScreenshot(engine::Camera* camera, engine::Button* button);
    ScreenshotRecord GetScreenshot(const std::vector<engine::Camera*>& cameras, engine::Button* button);

    // Deletes every capture in the folder (other files stay) and resets the new-picture counter.
    void ClearAllScreenshots();
    // Full paths of the captures in the folder, newest first.
    static std::vector<std::string> LoadScreenshotPaths();
    static std::string GetScreenshotFolder();
    static std::string GetFullFileName(const std::string& format);
    // Encodes by the path's extension (.png as PNG, else JPG) and writes; the record owns the
    // texture. An empty record on failure.
    static ScreenshotRecord TextureToFile(std::unique_ptr<engine::Texture2D> texture, const std::string& path);
    std::unique_ptr<engine::Texture2D> DealScreenShot(std::unique_ptr<engine::Texture2D> texture);
    void LockScreenshotProcess(engine::Button* button);
    void UnlockScreenshotProcess();
    void CheckAutoShowScreenshotElement(const ScreenshotRecord& record);
    static std::string FolderSeparatedStr(const std::string& path);
    static std::string RemoveInvlidFileNameChar(std::string name);
    // Fourteen digits and ".jpg" or ".png": the names captures get.
    static bool IsScreenshotFileName(const std::string& fileName);
    bool CheckPreloadScreenshotFlag(const std::vector<MobileScreenshotElement*>& elements,
                                    const ScreenshotRecord& record) const;
    static engine::Vector2 GetFitScreenSize(float width);

    void Show(int index);
    void Hide();
    // Editing aid: names the object after the class.
    void Reset();

    static void Reflect(engine::TypeInfo<MobileScreenshotManager>& t);

private:
    engine::Routine CaptureAtEndOfFrame();
    // Time was frozen by the screen capture for its preview.
    bool frozeForPreview_ = false;
};

}  // namespace MobileScreenshot
