#pragma once
// Plays ordered groups of widget tweens one group after another: a group's tweens start
// together, groups start a fixed interval apart plus their own extra delays. Showing snaps every
// item to its show start first; hiding runs the groups backwards unless told otherwise.
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/tween/WidgetUITween.h"

namespace Tolvane::Widget {

class UITweenList : public engine::Behaviour {
public:
    // One group.
    struct TweenElement {
        float delayTime = 0;  // added before this group and every later one
        std::vector<engine::Ref<UITween>> items;

        // At least one item lives on an active object (active itself and in the hierarchy).
        bool CheckIfActiveItems() const;

        static void Reflect(engine::TypeInfo<TweenElement>& t);
    };

    bool isAutoPlay = false;
    bool ignoreInactiveItemDelay = true;
    bool ignoreTimeScale = true;
    float showInterval = 0.3f;
    float hideInterval = 0.3f;
    bool hideElemntWithReverOrder = true;
    std::vector<TweenElement> elementList;
    std::vector<TweenElement> elementHideList;

    // Start the staggered show or hide now; the result is its total time in seconds.
    float ShowTweens();
    float HideTweens();
    // Start it when `delay` real seconds have passed; a later call replaces an armed one.
    void ShowTweens(float delay);
    void HideTweens(float delay);
    void StartShowTweens() { ShowTweens(); }
    void StartHideTweens() { HideTweens(); }
    void SetTweensInitShow();
    void SetTweenInitHide();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<UITweenList>& t);

private:
    void BuildHideList();
    float Stagger(const std::vector<TweenElement>& groups, float interval, bool show);
    float ShowTweensNow() { return ShowTweens(); }
    float HideTweensNow() { return HideTweens(); }

    bool delayToShow = false;
    bool delayToHide = false;
    float delayLeft = -1;
};

}  // namespace Tolvane::Widget
