/*
 * Holds the splash's scene-set options beside the state its coroutines share. LoadScene() writes
 * async, and hasFinishLogo is the gate between the logos and the scene change. Some options double
 * as run-time state, since Start() and LoadScene() switch them off when they don't apply.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"

// The first scene: starts the services, plays the logos and loads the next scene in the
// background, letting it in with the publisher's more-games list or an interstitial.
class SplashScreen : public engine::Behaviour {
public:
    // One logo's look and timing: the colour goes from initColor to showColor, holds, then goes to
    // hideColor. The defaults fade in from transparent and out again in 1.5 s.
    struct SplashImage {
        engine::Ref<engine::Sprite> splashSprite;
        engine::Color initColor{0, 0, 0, 0};
        engine::Color showColor{1, 1, 1, 1};
        float showDuration = 0.5f;
        float keepDuration = 0.5f;
        // Zero or less skips the fade-out, and the last logo has none in any case; the scale
        // tween's length still includes it.
        float hideDuration = 0.5f;
        engine::Color hideColor{0, 0, 0, 0};
        // Grows the copy to 1.1 times its scale, over 1.5 s with the default durations.
        bool useScale = false;

        static void Reflect(engine::TypeInfo<SplashImage>& t) {
            t.field("splashSprite", &SplashImage::splashSprite)
                .field("initColor", &SplashImage::initColor)
                .field("showColor", &SplashImage::showColor)
                .field("showDuration", &SplashImage::showDuration)
                .field("keepDuration", &SplashImage::keepDuration)
                .field("hideDuration", &SplashImage::hideDuration)
                .field("hideColor", &SplashImage::hideColor)
                .field("useScale", &SplashImage::useScale);
        }
    };

    std::string menuAnalyticsName = "splashscreen";
    // Turned off on the first run, and later if no promotion server is configured.
    bool showPromotMoreGameList = true;
    // Turned off when the first run goes straight to firstStartUpScene.
    bool showSplashLoadingAd = false;
    // Seconds to wait once the preload has reached 0.8; it has no effect while preloadScene is
    // empty.
    float additionPreloadSceneDelay = 1;
    std::string preloadScene;
    std::string firstStartUpScene;
    std::string prefsKey_hasStartUpBefore = "hasStartUpBefore";
    engine::Ref<engine::Image> splashImage;
    std::vector<SplashImage> splashAnims;
    // Null until LoadScene() starts the main load, and after a load that could not start, so
    // callers test it.
    std::shared_ptr<engine::AsyncOperation> async;
    bool hasFinishLogo = false;

    bool hasStartUpBefore() const;
    void set_hasStartUpBefore(bool value);

    void Start() override;
    void ShowLogo(std::function<void()> callBack);
    static engine::GameObject* CopyObj(engine::GameObject* obj, engine::Transform* parent);
    void Load_Scene();
    engine::Routine LoadScene();
    // The more-games list's wait and the advertising hub, once the first frame is out.
    engine::Routine StartServices();
    void CheckShowAd(bool ignoreMoreGameList);
    // Ends the wait for the logos early; the load must still reach 0.9 before the scene can come
    // in.
    void ChangeScene() { hasFinishLogo = true; }

    static void Reflect(engine::TypeInfo<SplashScreen>& t) {
        t.field("menuAnalyticsName", &SplashScreen::menuAnalyticsName)
            .field("showPromotMoreGameList", &SplashScreen::showPromotMoreGameList)
            .field("showSplashLoadingAd", &SplashScreen::showSplashLoadingAd)
            .field("additionPreloadSceneDelay", &SplashScreen::additionPreloadSceneDelay)
            .field("preloadScene", &SplashScreen::preloadScene)
            .field("firstStartUpScene", &SplashScreen::firstStartUpScene)
            .field("prefsKey_hasStartUpBefore", &SplashScreen::prefsKey_hasStartUpBefore)
            .field("splashImage", &SplashScreen::splashImage)
            .field("splashAnims", &SplashScreen::splashAnims)
            .field("hasFinishLogo", &SplashScreen::hasFinishLogo)
            .method("Load_Scene", &SplashScreen::Load_Scene)
            .method("ChangeScene", &SplashScreen::ChangeScene);
    }
};
