/*
 * Runs the splash as three strands begun in Start(): the logo tweens, a delayed scene load and the
 * start of the services. The logos and the load meet in LoadScene(), which holds the new scene
 * back until the load has reached 0.9 and hasFinishLogo is set. It then either hands activation to
 * the more-games list's callbacks or activates the scene itself, and CheckShowAd() shows the
 * interstitial if that is switched on.
 */
#include "services/startup/SplashScreen.h"

#include "core/time/TimeManager.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "services/ads/SDKHouseAds.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"

using namespace engine;

bool SplashScreen::hasStartUpBefore() const { return Prefs::GetInt(prefsKey_hasStartUpBefore, 0) == 1; }

void SplashScreen::set_hasStartUpBefore(bool value) { Prefs::SetInt(prefsKey_hasStartUpBefore, value ? 1 : 0); }

void SplashScreen::Start() {
    // This has to be read before LoadScene() stores the flag, or the first run would show the list
    // as well.
    if (!hasStartUpBefore()) showPromotMoreGameList = false;
    TimeManager::scale(1);
    // The tweens may finish after this component is gone, hence the reference that is tested
    // before the write.
    ShowLogo([self = Ref<SplashScreen>(this)] {
        if (self) self->hasFinishLogo = true;
    });
    // None or one logo delays the load by 1 s, two or more by only 0.1 s.
    Invoke("Load_Scene", splashAnims.size() < 2 ? 1.f : 0.1f);
    StartCoroutine(StartServices());
}

Routine SplashScreen::StartServices() {
    // Nothing asks for them before the load a second on: the first frame goes out without them.
    co_await NextFrame{};
    SDKHouseAds::Get().MoreGamesListPrepare();
    SDKManager::Instance();
}

// Scale and position are read from the source and written back after parenting, so the copy sits
// where the source does whatever Instantiate made of them. Null comes back for a null source or a
// failed copy.
GameObject* SplashScreen::CopyObj(GameObject* obj, Transform* parent) {
    if (!obj) return nullptr;
    Vector3 scale = obj->transform()->localScale();
    Vector3 position = obj->transform()->localPosition();
    GameObject* copy = Instantiate(obj, parent);
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->transform()->SetLocalScale(scale);
    copy->transform()->SetLocalPosition(position);
    return copy;
}

// Chains one step per logo and calls back when the chain completes, or at once when there is
// nothing to play. With the default timings two logos take 2.5 s: 0.5 + 0.5 + 0.5 for the first
// and 0.5 + 0.5 for the last.
void SplashScreen::ShowLogo(std::function<void()> callBack) {
    hasFinishLogo = false;
    if (splashAnims.empty() || !splashImage) {
        if (callBack) callBack();
        return;
    }
    auto logos = Tween::Sequence();
    auto scales = Tween::Sequence();
    GameObject* source = splashImage->gameObject();
    for (size_t i = 0; i < splashAnims.size(); ++i) {
        const SplashImage& logo = splashAnims[i];
        GameObject* copy = CopyObj(source, source->transform()->parent());
        auto* image = copy ? copy->GetComponent<Image>() : nullptr;
        if (!image) continue;
        image->SetSprite(logo.splashSprite.get());
        image->SetColor(logo.initColor);
        auto step = Tween::Sequence();
        step->Append(CanvasTweens::ColorTo(image, logo.showColor, logo.showDuration));
        step->AppendInterval(logo.keepDuration);
        // The last logo gets no fade-out, so it stays on screen while the load is still being
        // waited for.
        bool last = i + 1 == splashAnims.size();
        if (logo.hideDuration > 0 && !last) step->Append(CanvasTweens::ColorTo(image, logo.hideColor, logo.hideDuration));
        logos->Append(step);
        if (logo.useScale) {
            Vector3 to = copy->transform()->localScale() * 1.1f;
            scales->Append(Tween::Scale(copy->transform(), to, logo.showDuration + logo.keepDuration + logo.hideDuration));
        }
    }
    // The template stays hidden; only its copies show.
    source->SetActive(false);
    logos->OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void SplashScreen::Load_Scene() { StartCoroutine(LoadScene()); }

Routine SplashScreen::LoadScene() {
    AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}");
    if (!preloadScene.empty()) {
        // Loaded additively, so the splash keeps running beside it; the main load starts only
        // after this one has reached 0.8 and the extra delay is over.
        auto preload = SceneManager::LoadSceneAsync(preloadScene, LoadSceneMode::Additive);
        while (preload && preload->progress() < 0.8f) co_await WaitForSeconds{1};
        co_await WaitForSeconds{additionPreloadSceneDelay};
    }
    // Without a first-run scene, or on any later run, the scene at index 1 is loaded.
    if (firstStartUpScene.empty() || hasStartUpBefore()) {
        async = SceneManager::LoadSceneAsync(1);
    } else {
        async = SceneManager::LoadSceneAsync(firstStartUpScene);
        if (showSplashLoadingAd) {
            showSplashLoadingAd = false;
            Log::Info("diable showSplashLoadingAd while directly enter " + firstStartUpScene);
        }
    }
    // Stored only after the choice above has read it; set any earlier, firstStartUpScene would
    // never be loaded.
    set_hasStartUpBefore(true);
    if (!async) co_return;  // the scene manager has said why
    async->allowSceneActivation = false;
    while (async->progress() < 0.9f) co_await WaitForEndOfFrame{};
    while (!hasFinishLogo) co_await WaitForEndOfFrame{};
    // Without a promotion server the list can never come: waiting out its time-out only keeps
    // the player on the splash.
    if (showPromotMoreGameList && !SDKHouseAds::Get().PromotionConfigured()) {
        Log::Info("promotion is off: the splash goes on without the more-games list");
        showPromotMoreGameList = false;
    }
    if (showPromotMoreGameList) {
        Ref<SplashScreen> self(this);
        // From here activation belongs to the two callbacks, so the coroutine ends without
        // touching it. One admits the scene and counts the popup, the other goes through
        // CheckShowAd(true).
        SDKHouseAds::Get().MoreGamesListShowAndCheck(
            [self] {
                if (!self) return;
                if (self->async) self->async->allowSceneActivation = true;
                AnalyticsEvent::LogEventCount(self->menuAnalyticsName + " house-ad page popup times {0}");
            },
            [self] {
                if (self) self->CheckShowAd(true);
            },
            false);
        co_return;
    }
    async->allowSceneActivation = true;
    co_await WaitForEndOfFrame{};
    CheckShowAd(false);
}

// Activation is repeated here for the list's second callback, which reaches this method without
// having set it.
void SplashScreen::CheckShowAd(bool ignoreMoreGameList) {
    if (async) async->allowSceneActivation = true;
    if (showSplashLoadingAd) SDKManager::ShowInterstitialAdByCheckAllAdTypes(ignoreMoreGameList, menuAnalyticsName, true);
}

ENGINE_COMPONENT(SplashScreen)
