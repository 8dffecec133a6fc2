#pragma once
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

// Digit places of a number drawn with sprites: placeImage left to right,
// nums[d] the picture of digit d.
struct intImageItem {
    std::vector<engine::Ref<engine::Image>> placeImage;
    std::vector<engine::Ref<engine::Sprite>> nums;

    static void Reflect(engine::TypeInfo<intImageItem>& t) {
        t.field("placeImage", &intImageItem::placeImage).field("nums", &intImageItem::nums);
    }
};
