#pragma once
#include <functional>
#include <vector>

#include "core/time/TimeFreezer.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "promotion/protocol/PromotResourceType.h"

namespace PromotSystem {

// The full-screen page of the publisher's games with a guarded, time-limited show: a caller
// opens a waiting window with a time-out, a later show request shows the page at once, waits
// for readiness until the time-out, or fails; when the page closes exactly one of the two
// callbacks runs (success when it had been ready).
class PromotMoreGamesList : public engine::Behaviour {
public:
    struct ResourceReadyConfig {
        int gameCount = 0;
        std::vector<PromotResourceType> resourceTypes;
        static void Reflect(engine::TypeInfo<ResourceReadyConfig>& t);
    };
    using Action = std::function<void()>;

    static inline engine::Ref<PromotMoreGamesList> _instance;
    std::vector<engine::Ref<engine::Text>> gameTitles;
    bool destroyToClose = true;
    engine::Ref<TimeFreezer> timeFreezer;
    float hideItemDelay = 0.5f;
    engine::Ref<engine::GameObject> rootItem;
    bool waitForOtherAction = true;
    static inline bool cachePreReadyToShow = false;
    bool _readyToShow = false;
    Action _showSuccessCallback;
    Action _showFailCallback;
    static inline float minWaitForInit = 2;
    float defaultMaxTimeout = 10;
    float currentMaxTimeout = 0;
    bool inCheckShowTimeoutCondition = true;
    float startCheckTime = 0;
    float currentCheckTime = 0;
    bool requireResourceReady = false;
    std::vector<ResourceReadyConfig> landscapeResourceReadyConfig;
    std::vector<ResourceReadyConfig> portraitResourceReadyConfig;

    static PromotMoreGamesList* Instance();
    static const char* GetTargetName() { return "PromotMoreGamesList"; }
    void RenameInstance() { gameObject()->name = GetTargetName(); }
    // Clears the statics (tests).
    static void ResetStatics();

    void InitWithCheckTimeout() { InitWithCheckTimeout(defaultMaxTimeout); }
    void InitWithCheckTimeout(float maxTimeoutDuratio);
    void ShowAndCheckAfterTimeout(Action success, Action fail) { ShowAndCheck(std::move(success), std::move(fail), false); }
    void ShowAndCheckRightNow(Action success, Action fail) { ShowAndCheck(std::move(success), std::move(fail), true); }
    void ShowAndCheck(Action success, Action fail, bool forceTimeOut);
    bool readyToShow();
    void SetReadyToShow(bool value);
    bool InShowingPromotMoregameList() const;
    void CloseGameList();
    void DisplayGameList();
    void HideItems();
    bool CheckGameListReadyToShow();
    bool CheckGameResouceReadyCondition();
    static bool CheckWaitTime();
    static float TimeValue();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<PromotMoreGamesList>& t);

private:
    void CloseWindow() { inCheckShowTimeoutCondition = false; }
};

}  // namespace PromotSystem
