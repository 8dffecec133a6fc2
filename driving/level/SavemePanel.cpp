#include "driving/level/SavemePanel.h"

#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "core/time/TimeManager.h"
#include "driving/level/CarParkGameRule.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "services/ads/SDKManager.h"
#include "ui/tween/UITween.h"

using namespace engine;

void SavemePanel::AddSafePoint(Transform* point) {
    if (_instance && point) _instance->safePoints.push_back(point);
}

bool SavemePanel::ShowPanelWithCheck() {
    bool offer = SDKManager::Instance()->IsRewardAdReady();
    if (!offer && cashSaveItem) {
        Main* main = Main::Sington();
        auto user = main ? main->GetUserData() : nullptr;
        offer = user && user->money() >= cashSaveItem->priceNumber;
    }
    if (offer) ShowPanel();
    return offer;
}

void SavemePanel::ShowPanel() {
    UITween::ShowTween("Saveme");
    hasClickWatchAd = false;
    isShow = true;
    isShowFail = false;
    leftTime = countDownTime;
}

void SavemePanel::Awake() { _instance = this; }

void SavemePanel::Update() {
    if (!isShow) return;
    TimeManager::scale(0);
    leftTime -= Time::unscaledDeltaTime();
    if (leftTime > 0 || hasClickWatchAd) return;
    isShow = false;
    isShowFail = true;
    UITween::HideTween("Saveme");
    if (CarParkGameRule::single) CarParkGameRule::single->ShowFailAfterSaveme();
}

void SavemePanel::Reflect(TypeInfo<SavemePanel>& t) {
    t.field("cashSaveItem", &SavemePanel::cashSaveItem)
        .field("countDownTime", &SavemePanel::countDownTime)
        .field("isShow", &SavemePanel::isShow);
}

ENGINE_COMPONENT(SavemePanel)

void cashSaveme::Reflect(TypeInfo<cashSaveme>& t) { t.field("priceNumber", &cashSaveme::priceNumber); }

ENGINE_COMPONENT(cashSaveme)
