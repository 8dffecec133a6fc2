#pragma once
#include "engine/canvas/EventInterfaces.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class Graphic;
class RectTransform;

// Tints of a control's states, each multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    static void Reflect(TypeInfo<ColorBlock>& t);
};

// Base of the controls the pointer works: it knows whether it can be used (its own switch and
// the canvas groups above it) and tints its target graphic by state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // interactable, and no canvas group above switches interaction off.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void Select();
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(TypeInfo<Selectable>& t);

protected:
    void RefreshState();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
    // What the last look in LateUpdate saw.
    bool seenInteractable_ = true;
    uint64_t seenGroups_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Selectable::Transition, {"None", engine::Selectable::Transition::None},
                  {"ColorTint", engine::Selectable::Transition::ColorTint},
                  {"SpriteSwap", engine::Selectable::Transition::SpriteSwap},
                  {"Animation", engine::Selectable::Transition::Animation})
