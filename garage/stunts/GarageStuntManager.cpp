/*
 * Builds the stunt list, keeps one stunt chosen and finds the unlocks that the player's stars have
 * reached. BuildList pairs cards with stunts by position, and CardOf relies on the same pairing
 * later. OnSelect stores the choice in the user data and refreshes the preview, the chosen card
 * and the paging. CheckUnlockTween serves both the marker, which takes its result, and the opening
 * panel, for which it queues delayed OnSelect calls.
 */
#include "garage/stunts/GarageStuntManager.h"

#include <algorithm>

#include "core/levels/LevelListMaker.h"
#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "garage/stunts/GarageStuntItem.h"
#include "garage/stunts/StarStatistics.h"
#include "ui/pages/SelectType1.h"
#include "ui/tween/UITween.h"

using namespace engine;

// Prefers the counter's figure, which is as fresh as its last FreashStars, then asks the user
// data, and gives 0 when neither is there.
int GarageStuntManager::CurrentStars() {
    if (StarStatistics* counter = StarStatistics::instance.get()) return counter->currentStarCount;
    Main* main = Main::Sington();
    return main ? main->GetUserData()->nowStars() : 0;
}

void GarageStuntManager::Awake() {
    Widget::Awake();
    Ref<GarageStuntManager> self(this);
    OnShow.AddListener([self] {
        if (self) self->Show();
    });
    OnHide.AddListener([self] {
        if (self) self->Hide();
    });
}

void GarageStuntManager::Start() { BuildList(); }

void GarageStuntManager::BuildList() {
    if (built_) return;
    // Set before the work because CheckNewStunUnlockState, called at the end, calls BuildList
    // again; without this the two would recurse.
    built_ = true;
    stuntList = RecordDataExtensions::GetDataList<StuntRecord>();
    garageStuntItemList.clear();
    if (stuntListMaker)
        for (const auto& made : stuntListMaker->MakeList(static_cast<int>(stuntList.size())))
            if (made)
                if (auto* card = made->GetComponent<GarageStuntItem>()) garageStuntItemList.emplace_back(card);
    const std::string nowKey = Main::Sington() ? Main::Sington()->GetUserData()->nowStunt() : "";
    currentStuntItem = nullptr;
    // Stops at the shorter list, so surplus cards stay unloaded and surplus stunts have no card.
    for (size_t i = 0; i < garageStuntItemList.size() && i < stuntList.size(); ++i) {
        GarageStuntItem* card = garageStuntItemList[i].get();
        const auto& stunt = stuntList[i];
        if (!card->itemManager) card->itemManager = this;
        card->LoadData(stunt);
        Sprite* name = i < stuntItemNameSprite.size() ? stuntItemNameSprite[i].get() : nullptr;
        card->SetStuntName(name, stunt->stuntShowName());
        // An unlock still to be announced is reached by the announcement, not by the start.
        if (!currentStuntItem && stunt->Key() == nowKey && (stunt->hasShowUnlcok() || !stunt->isunlcok()))
            currentStuntItem = card;
    }
    // Falls back to the first card when the stored key matches no stunt or its unlock is still to
    // be announced.
    if (!currentStuntItem && !garageStuntItemList.empty()) currentStuntItem = garageStuntItemList[0];
    if (currentStuntItem) OnSelect(currentStuntItem.get());
    if (stuntListSelectType1) {
        const int count = static_cast<int>(stuntList.size());
        // With 20 stunts and 8 on screen the last page is 12; with 5 stunts the difference is -3
        // and is raised to 1. The upper bound is at least 1 because clamp needs its low bound not
        // to exceed its high one.
        stuntListSelectType1->maxPage = std::clamp(count - screenCountLength, 1, std::max(1, count));
    }
    CheckNewStunUnlockState();
}

void GarageStuntManager::LockShake(const char* method) const {
    if (lockShakeItem) lockShakeItem->SendMessage(method, {}, SendMessageOptions::DontRequireReceiver);
}

// Compares record addresses, not keys, so the pointer must come from stuntList itself. Gives null
// for a stunt beyond the last card.
GarageStuntItem* GarageStuntManager::CardOf(const StuntRecord* stunt) const {
    for (size_t i = 0; i < garageStuntItemList.size() && i < stuntList.size(); ++i)
        if (stuntList[i].get() == stunt) return garageStuntItemList[i].get();
    return nullptr;
}

