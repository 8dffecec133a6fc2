#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

// A rewarded-video button whose owner says what happens: a tap with a video ready runs
// availableAction then availableActionButton (which normally asks the hub for the video with the
// button as receiver); without one the unavailable actions and the no-ad notice; the reward runs
// the finish actions.
class RewardWatchAdButton : public SDKComponent {
public:
    bool adStateFlag = false;
    bool preAdStateFalg = true;
    engine::Ref<engine::Text> adStateAvailableText;
    engine::Ref<engine::Text> adStateNoAvailableText;
    engine::Ref<engine::Image> adStateImage;
    bool setNativeSize = false;
    engine::Ref<engine::Sprite> availableSprite;
    engine::Ref<engine::Sprite> noAvailableSprite;
    std::function<void()> availableAction, noAvailableAction, finishWatchAdAction;
    std::function<void(RewardWatchAdButton*)> availableActionButton, noAvailableActionButton, finishWatchAdActionButton;
    bool showNoVailableAdDialog = true;
    // The button tapped; its own object's when unset. A tap reaches OnClickWatchVideo once,
    // whether or not the scene binds it.
    engine::Ref<engine::Button> button;

    void SetAdState();
    void OnClickWatchVideo();
    void OnClick() { OnClickWatchVideo(); }
    void OnClickNoAvailableVideo();
    void OnRewardAdCompleted() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<RewardWatchAdButton>& t);
};

// The same for the buttons of list items and panels; its animated picture shows only while a
// video is ready.
class RewardWatchAdButtonItem : public SDKComponent {
public:
    bool adStateFlag = false;
    bool preAdStateFalg = true;
    engine::Ref<engine::Text> adStateAvailableText;
    engine::Ref<engine::Text> adStateNoAvailableText;
    engine::Ref<engine::Image> adStateImage;
    engine::Ref<engine::Sprite> availableSprite;
    engine::Ref<engine::Sprite> noAvailableSprite;
    engine::Ref<engine::Image> GIF;
    std::function<void()> availableAction, noAvailableAction, finishWatchAdAction;
    std::function<void(RewardWatchAdButtonItem*)> availableActionButton, noAvailableActionButton,
        finishWatchAdActionButton;
    bool showNoVailableAdDialog = true;

    void SetAdState();
    void OnClickWatchVideo();
    void OnClickNoAvailableVideo();
    void OnRewardAdCompleted() override;

    engine::Ref<engine::Button> button;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<RewardWatchAdButtonItem>& t);
};

// Shared by the family: whether a rewarded video can be shown now, and the no-ad notice.
bool RewardAdReady();
void ShowNoAdNotice(engine::GameObject* owner);
// Makes a tap on the button call `method` of the component, unless the button's stored calls
// already do.
void BindTapOnce(engine::Component* self, engine::Ref<engine::Button>& button, const char* method,
                 std::function<void()> call);
