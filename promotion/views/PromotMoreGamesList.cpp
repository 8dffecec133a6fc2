/*
 * Runs the games page from the first readiness check to its closing. InitWithCheckTimeout opens a
 * timed window, ShowAndCheck stores the callbacks and releases the page, and Update then displays
 * it once ready or closes it as failed when the time is up. CloseGameList runs the matching
 * callback and hides the page, at once or after a delay. The instance, the readiness cache and the
 * start-up countdown are static, so they outlast a single page object.
 */
#include "promotion/views/PromotMoreGamesList.h"

#include <algorithm>

#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/views/PromotCanvasOrientation.h"
#include "promotion/views/PromotDetailFillItem.h"

namespace PromotSystem {

// Makes the page from its template on first use and returns the same one while it lives. It
// returns null when the template is missing, cannot be instantiated or holds no page; nothing is
// cached then, so the next call tries again.
PromotMoreGamesList* PromotMoreGamesList::Instance() {
    if (!_instance) {
        auto* tmpl = engine::Resources::Load<engine::Template>(GetTargetName());
        if (!tmpl) {
            PromotDebug::LogError(std::string("No template ") + GetTargetName());
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(tmpl);
        if (!go) return nullptr;
        _instance = go->GetComponentInChildren<PromotMoreGamesList>(true);
        if (!_instance) {
            PromotDebug::LogError(std::string("Template ") + GetTargetName() + " has no page");
            engine::Destroy(go);
            return nullptr;
        }
        engine::DontDestroyOnLoad(go);
        _instance->RenameInstance();
    }
    return _instance.get();
}

void PromotMoreGamesList::ResetStatics() {
    _instance = nullptr;
    cachePreReadyToShow = false;
    minWaitForInit = 2;
}

float PromotMoreGamesList::TimeValue() { return engine::Time::realtimeSinceStartup(); }

// A duration of zero or less opens no window: the object is switched off, and a later ShowAndCheck
// that finds the page unready fails at once. With a window the object stays active, while its root
// is hidden, so that Update can keep checking.
void PromotMoreGamesList::InitWithCheckTimeout(float maxTimeoutDuratio) {
    currentMaxTimeout = maxTimeoutDuratio;
    inCheckShowTimeoutCondition = maxTimeoutDuratio > 0;
    startCheckTime = TimeValue();
    CheckGameListReadyToShow();
    waitForOtherAction = true;
    PromotDetailFillItem::SetActive(rootItem.get(), false);
    PromotDetailFillItem::SetActive(gameObject(), inCheckShowTimeoutCondition);
}

// A ready page is only activated here, and Update then displays the root. An unready one waits in
// an open window; if the window is closed or forceTimeOut is set, CloseGameList runs the fail
// callback before this returns.
void PromotMoreGamesList::ShowAndCheck(Action success, Action fail, bool forceTimeOut) {
    _showSuccessCallback = std::move(success);
    _showFailCallback = std::move(fail);
    bool r = readyToShow();
    // Must come before the failing path below, because CloseGameList sets the flag again.
    waitForOtherAction = false;
    if (r || forceTimeOut) CloseWindow();
    if (!r) {
        PromotDetailFillItem::SetActive(rootItem.get(), false);
        PromotDetailFillItem::SetActive(gameObject(), inCheckShowTimeoutCondition);
        if (!inCheckShowTimeoutCondition) CloseGameList();
        return;
    }
    PromotDetailFillItem::SetActive(gameObject(), true);
}

// While the page is unready and the start-up countdown is still running, this answers false
// without checking; each such call also uses up one frame's time from the countdown.
bool PromotMoreGamesList::readyToShow() {
    if (!_readyToShow && !CheckWaitTime()) CheckGameListReadyToShow();
    return _readyToShow;
}

void PromotMoreGamesList::SetReadyToShow(bool value) {
    _readyToShow = value;
    if (value) cachePreReadyToShow = true;
}

bool PromotMoreGamesList::InShowingPromotMoregameList() const {
    return gameObject()->activeSelf() && rootItem && rootItem->activeSelf();
}

// Returns true while the countdown runs and takes the frame's time off it. From 2 with frames of
// 0.5 the value goes 1.5, 1, 0.5, 0, -0.5, so five calls return true and the sixth returns false.
bool PromotMoreGamesList::CheckWaitTime() {
    if (minWaitForInit < 0) return false;
    minWaitForInit -= engine::Time::unscaledDeltaTime();
    return true;
}

bool PromotMoreGamesList::CheckGameListReadyToShow() {
    auto* m = PromotSystemManagers::Instance();
    bool ready;
    if (m && m->hasLoadPromotGameList()) {
        // Once the page has been ready, the cached flag skips the resource check, even for a later
        // page object. The cache is dropped when the game list is no longer loaded.
        ready = cachePreReadyToShow || CheckGameResouceReadyCondition();
    } else {
        cachePreReadyToShow = false;
        ready = false;
    }
    SetReadyToShow(ready);
    return ready;
}

bool PromotMoreGamesList::CheckGameResouceReadyCondition() {
    if (!requireResourceReady) return true;
    auto* m = PromotSystemManagers::Instance();
    if (!m) return false;
    int count = m->promotGamesCount();
    const auto& configs = PromotCanvasOrientation::screenOrientation() == engine::ScreenOrientation::LandscapeLeft
                              ? landscapeResourceReadyConfig
                              : portraitResourceReadyConfig;
    for (const auto& c : configs) {
        if (c.gameCount < 1 || c.resourceTypes.empty()) continue;
        // The demand is capped at the number of games there are: a config asking for 6 with 4
        // games in the list needs only 4. Without the cap a short list could never satisfy it.
        if (!m->IsPromotResourceReady(std::min(c.gameCount, count), c.resourceTypes)) return false;
    }
    return true;
}

// Inside the window nothing happens until the page is ready or the time is up: started at 5 with a
// limit of 10, it ends once the clock passes 15. After that the page still waits for a show
// request, since waitForOtherAction holds back both display and failure.
void PromotMoreGamesList::Update() {
    CheckWaitTime();
    if (!_readyToShow) CheckGameListReadyToShow();
    if (inCheckShowTimeoutCondition) {
        currentCheckTime = TimeValue();
        if (_readyToShow || currentCheckTime > startCheckTime + currentMaxTimeout) CloseWindow();
        else return;
    }
    if (waitForOtherAction) return;
    if (!_readyToShow) return CloseGameList();
    if (rootItem && !rootItem->activeSelf()) DisplayGameList();
}

void PromotMoreGamesList::DisplayGameList() {
    SetReadyToShow(true);
    PromotDetailFillItem::SetActive(rootItem.get(), true);
    PromotDetailFillItem::SetActive(gameObject(), true);
}

void PromotMoreGamesList::CloseGameList() {
    CloseWindow();
    // Read once before the callback, so the callback chosen, the log text and the delay all rest
    // on the same value.
    bool ready = _readyToShow;
    Action callback = ready ? std::move(_showSuccessCallback) : std::move(_showFailCallback);
    // Both are emptied before the call, so closing again cannot run either of them a second time.
    _showSuccessCallback = nullptr;
    _showFailCallback = nullptr;
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            PromotDebug::LogError(std::string(" Close Game List") + (ready ? " Success" : " Fail ") +
                                  " Callback Exception : " + e.what());
        }
    }
    waitForOtherAction = true;
    if (auto* f = timeFreezer.get()) f->UnFreezeTime();
    if (ready && hideItemDelay > 0) {
        // The page may be gone when the delay ends, so the call holds a reference and tests it.
        // Setting the page as target lets OnDestroy cancel the call.
        engine::Ref<PromotMoreGamesList> self(this);
        engine::Tween::DelayedCall(hideItemDelay, [self] {
            if (self) self->HideItems();
        }, true)->SetTarget(this);
    } else {
        HideItems();
    }
}

