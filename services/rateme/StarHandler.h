#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Sprite;
}

// The five-star panel of the rate prompt: any star opens the rate page, "never" switches the
// prompt off for good, "maybe later" only closes it.
class StarHandler : public engine::Behaviour {
public:
    std::string menuAnalyticsName = "rating";
    engine::Ref<engine::GameObject> StarRoot;
    engine::Ref<engine::Sprite> SelectedSprite;
    engine::Ref<engine::Sprite> UnselectedSprite;

    void StarClicked();
    void NeverClicked();
    void MaybeClicked();
    void HoverStar(int id);
    void HoverExitStar(int id);
    void LogButtonClickEvent(const std::string& buttonType);

    void OnEnable() override;
    void Start() override;

    static void Reflect(engine::TypeInfo<StarHandler>& t);

private:
    void Fill(int id, engine::Sprite* sprite);
    void CloseBox();
};

class StarButton : public engine::Behaviour,
                   public engine::IPointerClickHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
public:
    int ID = 0;
    engine::Ref<StarHandler> Handler;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<StarButton>& t) { t.field("ID", &StarButton::ID); }
};

// Opens the rate page when released on.
class RatemeButton : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    static void ShowGameRatePage();
    void OnPointerUp(engine::PointerEventData& e) override;
    static void Reflect(engine::TypeInfo<RatemeButton>&) {}
};

// The same, with the menu click sound.
class RateShowScrpit : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    void OnPointerUp(engine::PointerEventData& e) override;
    static void Reflect(engine::TypeInfo<RateShowScrpit>&) {}
};