// Takes one of three paths: a new card becomes the choice, the preview of an unlocked but
// unannounced stunt is reloaded along with its card, and otherwise a locked stunt shakes its lock.
void GarageStuntManager::OnSelect(GarageStuntItem* card) {
    if (!card || !card->data) return;
    GarageStuntItem* preview = previewStuntItem.get();
    if (!card->isNow && card != preview) {
        LockShake("ResetItems");
        currentStuntItem = card;
        // The preview takes its name from the card, so SetStuntName must have run on the card
        // first, as BuildList does.
        if (preview) {
            preview->LoadData(card->data);
            preview->SetStuntName(card->currentNameSprite.get(), card->currentNameString);
        }
        card->LoadData(card->data);
        if (Main* main = Main::Sington()) main->GetUserData()->set_nowStunt(card->data->Key());
        for (size_t i = 0; i < garageStuntItemList.size(); ++i) {
            GarageStuntItem* c = garageStuntItemList[i].get();
            if (!c) continue;
            c->ToggleSelect(c == card);
            if (c == card) index = static_cast<int>(i);
        }
        // Puts the chosen card near the middle of the screen: index 10 with 8 on screen asks for
        // page 10 - 4 = 6.
        if (stuntListSelectType1) stuntListSelectType1->SetNowPage(index - screenCountLength / 2);
        return;
    }
    if (card == preview && card->data->isunlcok() && !card->data->hasShowUnlcok()) {
        LockShake("ResetItems");
        if (GarageStuntItem* current = currentStuntItem.get()) {
            preview->LoadData(current->data);
            current->LoadData(current->data);
        }
        return;
    }
    if (!card->data->isunlcok()) LockShake("ShakeItems");
}

// Returns whether a stunt within reach has an unlock not yet announced. Even with withTween false
// it can change records, since autoUnlock marks stunts unlocked here. Announcements are queued
// only when both withTween and autoUnlock are true.
bool GarageStuntManager::CheckUnlockTween(bool withTween) {
    float delay = unlockTweenCheckDelay;
    bool result = false;
    const int stars = CurrentStars();
    for (const auto& stunt : stuntList) {
        if (!stunt) continue;
        if (autoUnlock && !stunt->isunlcok() && stars >= stunt->needStars()) stunt->set_isunlcok(true);
        // A stunt already unlocked goes on even if the stars are below its need.
        if (!stunt->isunlcok() && stars < stunt->needStars()) continue;
        if (!withTween || stunt->hasShowUnlcok()) {
            result = result || !stunt->hasShowUnlcok();
            continue;
        }
        result = true;
        if (!autoUnlock) continue;
        Ref<GarageStuntManager> self(this);
        // Opens the panel ahead of the first card. With the default times, Show runs at 4 seconds,
        // the first card at 6 and the second at 9; if the panel is already open, the cards come at
        // 4 and 7.
        if (needShowManager) {
            Tween::DelayedCall(delay, [self] {
                if (self) self->Show();
            });
            needShowManager = false;
            delay += showManagerDuration;
        }
        Ref<GarageStuntItem> card(CardOf(stunt.get()));
        // Runs seconds later, so both references are tested then, not when the call is queued. A
        // stunt without a card still uses up its time slot.
        Tween::DelayedCall(delay, [self, card] {
            if (self && card) self->OnSelect(card.get());
        });
        delay += unlockTweenDuration;
    }
    return result;
}

void GarageStuntManager::CheckNewStunUnlockState() {
    // The garage asks for its marker before the panel's first start.
    BuildList();
    if (newStuntUnlock) newStuntUnlock->SetActive(CheckUnlockTween(false));
}

void GarageStuntManager::Show() {
    // Cleared before the check; otherwise CheckUnlockTween would queue another Show and push the
    // first card back by showManagerDuration.
    needShowManager = false;
    CheckUnlockTween(true);
    UITween::ShowTween("StuntManager");
}

void GarageStuntManager::Hide() {
    // Lets a later announcement open the panel again, now that it is closed.
    needShowManager = true;
    CheckNewStunUnlockState();
    UITween::HideTween("StuntManager");
}

// The names are strings apart from the C++ identifiers, so renaming a member does not rename its
// entry. The stunt and card lists are left out because BuildList fills them at run time.
void GarageStuntManager::Reflect(TypeInfo<GarageStuntManager>& t) {
    t.base<Tolvane::Widget::Widget>()
        .field("stuntListSelectType1", &GarageStuntManager::stuntListSelectType1)
        .field("stuntListMaker", &GarageStuntManager::stuntListMaker)
        .field("index", &GarageStuntManager::index)
        .field("currentStuntItem", &GarageStuntManager::currentStuntItem)
        .field("previewStuntItem", &GarageStuntManager::previewStuntItem)
        .field("lockShakeItem", &GarageStuntManager::lockShakeItem)
        .field("screenCountLength", &GarageStuntManager::screenCountLength)
        .field("unlockTweenCheckDelay", &GarageStuntManager::unlockTweenCheckDelay)
        .field("showManagerDuration", &GarageStuntManager::showManagerDuration)
        .field("unlockTweenDuration", &GarageStuntManager::unlockTweenDuration)
        .field("needShowManager", &GarageStuntManager::needShowManager)
        .field("stuntItemNameSprite", &GarageStuntManager::stuntItemNameSprite)
        .field("newStuntUnlock", &GarageStuntManager::newStuntUnlock)
        .field("autoUnlock", &GarageStuntManager::autoUnlock)
        .method("Show", static_cast<void (GarageStuntManager::*)()>(&GarageStuntManager::Show))
        .method("Hide", static_cast<void (GarageStuntManager::*)()>(&GarageStuntManager::Hide))
        .method("CheckNewStunUnlockState", &GarageStuntManager::CheckNewStunUnlockState);
}

ENGINE_COMPONENT(GarageStuntManager)
