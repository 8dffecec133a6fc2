/*
 * Turns rendered pixels into stored picture files and feeds them to the preview and the gallery. A
 * screen capture waits for the end of the frame in a coroutine, a camera capture runs at once;
 * both then go through FromRGB, DealScreenShot, TextureToFile and CheckAutoShowScreenshotElement.
 * inProcess is the lock across that path: it is taken before the capture and stays held while a
 * preview is open. The fixed-width time in the file names ties saving to listing, since
 * LoadScreenshotPaths filters and sorts by it and Show matches its records to those paths.
 */
#include "world/screenshots/MobileScreenshotManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/time/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/device/Folders.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Clock.h"
#include "world/screenshots/MobileScreenshotAutoShow.h"
#include "world/screenshots/MobileScreenshotBrowerButton.h"
#include "world/screenshots/MobileScreenshotElement.h"
#include "world/screenshots/MobileScreenshotScrollView.h"
#include "world/screenshots/TextureUtility.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotManager, "MobileScreenshot.MobileScreenshotManager")

namespace MobileScreenshot {

namespace fs = std::filesystem;
using engine::Log;
using engine::Texture2D;

const std::vector<std::string> MobileScreenshotManager::invalidCharList = {"\\", "/", ":", "*", "?",
                                                                           "\"", "|", "<", ">"};

namespace {
std::string Lower(std::string s) {
    // tolower expects an int in the range of unsigned char, so the parameter type keeps bytes
    // above 127 from arriving negative.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Screen pixels as an opaque texture, rows bottom first.
std::unique_ptr<Texture2D> FromRGB(const std::vector<uint8_t>& rgb, int w, int h) {
    auto tex = TextureUtility::CreateTexture(w, h);
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h);
    // Stops at whichever runs out first: 2 x 2 pixels need 12 bytes, and with 9 the loop sets
    // three pixels and leaves the fourth at its default.
    for (size_t i = 0; i < pixels.size() && i * 3 + 2 < rgb.size(); ++i)
        pixels[i] = engine::Color32(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255);
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}
}  // namespace

MobileScreenshotManager* MobileScreenshotManager::Instance() {
    // The static reference can outlast the object it names, so the object must also be alive
    // before it is returned.
    if (MobileScreenshotManager* held = _instance.get(); held && held->IsAlive()) return held;
    if (auto* found = engine::FindObjectOfType<MobileScreenshotManager>()) {
        _instance = found;
        return found;
    }
    engine::GameObject* go = engine::InstantiateResource("MobileScreenshotManager");
    auto* made = go ? go->GetComponent<MobileScreenshotManager>() : nullptr;
    if (!made) {
        Log::Error("MobileScreenshotManager: the template \"MobileScreenshotManager\" has no manager");
        return nullptr;
    }
    _instance = made;
    // Awake may already have run Init on the new object; initFlag makes the second call do
    // nothing.
    made->Init();
    return made;
}

void MobileScreenshotManager::Awake() {
    // A live holder keeps its place, so a second manager in the scene does not take over.
    if (!_instance || !_instance->IsAlive()) _instance = this;
    Init();
}

void MobileScreenshotManager::OnDestroy() {
    // The preview may have frozen time for a picture that will now never close.
    if (inProcess && frozeForPreview_) TimeManager::scale(1);
    if (_instance.get() == this) _instance = nullptr;
}

void MobileScreenshotManager::Init() {
    // Runs once: besides hiding both views again, a second pass would fit screenshotTargetSize to
    // its own result.
    if (initFlag) return;
    if (scrollViewCanvas) scrollViewCanvas->gameObject()->SetActive(false);
    if (screenshotAutoShow) screenshotAutoShow->gameObject()->SetActive(false);
    screenshotTargetSize = TextureUtility::GetFitScreenshotSize(screenshotTargetSize);
    initFlag = true;
}

// Callers test inProcess first; locking twice would overwrite screenshotButton and leave the first
// button disabled.
void MobileScreenshotManager::LockScreenshotProcess(engine::Button* button) {
    screenshotButton = button;
    if (button) button->interactable = false;
    inProcess = true;
}

// Clears frozeForPreview_ without restoring time, so a caller that needs the flag must read it
// beforehand.
void MobileScreenshotManager::UnlockScreenshotProcess() {
    if (screenshotButton) screenshotButton->interactable = true;
    screenshotButton = nullptr;
    inProcess = false;
    frozeForPreview_ = false;
}

void MobileScreenshotManager::GetScreenshot(engine::Button* button, std::function<void(ScreenshotRecord)> callback) {
    if (inProcess) return;
    LockScreenshotProcess(button);
    getScreenshotCallbackAction = std::move(callback);
    MobileScreenshotAutoShow* preview = screenshotAutoShow.get();
    // Time stops before the picture is taken, and the flag records it so that
    // CheckAutoShowScreenshotElement or OnDestroy can start it again.
    if (preview && preview->enableAutoShow && preview->setTimeScale) {
        TimeManager::scale(0);
        frozeForPreview_ = true;
    }
    StartCoroutine(CaptureAtEndOfFrame());
}

engine::Routine MobileScreenshotManager::CaptureAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    if (!engine::ScreenCapture::CanDraw())
        Log::Warning("Screenshot: nothing is drawn without a window; the picture is black");
    int w = 0, h = 0;
    auto rgb = engine::ScreenCapture::CaptureScreenshotRGB(&w, &h);
    auto texture = DealScreenShot(FromRGB(rgb, w, h));
    ScreenshotRecord record = TextureToFile(std::move(texture), GetFullFileName(pictureFormat));
    currnetScreenshotData = record;
    CheckAutoShowScreenshotElement(record);
    // With no preview the lock is already released here, so the callback may ask for the next
    // capture. A failed save reaches it as an empty record.
    if (getScreenshotCallbackAction) {
        // Called through a copy, because a new GetScreenshot from inside the callback assigns the
        // member while it would still be running.
        auto callback = getScreenshotCallbackAction;
        callback(record);
    }
}

