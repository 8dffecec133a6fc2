#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/PointerEvents.h"
#include "ui/pages/PageSelect.h"

namespace engine {
class RectTransform;
}

// A drag pager: the content follows the finger, a quick flick turns one page, and once the
// finger is up the content glides to the page's place. Page n lies n page distances left of
// (or below) page 0.
class SelectType1 : public PageSelect,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerDownHandler {
public:
    bool draging = false;
    float moveScale = 3;
    float moveSpeed = 5;
    float movePageByDragSpeed = 50;
    engine::Ref<engine::RectTransform> rectTransfrom;
    bool moveX = true;
    bool moveY = false;
    bool fixLimit = false;
    float pageDistance = 1280;
    engine::Vector2 vec;
    engine::Vector2 oldPosition;
    engine::Vector2 oldAnchoredPosition;
    int oldPage = 0;
    float screenScale = 0;
    bool canDrag = true;

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<SelectType1>& t);

private:
    int PageAt(float offset) const;
    // Page n's anchored position.
    engine::Vector2 PagePosition(int page) const;
};
