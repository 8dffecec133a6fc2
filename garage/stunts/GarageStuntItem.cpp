/*
 * Fills one stunt card from its record and handles its selection and unlocking. LoadData puts the
 * card in one of three states (locked, unlocked but not yet announced, announced) and then writes
 * the figures made by MakeFigures. The record's two flags drive those states, so a change made by
 * OnStarsUnlock or ShowUnlockTween decides what the next LoadData shows. Selection itself is
 * passed to the item manager.
 */
#include "garage/stunts/GarageStuntItem.h"

#include "core/main/Main.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "garage/UnlockTypePanel.h"
#include "garage/stunts/GarageStuntManager.h"
#include "garage/stunts/StarStatistics.h"
#include "ui/dialogs/InfoWindowsCtrl.h"
#include "ui/numbers/ImageNumberFont.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
void SetText(Text* text, const std::string& s) {
    if (text) text->SetText(s);
}
void SetScales(const std::vector<Ref<Transform>>& list, float s) {
    for (const auto& t : list)
        if (t) t->SetLocalScale(Vector3(s, s, s));
}
}  // namespace

// Only builds the strings and touches no widget, so the card's formats, heads and trails are all
// applied in one place.
GarageStuntItem::Figures GarageStuntItem::MakeFigures(const StuntRecord& stunt, float animatorSpeed) const {
    Figures f;
    // A zero speed factor would divide to infinity: the animation then plays at its own length.
    const float speed = animatorSpeed > 0 ? animatorSpeed : 1.0f;
    // A stunt of 3 seconds at speed 1.5 is shown as 2 seconds. The response time below is not
    // divided by the speed.
    f.duration = StarStatistics::Format(stunt.tweenTime() / speed, durationTextStrFormat) + durationTextTrail;
    f.rewardCoin = std::to_string(stunt.stuntAwardCoin());
    f.rewardScore = std::to_string(stunt.stuntScrore());
    f.keys = std::to_string(stunt.buttonCount()) + reQuireButtonCountsTextTtail;
    f.stars = std::to_string(stunt.needStars());
    // A stunt with no unlock item shows a price of 0.
    f.price = purchasePriceTextHead + std::to_string(stunt.unLockItem() ? stunt.unLockItem()->coin() : 0);
    f.responseTime = StarStatistics::Format(stunt.totalResponseTime(), responseTimeTextStrFormat) + responseTimeTextTrail;
    f.info = stunt.info();
    return f;
}

// A null record is stored, but the card keeps the texts and pictures of the one before. Later
// calls must therefore test data.
void GarageStuntItem::LoadData(std::shared_ptr<StuntRecord> stunt) {
    data = std::move(stunt);
    if (!data) return;
    const bool unlocked = data->isunlcok(), announced = data->hasShowUnlcok();
    if (!unlocked) {
        UnlockTypePanel::ToggleOjectActive(lockObject, true);
        // The preview may still wear the badge of the stunt it announced before.
        UITween::SetTweenHide("", unlockTweens, true);
    } else if (announced) {
        UnlockTypePanel::ToggleOjectActive(lockObject, false);
        UITween::SetTweenHide("", unlockTweens, true);
    } else {
        // The lock stays visible although the stunt is unlocked, so that the announcement has
        // something to open. ShowUnlockTween plays it after the delay, and the next load takes the
        // announced branch.
        UnlockTypePanel::ToggleOjectActive(lockObject, true);
        UITween::SetTweenShow("", unlockTweens, true);
        Ref<GarageStuntItem> self(this);
        // Only for the stunt it was meant for: the card may show another one by then.
        Tween::DelayedCall(checkUnlockTweenDelay, [self, shown = data] {
            if (self && self->data == shown) self->ShowUnlockTween();
        }, true);
    }
    const int stars = GarageStuntManager::CurrentStars();
    // The dot marks a card that wants attention: unlocked and not yet announced, or locked with
    // enough stars. With 12 stars a locked stunt needing 10 has it and one needing 15 does not; an
    // announced stunt never has it.
    UnlockTypePanel::ToggleOjectActive(fitStarsRequireDot,
                                       (unlocked && !announced) || (!unlocked && stars >= data->needStars()));
    Figures f = MakeFigures(*data, Main::animatorSpeed());
    SetText(durationText.get(), f.duration);
    SetText(rewardCoinText.get(), f.rewardCoin);
    SetText(rewardScoreText.get(), f.rewardScore);
    if (requireButtonCountsText) requireButtonCountsText->SetText(f.keys);
    if (stuntPreviewImage) {
        stuntPreviewImage->SetSprite(UnlockTypePanel::GetIcon(*data));
        // The native size comes from the sprite, so it is set after the sprite.
        stuntPreviewImage->SetNativeSize();
    }
    SetText(unlockRequireStarsText.get(), f.stars);
    SetText(purchasePriceText.get(), f.price);
    SetText(responseTimeText.get(), f.responseTime);
    SetText(infoText.get(), f.info);
}

