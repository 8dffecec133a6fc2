/*
 * Runs the continue offer after a failed attempt: a five-step count over a frozen game, ended by a
 * payment or by the fail screen. ShowPanel starts the count and Update drives it; when it runs
 * out, HidePanel2(true) leads through DelayOne back to the level rules. A coin payment or a
 * finished ad ends in SuccessSave, which has Savemebutton put a new vehicle at a safe point and
 * then closes the panel without a fail. The safe points sit in a list sorted by z, and the
 * player's touches decide which one is used.
 */
#include "driving/level/SavemePanel.h"

#include <algorithm>
#include <cstdio>

#include "core/main/Main.h"
#include "core/records/CarOwnership.h"
#include "core/records/UserDataRecord.h"
#include "core/sound/SoundSetting.h"
#include "core/time/TimeManager.h"
#include "driving/cameras/Camera2d.h"
#include "driving/hud/CarParkUICtrl.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
// Points are ranked by world z alone, so a larger z counts as further along the course.
float WorldZ(const safePoint* p) { return p->transform()->position().z; }
}  // namespace

// ---- the panel ----

void SavemePanel::Awake() { _instance = this; }

void SavemePanel::OnDestroy() {
    // Another panel may have taken over _instance in its Awake; clearing it regardless would lose
    // that one.
    if (_instance.get() == this) _instance = nullptr;
}

void SavemePanel::Start() {
    hasClickWatchAd = false;
    isShow = false;
    if (countImage) countImage->SetFillAmount(1);
    TimeLeft = 5;
}

// Opens the offer only if the player can take it: a reward ad is ready, or the balance covers the
// price (an equal balance is enough). False means nothing was opened and the caller has to carry
// on with the fail itself.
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

// TimeLeft is not reset here: the count relies on Start or the last HidePanel2 having put it back
// to 5.
void SavemePanel::ShowPanel() {
    UITween::ShowTween("Saveme");
    hasClickWatchAd = false;
    isShow = true;
    isShowFail = false;
    timer = 0;
}

void SavemePanel::Update() {
    if (!isShow) return;
    // Set again on each frame while the panel is up, so a scale change made elsewhere does not
    // leave the game running behind it. The count therefore has to use unscaled time.
    TimeManager::scale(0);
    const float dt = Time::unscaledDeltaTime();
    // After a click on either way to pay, the count stands still for watchAdClickDelay seconds. It
    // then runs on, so a payment that never completes cannot hold the panel open forever.
    if (hasClickWatchAd && watchAdClickDelayLeft > 0)
        watchAdClickDelayLeft -= dt;
    else
        timer += dt;
    if (countImage) countImage->transform()->Rotate(Vector3(0, 0, 360 * dt));
    // Each step takes 0.95 s, in which the image turns by about 342 degrees before it snaps back
    // upright. From 5 down to 0 that is roughly 4.75 s, and the close follows 0.9 s later.
    if (timer >= 0.95f && TimeLeft > 0) {
        TimeLeft -= 1;
        if (SavemeLeft) SavemeLeft->SetText(std::to_string(TimeLeft));
        if (countImage) countImage->transform()->SetLocalRotation(Quaternion::identity());
        timer = 0;
    }
    // TimeLeft stays at 0 for the frames until the close, so isShowFail keeps the call from being
    // scheduled again on each of them.
    if (TimeLeft == 0 && !isShowFail) {
        isShowFail = true;
        Ref<SavemePanel> self(this);
        const int round = round_;
        Tween::DelayedCall(0.9f, [self, round] {
            // A continue in the meantime withdrew this close.
            if (self && self->round_ == round && self->isShow) self->HidePanel2(true);
        }, true);
    }
}

void SavemePanel::HidePanel2(bool showFail) {
    // Raised before anything else so that a close still pending from Update no longer matches: one
    // captured at round 3 finds 4 and does nothing. The fail call below captures the new value and
    // is withdrawn the same way by the next close.
    ++round_;
    TimeManager::scale(1);
    UITween::HideTween("Saveme");
    isShow = false;
    if (countImage) countImage->SetFillAmount(1);
    TimeLeft = 5;
    if (SavemeLeft) SavemeLeft->SetText("5");
    if (showFail) {
        Ref<SavemePanel> self(this);
        const int round = round_;
        Tween::DelayedCall(2, [self, round] {
            if (self && self->round_ == round) self->DelayOne();
        }, false);
    }
}

void SavemePanel::DelayOne() {
    if (CarParkGameRule::single) CarParkGameRule::single->ShowFailAfterSaveme();
}

void SavemePanel::SetClickSaveMe() {
    hasClickWatchAd = true;
    watchAdClickDelayLeft = watchAdClickDelay;
}

// Both ways to pay end here. The respawn component is taken from the field, else from this object,
// else added, and false then closes the panel without scheduling the fail.
void SavemePanel::SuccessSave() {
    if (!savemebutton) savemebutton = GetComponent<Savemebutton>();
    if (!savemebutton) savemebutton = gameObject()->AddComponent<Savemebutton>();
    savemebutton->OnSaveMeButton();
    HidePanel2(false);
}

