/*
 * Declares the card that shows one stunt and the text formats it uses. The manager hands a stunt
 * to LoadData and a name to SetStuntName, then ToggleSelect marks which card is chosen. The large
 * preview is a card of this same type, loaded with the chosen card's stunt.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/StuntRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"

class GarageStuntManager;
class ImageNumberFont;
class UITween;
namespace engine {
class Sprite;
}

// One card of the garage's stunt list: the stunt's figures, its lock and, once the stars have
// unlocked it, a single announcement.
class GarageStuntItem : public SDKComponent {
public:
    engine::Ref<engine::Text> stuntNameText;
    engine::Ref<engine::Image> stuntNameImage;
    // The manager copies this pair to the preview through SetStuntName when the card is chosen, so
    // both must hold the name now shown.
    engine::Ref<engine::Sprite> currentNameSprite;
    std::string currentNameString;
    engine::Ref<engine::GameObject> fitStarsRequireDot;
    engine::Ref<engine::Text> durationText;
    std::string durationTextStrFormat = "F1", durationTextTrail = "S";
    engine::Ref<engine::Text> rewardCoinText, rewardScoreText;
    engine::Ref<ImageNumberFont> requireButtonCountsText;
    std::string reQuireButtonCountsTextTtail = "KEYS";
    engine::Ref<engine::Image> stuntPreviewImage;
    engine::Ref<engine::Text> unlockRequireStarsText;
    engine::Ref<engine::Text> purchasePriceText;
    std::string purchasePriceTextHead;
    engine::Ref<engine::Text> responseTimeText;
    std::string responseTimeTextStrFormat = "F1", responseTimeTextTrail = "S";
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::GameObject> lockObject;
    // While this is null, the manager's OnSelect ignores the card.
    std::shared_ptr<StuntRecord> data;
    // BuildList sets this only when it is empty, so a manager assigned earlier is kept.
    engine::Ref<GarageStuntManager> itemManager;
    // While true, OnSelect does not choose the card again; a locked stunt then gets the lock shake
    // instead.
    bool isNow = false;
    std::vector<engine::Ref<engine::Transform>> selectFrame, unSelectFrame;
    std::vector<engine::Ref<UITween>> unlockTweens;
    float checkUnlockTweenDelay = 0.2f;
    std::string notEnoughStarInfo;
    std::string notEnoughStarYesFunction;

    // The figure texts of a stunt, as the card shows them.
    struct Figures {
        std::string duration, rewardCoin, rewardScore, keys, stars, price, responseTime, info;
    };
    // Const, and returns the strings by value, so the figures can be made without changing the
    // card.
    Figures MakeFigures(const StuntRecord& stunt, float animatorSpeed) const;

    void LoadData(std::shared_ptr<StuntRecord> stunt);
    void SetStuntName(engine::Sprite* sprite, const std::string& text);
    void OnClick();
    void OnStarsUnlock();
    void ShowUnlockTween();
    void ToggleSelect(bool selected);
    void GetUnlockTweens();

    static void Reflect(engine::TypeInfo<GarageStuntItem>& t);
};
