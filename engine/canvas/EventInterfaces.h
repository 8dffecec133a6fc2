#pragma once
// Handlers beyond the pointer ones of engine/input, for selection, typing and drags.
#include "engine/input/PointerEvents.h"

namespace engine {

// Sent to the drag receiver when a press lands, before any drag starts.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
    // False for controls that follow the finger at once (sliders, scrollbars).
    virtual bool UsesDragThreshold() const { return true; }
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Sent every frame to the selected object (text fields read the keyboard here).
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
