#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/Selectable.h"

namespace engine {

// Raises onClick when pressed and released on it while it can be used.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code (keyboard submit, tests of game code).
    void Press();

    static void Reflect(TypeInfo<Button>& t);
};

}  // namespace engine
