#pragma once
#include <string>
#include <vector>

#include "driving/stunts/QTETimeList.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine
class ImageSlot;
class StuntUIControl;
class UITween;

// The ring of a stunt button: its countdown on a gauge, with a warning when little time is left.
class StuntButtonSlot : public engine::Behaviour {
public:
    engine::Ref<ImageSlot> slot;
    engine::Ref<engine::Image> leftWarning;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color warningColor{1, 0.3f, 0.25f, 1};
    std::vector<engine::Ref<UITween>> warningTweens;
    float warningthresholdLeftValue = 0.5f;
    bool warning = false;

    void Init(float max, float target);
    void FreshInfo(float currentValue);
    void ToggleWarning(bool warnFlag);

    static void Reflect(engine::TypeInfo<StuntButtonSlot>& t);
};

// A numbered quick-time button: counts its 1.2 s down from the moment it shows (real time; it
// stands while the game is paused) and reports a tap to the stunt controller.
class StuntButton : public engine::Behaviour {
public:
    int buttonIndex = 0;  // its number, from 1
    engine::Ref<engine::Text> buttonIndexText;
    engine::Ref<StuntButtonSlot> buttonSlot;
    std::vector<engine::Ref<UITween>> buttonSlotTween;
    std::vector<engine::Ref<UITween>> buttonShowTween;
    std::vector<engine::Ref<UITween>> currentButtonTween;
    engine::Ref<StuntUIControl> stuntUIControl;
    float stuntResponseTimeLeft = 0;
    float resetParentDelay = 0.4f;

    void FreshButtonIndex(int targetIndex, bool countComboIndex, int offset);
    void ShowSuntButton();
    void HideStuntButton();
    void ShowCurrentStuntButtonTween();
    void SetSlotParent(engine::Transform* parent);
    void OnClick();
    void Update() override;

    static void Reflect(engine::TypeInfo<StuntButton>& t);

private:
    float resetParentLeft_ = -1;
};

// The prompt that signals the moment to tap, mirroring the watched button's gauge; its rating is
// what a finished stunt is scored by.
class stuntimageType : public engine::Behaviour {
public:
    static inline engine::Ref<stuntimageType> instance;
    engine::Ref<ImageSlot> imageSlot;
    int ImageType = 0;
    float QTETimer = 0;
    engine::Ref<engine::GameObject> effect;
    float time1 = 0.15f;
    float time2 = 0.3f;

    void Awake() override;
    void Update() override;
    void Test();
    void Test1();
    void Test2();

    static void Reflect(engine::TypeInfo<stuntimageType>& t);

private:
    float effectClock_ = -1;  // real time since the effect started
};

// Debug panel for tuning the current stunt's buttons; only the debugging screen carries it.
class StuntButtonActionTest : public engine::Behaviour {
public:
    engine::Ref<StuntUIControl> stuntUiControl;
    engine::Ref<engine::InputField> buttonCountText;
    engine::Ref<engine::InputField> buttonResponseTimeText;
    engine::Ref<engine::InputField> randomDistance;
    engine::Ref<engine::InputField> centerMaxDistance;
    std::string pannelTween;

    void ShowTestPannel();
    void CloseTestPannel();
    // False (and nothing stored) when a field does not hold a sound number.
    bool OnSubMit();
    void TestStuntAction();

    static void Reflect(engine::TypeInfo<StuntButtonActionTest>& t);
};