void SavemePanel::AddSafePoint(safePoint* point) {
    if (!point) return;
    auto& list = safePints2;
    // Destroyed points go first, because the loops below read the position of each entry.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<safePoint>& p) { return !p; }), list.end());
    for (auto& p : list)
        if (p.get() == point) return;
    size_t at = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // Inserts before the first point with a larger z: with points at 10 and 30, a new one at
        // 20 gets index 1 and the one at 30 moves to 2. An equal z goes behind the points already
        // there.
        if (WorldZ(list[i].get()) > WorldZ(point)) {
            at = i;
            break;
        }
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), Ref<safePoint>(point));
    for (size_t i = at; i < list.size(); ++i) list[i]->SetIndex(static_cast<int>(i));
}

void SavemePanel::ChangeTriggerPoint(safePoint* point) {
    if (!point) return;
    // Progress only moves forward: after point 3, touching point 2 on the way back leaves
    // Safeindex at 3.
    if (lastTriggerPoint && lastTriggerPoint->index >= point->index) return;
    lastTriggerPoint = point;
    Safeindex = point->index;
}

void SavemePanel::Reflect(TypeInfo<SavemePanel>& t) {
    t.field("countImage", &SavemePanel::countImage)
        .field("SavemeLeft", &SavemePanel::SavemeLeft)
        .field("TimeLeft", &SavemePanel::TimeLeft)
        .field("isShow", &SavemePanel::isShow)
        .field("savemebutton", &SavemePanel::savemebutton)
        .field("cashSaveItem", &SavemePanel::cashSaveItem)
        .field("Safeindex", &SavemePanel::Safeindex)
        .field("watchAdClickDelay", &SavemePanel::watchAdClickDelay)
        .method("ShowPanel", &SavemePanel::ShowPanel)
        .method("HidePanel", &SavemePanel::HidePanel)
        .method("TimeOver", &SavemePanel::TimeOver)
        .method("SuccessSave", &SavemePanel::SuccessSave)
        .method("SetClickSaveMe", &SavemePanel::SetClickSaveMe)
        .method("DelayOne", &SavemePanel::DelayOne)
        .method("AddSafePoint", &SavemePanel::AddSafePoint)
        .method("ChangeTriggerPoint", &SavemePanel::ChangeTriggerPoint);
}

ENGINE_COMPONENT(SavemePanel)

// ---- the respawn ----

void Savemebutton::Start() {
    savePoint = Vector3();
    Ref<Savemebutton> self(this);
    Tween::DelayedCall(1, [self] {
        if (self && CarParkGameRule::single) self->userCar = CarParkGameRule::single->userCar;
    }, true);
}

void Savemebutton::SavePoint() {
    SavemePanel* panel = SavemePanel::_instance.get();
    CarParkGameRule* rules = CarParkGameRule::single.get();
    if (!panel || panel->safePints2.empty()) {
        // No safe point on this course: back to where the level started.
        Log::Warning("No safe point to continue from: the vehicle goes back to the start", this);
        savePoint = rules && rules->startPosition ? rules->startPosition->position() : Vector3(0, 1.5f, 0);
        return;
    }
    auto& list = panel->safePints2;
    // The point after the last one touched is used, held inside the list: of four points,
    // Safeindex 1 gives 2, and Safeindex 3 stays at 3. The empty case has returned above, so the
    // upper bound is never below zero.
    int i = std::clamp(panel->Safeindex + 1, 0, static_cast<int>(list.size()) - 1);
    savePoint = list[static_cast<size_t>(i)] ? list[static_cast<size_t>(i)]->transform()->position() : Vector3();
}

void Savemebutton::OnSaveMeButton() {
    CarParkGameRule* rules = CarParkGameRule::single.get();
    if (!rules) return;
    SavePoint();
    Ref<GameObject> old = rules->player;
    auto user = Main::Sington() ? Main::Sington()->GetUserData() : nullptr;
    const std::string path = "Bus/" + CarOwnership::DrivableCar(user ? user->nowcar() : std::string("car1"));
    // The file is looked up before it is instantiated, and a failure returns before the old
    // vehicle is touched.
    GameObject* car = Resources::Resolve(path, {".json"}).empty() ? nullptr : InstantiateResource(path);
    if (!car) {
        Log::Error("Continue: vehicle " + path + " is missing", this);
        return;
    }
    car->transform()->SetPosition(savePoint);
    car->transform()->SetRotation(Quaternion::identity());
    // The old vehicle's pending posts die with it.
    if (old) {
        Tween::Kill(old.get());
        for (Component* c : old->GetComponentsInChildren<Component>(true)) Tween::Kill(c);
        Destroy(old.get());
    }
    // The rules' references move to the new vehicle before DoStart runs, since the old one is
    // already on its way out.
    rules->player = car;
    userCar = CarParkGameRule::FindControllerOf(car);
    rules->userCar = userCar;
    rules->SetCameraTarget(car->transform());
    rules->m_axis = GameObject::Find("m_axis");
    rules->DoStart();
    rules->time += 30;
    rules->ResumeAfterContinue();
    if (rules->uiCtrl) rules->uiCtrl->HideFail();
    if (rules->followCamera) {
        rules->followCamera->changeSpeed = 1;
        rules->followCamera->angleSpeed = 1.5f;
        rules->followCamera->autoChange = true;
    }
    TimeManager::scale(1);
    // Goes through rules->userCar, so it must follow the assignment above or the flag would reach
    // the old vehicle.
    rules->SetPlayerControl(true);
    if (userCar) userCar->canControl = true;
}