// The name comes as both text and picture, and a card shows whichever of the two it has wired.
// Both are also kept in fields.
void GarageStuntItem::SetStuntName(Sprite* sprite, const std::string& text) {
    currentNameSprite = sprite;
    currentNameString = text;
    SetText(stuntNameText.get(), text);
    if (stuntNameImage) {
        stuntNameImage->SetSprite(sprite);
        stuntNameImage->SetNativeSize();
    }
}

void GarageStuntItem::OnClick() {
    // Not while the announcement plays.
    if (UITween::GetIsTweening("", unlockTweens, true)) return;
    if (itemManager) itemManager->OnSelect(this);
}

void GarageStuntItem::OnStarsUnlock() {
    if (!data) return;
    // The stars are only compared and not spent. Having exactly the needed number is enough, and
    // the stunt is selected right after it is unlocked.
    if (GarageStuntManager::CurrentStars() >= data->needStars()) {
        if (!data->isunlcok()) data->set_isunlcok(true);
        if (itemManager) itemManager->OnSelect(this);
        return;
    }
    InfoWindowsCtrl::AddInfo(gameObject(), notEnoughStarInfo, notEnoughStarYesFunction, notEnoughStarYesFunction.empty(), "");
}

void GarageStuntItem::ShowUnlockTween() {
    // Announced once: the second card showing the same stunt finds it marked already.
    if (data && !data->hasShowUnlcok()) data->set_hasShowUnlcok(true);
    UITween::ShowTween("UnlockTween", unlockTweens, false);
}

// The frames are scaled to 0 or 1 and not switched off, so their objects stay active. Each call
// sets both lists, so the two looks can't overlap.
void GarageStuntItem::ToggleSelect(bool selected) {
    isNow = selected;
    SetScales(selectFrame, selected ? 1.0f : 0.0f);
    SetScales(unSelectFrame, selected ? 0.0f : 1.0f);
}

void GarageStuntItem::GetUnlockTweens() {
    // Clearing first lets this be called again without listing a tween twice. LoadData, OnClick
    // and ShowUnlockTween all work on this list.
    unlockTweens.clear();
    for (UITween* t : GetComponentsInChildren<UITween>(true)) unlockTweens.emplace_back(t);
}

void GarageStuntItem::Reflect(TypeInfo<GarageStuntItem>& t) {
    t.base<SDKComponent>()
        .field("stuntNameText", &GarageStuntItem::stuntNameText)
        .field("stuntNameImage", &GarageStuntItem::stuntNameImage)
        .field("currentNameSprite", &GarageStuntItem::currentNameSprite)
        .field("currentNameString", &GarageStuntItem::currentNameString)
        .field("fitStarsRequireDot", &GarageStuntItem::fitStarsRequireDot)
        .field("durationText", &GarageStuntItem::durationText)
        .field("durationTextStrFormat", &GarageStuntItem::durationTextStrFormat)
        .field("durationTextTrail", &GarageStuntItem::durationTextTrail)
        .field("rewardCoinText", &GarageStuntItem::rewardCoinText)
        .field("rewardScoreText", &GarageStuntItem::rewardScoreText)
        .field("requireButtonCountsText", &GarageStuntItem::requireButtonCountsText)
        .field("reQuireButtonCountsTextTtail", &GarageStuntItem::reQuireButtonCountsTextTtail)
        .field("stuntPreviewImage", &GarageStuntItem::stuntPreviewImage)
        .field("unlockRequireStarsText", &GarageStuntItem::unlockRequireStarsText)
        .field("purchasePriceText", &GarageStuntItem::purchasePriceText)
        .field("purchasePriceTextHead", &GarageStuntItem::purchasePriceTextHead)
        .field("responseTimeText", &GarageStuntItem::responseTimeText)
        .field("responseTimeTextStrFormat", &GarageStuntItem::responseTimeTextStrFormat)
        .field("responseTimeTextTrail", &GarageStuntItem::responseTimeTextTrail)
        .field("infoText", &GarageStuntItem::infoText)
        .field("lockObject", &GarageStuntItem::lockObject)
        .field("itemManager", &GarageStuntItem::itemManager)
        .field("isNow", &GarageStuntItem::isNow)
        .field("selectFrame", &GarageStuntItem::selectFrame)
        .field("unSelectFrame", &GarageStuntItem::unSelectFrame)
        .field("unlockTweens", &GarageStuntItem::unlockTweens)
        .field("checkUnlockTweenDelay", &GarageStuntItem::checkUnlockTweenDelay)
        .field("notEnoughStarInfo", &GarageStuntItem::notEnoughStarInfo)
        .field("notEnoughStarYesFunction", &GarageStuntItem::notEnoughStarYesFunction)
        .method("OnClick", &GarageStuntItem::OnClick)
        .method("OnStarsUnlock", &GarageStuntItem::OnStarsUnlock)
        .method("ShowUnlockTween", &GarageStuntItem::ShowUnlockTween)
        .method("ToggleSelect", &GarageStuntItem::ToggleSelect)
        .method("GetUnlockTweens", &GarageStuntItem::GetUnlockTweens);
}

ENGINE_COMPONENT(GarageStuntItem)
