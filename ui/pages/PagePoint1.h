#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class PageSelect;

// One dot per page of a selector, the current page's dot with its own picture.
class PagePoint1 : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> choosePoint;
    engine::Ref<engine::Sprite> noChoosePoint;
    std::vector<engine::Ref<engine::Image>> points;
    float xDistance = 10;
    float yDistance = 0;
    engine::Vector2 positionOffset;
    engine::Ref<PageSelect> selector;
    bool freashPositionInRuntime = false;

    // Makes the dots again, one per page the selector has now.
    void Creat();
    void FreashPosition();
    void FreashPoint();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<PagePoint1>& t);
};