ScreenshotRecord MobileScreenshotManager::GetScreenshot(engine::Camera* camera, engine::Button* button) {
    if (!camera) return nullptr;
    return GetScreenshot(std::vector<engine::Camera*>{camera}, button);
}

ScreenshotRecord MobileScreenshotManager::GetScreenshot(const std::vector<engine::Camera*>& cameras,
                                                        engine::Button* button) {
    if (inProcess) return nullptr;
    LockScreenshotProcess(button);
    int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
    auto rgb = engine::ScreenCapture::CaptureCamerasRGB(cameras, w, h);
    auto texture = DealScreenShot(FromRGB(rgb, w, h));
    ScreenshotRecord record = TextureToFile(std::move(texture), GetFullFileName(pictureFormat));
    currnetScreenshotData = record;
    CheckAutoShowScreenshotElement(record);
    MobileScreenshotAutoShow* preview = screenshotAutoShow.get();
    // inProcess is still set only when the preview accepted the record; otherwise
    // CheckAutoShowScreenshotElement has unlocked and this freeze is skipped.
    if (inProcess && preview && preview->setTimeScale) TimeManager::scale(0);
    return record;
}

void MobileScreenshotManager::CheckAutoShowScreenshotElement(const ScreenshotRecord& record) {
    MobileScreenshotAutoShow* preview = screenshotAutoShow.get();
    if (preview && preview->ShowWithCheck(record)) return;  // the preview unlocks when it closes
    // Read before unlocking, which resets the flag.
    bool restore = frozeForPreview_;
    UnlockScreenshotProcess();
    if (restore) TimeManager::scale(1);
}

std::unique_ptr<Texture2D> MobileScreenshotManager::DealScreenShot(std::unique_ptr<Texture2D> texture) {
    if (!texture) return texture;
    if (limitScreenshotSize)
        texture = TextureUtility::ScaleTexture(texture.get(), static_cast<int>(screenshotTargetSize.x),
                                               static_cast<int>(screenshotTargetSize.y));
    // The logo goes on after scaling, so it is not resized along with the picture.
    if (addLogo && screenshotLogo)
        texture = TextureUtility::CombineTexture(texture.get(), screenshotLogo.get(), screenshotLogotAnchor,
                                                 screenshotLogoAlpha);
    return texture;
}

std::string MobileScreenshotManager::GetFullFileName(const std::string& format) {
    // Empty or "jpg" gives .jpg; every other format, "jpeg" and "JPG" included, gives .png.
    std::string ext = format.empty() || format == "jpg" ? ".jpg" : ".png";
    engine::LocalTime t = engine::Clock::LocalNow();
    char name[32];
    // Zero padding makes 9:05:07 end in 090507. The constant width lets names sort by time and
    // gives IsScreenshotFileName its fourteen digits.
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return GetScreenshotFolder() + name + ext;
}

