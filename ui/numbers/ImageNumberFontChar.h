#pragma once
#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

// One character picture of a sprite font, with the smallest box it is laid out in.
struct ImageNumberFontChar {
    engine::Ref<engine::Sprite> source;
    int minWidth = 0;
    int minHeight = 0;

    static void Reflect(engine::TypeInfo<ImageNumberFontChar>& t) {
        t.field("source", &ImageNumberFontChar::source)
            .field("minWidth", &ImageNumberFontChar::minWidth)
            .field("minHeight", &ImageNumberFontChar::minHeight);
    }
};