// Only the first close of a ready page is delayed: the delay is set to 0 here, so later closes
// hide at once. A page that was not ready is switched off rather than destroyed, even with
// destroyToClose, and can be asked to show again.
void PromotMoreGamesList::HideItems() {
    bool ready = _readyToShow;
    if (ready) hideItemDelay = 0;
    PromotDetailFillItem::SetActive(rootItem.get(), false);
    if (destroyToClose && ready) {
        engine::Destroy(gameObject()->transform()->root()->gameObject());
        if (_instance.get() == this) _instance = nullptr;
    } else {
        PromotDetailFillItem::SetActive(gameObject(), false);
    }
}

void PromotMoreGamesList::Start() {
    for (auto& t : gameTitles)
        if (auto* text = t.get()) text->SetText(engine::Application::productName());
}

void PromotMoreGamesList::OnDestroy() {
    engine::Tween::Kill(this);
    // Clears the static only when it refers to this page, so a newer instance is not lost.
    if (_instance.get() == this) _instance = nullptr;
}

void PromotMoreGamesList::ResourceReadyConfig::Reflect(engine::TypeInfo<ResourceReadyConfig>& t) {
    t.field("gameCount", &ResourceReadyConfig::gameCount).field("resourceTypes", &ResourceReadyConfig::resourceTypes);
}

// Only template settings are registered; the window times, flags and callbacks are run-time state
// and stay out.
void PromotMoreGamesList::Reflect(engine::TypeInfo<PromotMoreGamesList>& t) {
    t.field("gameTitles", &PromotMoreGamesList::gameTitles)
        .field("destroyToClose", &PromotMoreGamesList::destroyToClose)
        .field("timeFreezer", &PromotMoreGamesList::timeFreezer)
        .field("hideItemDelay", &PromotMoreGamesList::hideItemDelay)
        .field("rootItem", &PromotMoreGamesList::rootItem)
        .field("defaultMaxTimeout", &PromotMoreGamesList::defaultMaxTimeout)
        .field("requireResourceReady", &PromotMoreGamesList::requireResourceReady)
        .field("landscapeResourceReadyConfig", &PromotMoreGamesList::landscapeResourceReadyConfig)
        .field("portraitResourceReadyConfig", &PromotMoreGamesList::portraitResourceReadyConfig)
        .method("CloseGameList", &PromotMoreGamesList::CloseGameList);
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotMoreGamesList, "PromotSystem.PromotMoreGamesList")
