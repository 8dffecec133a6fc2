/*
 * Shows tutorial tips when something enters a trigger volume, and freezes the game until the tip
 * is tapped away. A volume asks the level rules for a tip by name; WorldItemTipTrigger also places
 * the card over a world object, once or on each frame. The tip stops the clock in Start, waits for
 * a tap, sets the clock back to 1 and may schedule its successor, so a chain alternates between
 * frozen and running time.
 */
#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UserDataRecord.h"
#include "core/time/TimeManager.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/level/Tip.h"
#include "driving/level/WorldItemTipTrigger.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"

using namespace engine;

void WorldItemTipTrigger::Start() {
    showTipFlag = Prefs::GetInt(Key(), 0) == 0;
    if (!showTipFlag) SetEnabled(false);
}

bool WorldItemTipTrigger::CheckTipAvailable() const { return Prefs::GetInt(Key(), 0) == 0; }

void WorldItemTipTrigger::Touch(GameObject* other) {
    if (!showTipFlag || !other || !other->CompareTag("Player")) return;
    // Read again because another volume with the same tipName shares the key and may have stored
    // it since Start.
    showTipFlag = CheckTipAvailable();
    if (!showTipFlag) return;
    // Tracking depends on Update, so that object stays active and just its colliders go off;
    // without tracking the whole volume is switched off. Either way the vehicle's next collider no
    // longer sets it off.
    if (alwaysTrack) {
        for (Collider* c : GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    } else {
        gameObject()->SetActive(false);
    }
    CarParkGameRule* rules = CarParkGameRule::single.get();
    GameObject* shown = rules ? rules->ShowTip(tipName) : nullptr;
    currentTip = shown ? shown->GetComponent<Tip>() : nullptr;
    if (rules && rules->followCamera && rules->followCamera->ccamera) {
        auto cams = rules->followCamera->ccamera->GetComponentsInChildren<Camera>(true);
        worldCamera = cams.empty() ? nullptr : cams.front();
    }
    Place();
    // With the flag unset the key is not written here, so the tip can show again after a reload.
    if (onlyFirstTimeShowTip) Prefs::SetInt(Key(), 1);
}

void WorldItemTipTrigger::Place() {
    if (!worldItem || !worldCamera || !currentTip || !currentTip->tipRoot) return;
    targetWorldPositon = worldItem->transform()->position();
    targetScreenPosition = worldCamera->WorldToScreenPoint(targetWorldPositon);
    currentTip->tipRoot->SetPosition(targetScreenPosition);
}

void WorldItemTipTrigger::Update() {
    if (alwaysTrack && worldItem && worldCamera && currentTip) Place();
}

void WorldItemTipTrigger::OnTriggerEnter(Collider* other) { Touch(other ? other->gameObject() : nullptr); }

void TipTrigrt::Touch() {
    CarParkGameRule* rules = CarParkGameRule::single.get();
    // In any other level the volume stays where it is and does nothing.
    if (!rules || rules->level() != 1) return;
    rules->ShowTip(tip);
    Destroy(gameObject());
}

void TipTrigrt::OnTriggerEnter(Collider*) { Touch(); }

void TipTrigrt::Reflect(TypeInfo<TipTrigrt>& t) { t.field("tip", &TipTrigrt::tip); }

ENGINE_COMPONENT(TipTrigrt)

void WorldItemTipTrigger::Reflect(TypeInfo<WorldItemTipTrigger>& t) {
    t.field("onlyFirstTimeShowTip", &WorldItemTipTrigger::onlyFirstTimeShowTip)
        .field("worldItem", &WorldItemTipTrigger::worldItem)
        .field("tipName", &WorldItemTipTrigger::tipName)
        .field("currentTip", &WorldItemTipTrigger::currentTip)
        .field("worldCamera", &WorldItemTipTrigger::worldCamera)
        .field("alwaysTrack", &WorldItemTipTrigger::alwaysTrack)
        .field("showTipFlag", &WorldItemTipTrigger::showTipFlag);
}

ENGINE_COMPONENT(WorldItemTipTrigger)

void Tip::Start() {
    TimeManager::scale(0);
    // At scale 0 the delay must run on real time, hence the true argument. The Ref is tested
    // because the tip may be gone by then.
    Ref<Tip> self(this);
    Tween::DelayedCall(1, [self] {
        if (self) self->readOver = true;
    }, true);
}

void Tip::Update() {
    if (!readOver) return;
    bool tapped = Input::GetMouseButtonDown(0);
    for (int i = 0; i < Input::touchCount() && !tapped; ++i) tapped = Input::GetTouch(i).phase == TouchPhase::Began;
    if (!tapped) return;
    readOver = false;
    Destroy(gameObject());
    TimeManager::scale(1);
    ShowNextTip();
}

void Tip::ShowNextTip() {
    if (nextTip.empty()) return;
    // The callback gets its own copy of the name because this tip has already been destroyed by
    // its caller. Game time runs during delayTime, until the Start of the next tip stops it again.
    std::string name = nextTip;
    Tween::DelayedCall(delayTime, [name] {
        if (CarParkGameRule::single) CarParkGameRule::single->ShowTip(name);
    }, true);
}

void Tip::Reflect(TypeInfo<Tip>& t) {
    t.field("readOver", &Tip::readOver)
        .field("tipRoot", &Tip::tipRoot)
        .field("nextTip", &Tip::nextTip)
        .field("delayTime", &Tip::delayTime);
}

ENGINE_COMPONENT(Tip)
