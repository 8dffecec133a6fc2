#pragma once
#include <memory>
#include <vector>

#include "core/records/StuntRecord.h"
#include "engine/core/GameObject.h"
#include "ui/widgets/Widget.h"

class GarageStuntItem;
class LevelListMaker;
class SelectType1;
namespace engine {
class Sprite;
}

// The garage's stunt panel: a card per stunt, a large preview of the chosen one, stunts unlocked
// by the player's stars and each unlock announced once, one after the other as the panel opens.
class GarageStuntManager : public Tolvane::Widget::Widget {
public:
    engine::Ref<SelectType1> stuntListSelectType1;
    engine::Ref<LevelListMaker> stuntListMaker;
    std::vector<std::shared_ptr<StuntRecord>> stuntList;
    int index = 0;
    engine::Ref<GarageStuntItem> currentStuntItem;
    engine::Ref<GarageStuntItem> previewStuntItem;
    // Shakes the preview's lock ("ShakeItems", "ResetItems" by name).
    engine::Ref<engine::Behaviour> lockShakeItem;
    std::vector<engine::Ref<GarageStuntItem>> garageStuntItemList;
    int screenCountLength = 8;
    float unlockTweenCheckDelay = 4;
    float showManagerDuration = 2;
    float unlockTweenDuration = 3;
    bool needShowManager = true;
    std::vector<engine::Ref<engine::Sprite>> stuntItemNameSprite;
    engine::Ref<engine::GameObject> newStuntUnlock;
    bool autoUnlock = false;

    void Awake() override;
    void Start() override;
    // Fills the cards once: at the panel's start, or earlier when the marker needs them.
    void BuildList();
    void OnSelect(GarageStuntItem* card);
    bool CheckUnlockTween(bool withTween);
    void CheckNewStunUnlockState();
    void Show();
    void Hide();

    // The star total the list compares with each stunt's need.
    static int CurrentStars();

    static void Reflect(engine::TypeInfo<GarageStuntManager>& t);

private:
    GarageStuntItem* CardOf(const StuntRecord* stunt) const;
    void LockShake(const char* method) const;
    bool built_ = false;
};