void Savemebutton::Reflect(TypeInfo<Savemebutton>& t) {
    t.field("userCar", &Savemebutton::userCar)
        .field("Driver", &Savemebutton::Driver)
        .field("savePoint", &Savemebutton::savePoint)
        .method("OnSaveMeButton", &Savemebutton::OnSaveMeButton);
}

ENGINE_COMPONENT(Savemebutton)

// ---- safe points ----

void safePoint::SetIndex(int i) {
    index = i;
    char z[32];
    // %g drops trailing zeros, so index 2 at z 45.5 gives the name "safePoint_2 -> 45.5".
    std::snprintf(z, sizeof z, "%g", transform()->position().z);
    gameObject()->name = "safePoint_" + std::to_string(i) + " -> " + z;
}

// Courses laid by hand register their own points; the road builder's are already listed.
void safePoint::Start() {
    // Registering twice is harmless, as AddSafePoint ignores a point it already holds.
    if (SavemePanel::_instance) SavemePanel::_instance->AddSafePoint(this);
}

void safePoint::Touch(GameObject* other) {
    // The tag is tested on the collider's own object, so a vehicle part without it does not count
    // as a touch.
    if (other && other->CompareTag("Player") && SavemePanel::_instance) SavemePanel::_instance->ChangeTriggerPoint(this);
}

void safePoint::OnTriggerEnter(Collider* other) { Touch(other ? other->gameObject() : nullptr); }

void safePoint::Reflect(TypeInfo<safePoint>& t) {
    t.field("index", &safePoint::index).method("SetIndex", &safePoint::SetIndex);
}

ENGINE_COMPONENT(safePoint)

// ---- the two buttons ----

void cashSaveme::Awake() {
    if (price) price->SetText(std::to_string(priceNumber));
    if (!panel) panel = GetComponentInParent<SavemePanel>(true);
    // SuccessSave then uses this component instead of looking for one. watchAdToSaveMe::Start
    // writes the same field, and the last writer stays.
    if (panel && saveme) panel->savemebutton = saveme;
}

void cashSaveme::OnCashSave() {
    if (!Main::CheckEnoughtMoney(priceNumber)) return;
    if (!panel) panel = SavemePanel::_instance;
    // The panel is settled before the payment, so no coins are taken when there is nothing to
    // grant the continue.
    if (!panel) return;
    // Holds the count while the payment is made.
    panel->SetClickSaveMe();
    if (!Main::PayMoeny(priceNumber, true)) {
        // The balance could not be saved: no continue on an unpaid price; the count goes on.
        Log::Error("Continue not granted: the payment of " + std::to_string(priceNumber) + " coins was not saved", this);
        return;
    }
    Log::Info("BuySavemeOK");
    panel->SuccessSave();
}

void cashSaveme::Reflect(TypeInfo<cashSaveme>& t) {
    t.field("price", &cashSaveme::price)
        .field("priceNumber", &cashSaveme::priceNumber)
        .field("saveme", &cashSaveme::saveme)
        .field("panel", &cashSaveme::panel)
        .method("OnCashSave", &cashSaveme::OnCashSave);
}

ENGINE_COMPONENT(cashSaveme)

void watchAdToSaveMe::Start() {
    if (!panel) panel = SavemePanel::_instance;
    if (!saveButton) return;
    Ref<SavemePanel> p = panel;
    // The button keeps this action, so the panel is held by Ref and tested when the ad has
    // finished.
    saveButton->finishWatchAdAction = [p] {
        if (p) p->SuccessSave();
    };
    Ref<watchAdToSaveMe> self(this);
    saveButton->availableActionButton = [self](RewardWatchAdButton* b) {
        if (self) self->OnClickWatchVideo(b);
    };
    if (panel && saveFunction) panel->savemebutton = saveFunction;
}

void watchAdToSaveMe::OnClickWatchVideo(RewardWatchAdButton* target) {
    // The count is held before the ad is requested; the continue itself comes later, through
    // finishWatchAdAction.
    if (panel) panel->SetClickSaveMe();
    SDKManager::Instance()->WatchRewardAd(target);
}

void watchAdToSaveMe::Reflect(TypeInfo<watchAdToSaveMe>& t) {
    t.field("saveButton", &watchAdToSaveMe::saveButton)
        .field("saveFunction", &watchAdToSaveMe::saveFunction)
        .field("panel", &watchAdToSaveMe::panel);
}

ENGINE_COMPONENT(watchAdToSaveMe)