ScreenshotRecord MobileScreenshotManager::TextureToFile(std::unique_ptr<Texture2D> texture, const std::string& path) {
    if (path.empty()) {
        Log::Error("invalid file path");
        return std::make_shared<ScreenshotData>();
    }
    if (!texture) {
        Log::Error("Save Screenshot Error : no picture for " + path);
        return std::make_shared<ScreenshotData>();
    }
    std::error_code ec;
    fs::remove(path, ec);  // a second capture within the same second replaces the first
    std::vector<uint8_t> bytes = Lower(fs::path(path).extension().string()) == ".png" ? texture->EncodeToPNG()
                                                                                      : texture->EncodeToJPG(100);
    if (bytes.empty()) {
        Log::Error("Save Screenshot Error : cannot encode " + path);
        return std::make_shared<ScreenshotData>();
    }
    texture->Apply();
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failure at that point, such as a full disk, is caught by
    // the test that follows.
    out.close();
    if (!out) {
        Log::Error("Save Screenshot Error : cannot write " + path);
        // A partly written file would have a valid capture name and appear in the gallery.
        fs::remove(path, ec);
        return std::make_shared<ScreenshotData>();
    }
    Log::Info("Save Screenshot " + path);
    auto record = std::make_shared<ScreenshotData>(path);
    // The name is set before the move, after which texture is null.
    texture->name = record->shotFileName();
    record->tex = std::move(texture);
    return record;
}

// The path's own style decides: one containing '/' gets "/", one without gets a backslash. An
// empty path is judged by persistentDataPath.
std::string MobileScreenshotManager::FolderSeparatedStr(const std::string& path) {
    std::string p = path.empty() ? engine::Application::persistentDataPath() : path;
    return p.find('/') != std::string::npos ? "/" : "\\";
}

std::string MobileScreenshotManager::RemoveInvlidFileNameChar(std::string name) {
    // The search resumes where the erase happened, so neighbours go too: "a::b" becomes "a:b",
    // then "ab".
    for (const std::string& bad : invalidCharList)
        for (size_t at = name.find(bad); at != std::string::npos; at = name.find(bad, at)) name.erase(at, bad.size());
    return name;
}

std::string MobileScreenshotManager::GetScreenshotFolder() {
    // File names are appended directly to this value, so one set from outside must end with a
    // separator.
    if (!targetSaveFolderPath.empty()) return targetSaveFolderPath;
    std::string folder = engine::Folders::UserPictures().string();
    if (folder.empty() || folder.back() != '/') folder += FolderSeparatedStr(folder);
    std::string product = RemoveInvlidFileNameChar(engine::Application::productName());
    // A name that is nothing or a step up would put pictures beside the user's own.
    if (product.empty() || product == "." || product == "..") product = engine::Settings::kDefaultProductName;
    folder += product + FolderSeparatedStr(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder may exist and still be unreadable, so it is opened once as a test and the result
    // lands in ec.
    if (!ec) fs::directory_iterator(folder, ec);
    if (ec) {
        std::string p = engine::Application::persistentDataPath();
        Log::Error("ScreenShot --> Save Folder:" + folder + " access denied (" + ec.message() + "); using " + p +
                   " instead");
        folder = p + FolderSeparatedStr(p);
    }
    Log::Info("ScreenShot Folder: " + folder);
    targetSaveFolderPath = folder;
    return folder;
}

bool MobileScreenshotManager::IsScreenshotFileName(const std::string& name) {
    if (name.size() != 18) return false;
    for (int i = 0; i < 14; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    // The comparison is case-sensitive, so a name ending in .JPG is not counted as a capture.
    std::string ext = name.substr(14);
    return ext == ".jpg" || ext == ".png";
}

std::vector<std::string> MobileScreenshotManager::LoadScreenshotPaths() {
    std::vector<std::string> paths;
    std::string folder = GetScreenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A failed listing ends the loop through ec and returns what was found so far; fileEc is
    // separate so that one unreadable entry is just passed over.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        // Only our own captures: whatever else the pictures folder holds is not the gallery's.
        if (IsScreenshotFileName(it->path().filename().string())) paths.push_back(folder + it->path().filename().string());
    }
    if (ec) Log::Error("Search screenshots path error :" + ec.message());
    // Descending text order is newest first because the digits run from year to second. A .png
    // sorts before a .jpg of the same second.
    std::sort(paths.begin(), paths.end(), std::greater<>());
    return paths;
}

void MobileScreenshotManager::ClearAllScreenshots() {
    for (const std::string& path : LoadScreenshotPaths()) {
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) {
            Log::Error("Clear Screenshot Error : " + ec.message());
            // The first failure ends the deletion, and the files after it stay.
            break;
        }
    }
    // A closed gallery is left alone, since Show compares its records with the folder before it
    // opens again.
    if (scrollViewCanvas && scrollViewCanvas->gameObject()->activeInHierarchy()) {
        dataList.clear();
        scrollViewCanvas->Load(dataList, -1);
    }
    MobileScreenshotBrowerButton::ClearElementCount();
}

bool MobileScreenshotManager::CheckPreloadScreenshotFlag(const std::vector<MobileScreenshotElement*>& elements,
                                                         const ScreenshotRecord& record) const {
    for (MobileScreenshotElement* e : elements)
        if (e && ScreenshotData::Same(e->data.get(), record.get())) return true;
    return false;
}

// Scales down only: a 1920 x 1080 screen with width 960 gives 960 x 540, while a width of 1920 or
// more returns the screen size.
engine::Vector2 MobileScreenshotManager::GetFitScreenSize(float width) {
    engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    if (screen.x > width && screen.x > 0) return engine::Vector2(width, screen.y * width / screen.x);
    return screen;
}

void MobileScreenshotManager::Show(int index) {
    MobileScreenshotBrowerButton::ClearElementCount();
    screenshotFilePathList = LoadScreenshotPaths();
    // Re-list by path, not by count: a file removed or replaced outside the game drops out.
    bool same = screenshotFilePathList.size() == dataList.size();
    for (size_t i = 0; same && i < dataList.size(); ++i) same = dataList[i] && dataList[i]->path == screenshotFilePathList[i];
    if (!same) {
        // Records whose files remain are kept, with whatever they have loaded, and only the gaps
        // are filled. Paths D, C, A against records C, B, A: B is erased, D is inserted at 0, and
        // C and A then match in place.
        std::erase_if(dataList, [&](const ScreenshotRecord& r) {
            return !r || std::find(screenshotFilePathList.begin(), screenshotFilePathList.end(), r->path) ==
                             screenshotFilePathList.end();
        });
        // Both lists run newest first, so one pass is enough; inserting at i keeps every earlier
        // position matched.
        for (size_t i = 0; i < screenshotFilePathList.size(); ++i)
            if (i >= dataList.size() || dataList[i]->path != screenshotFilePathList[i])
                dataList.insert(dataList.begin() + static_cast<std::ptrdiff_t>(i),
                                std::make_shared<ScreenshotData>(screenshotFilePathList[i]));
    }
    if (!scrollViewCanvas) {
        Log::Error("MobileScreenshotManager: no gallery view to show");
        return;
    }
    scrollViewCanvas->Load(dataList, index);
    scrollViewCanvas->gameObject()->SetActive(true);
}

void MobileScreenshotManager::Hide() {
    if (!scrollViewCanvas) return;
    // Deactivated first, because the view's Update sets the scale to 0 on each run while
    // setTimeScale is on.
    scrollViewCanvas->gameObject()->SetActive(false);
    if (scrollViewCanvas->setTimeScale) TimeManager::scale(1);
}

void MobileScreenshotManager::Reset() { gameObject()->name = "MobileScreenshotManager"; }

void MobileScreenshotManager::Reflect(engine::TypeInfo<MobileScreenshotManager>& t) {
    // Settings and scene references are named here; run-time state such as inProcess, dataList and
    // initFlag is not.
    t.field("screenshotAutoShow", &MobileScreenshotManager::screenshotAutoShow)
        .field("screenshotLogo", &MobileScreenshotManager::screenshotLogo)
        .field("screenshotLogoAlpha", &MobileScreenshotManager::screenshotLogoAlpha)
        .field("screenshotLogotAnchor", &MobileScreenshotManager::screenshotLogotAnchor)
        .field("addLogo", &MobileScreenshotManager::addLogo)
        .field("limitScreenshotSize", &MobileScreenshotManager::limitScreenshotSize)
        .field("screenshotTargetSize", &MobileScreenshotManager::screenshotTargetSize)
        .field("scrollViewCanvas", &MobileScreenshotManager::scrollViewCanvas)
        .field("pictureFormat", &MobileScreenshotManager::pictureFormat)
        .method("ClearAllScreenshots", &MobileScreenshotManager::ClearAllScreenshots)
        .method("Show", &MobileScreenshotManager::Show)
        .method("Hide", &MobileScreenshotManager::Hide)
        .method("Reset", &MobileScreenshotManager::Reset);
}

}  // namespace MobileScreenshot
