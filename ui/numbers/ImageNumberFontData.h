#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "ui/numbers/ImageNumberFontChar.h"

// A sprite character set: digits, the decimal point and the currency sign. The n-th sprite of
// a list draws the n-th character of its string.
class ImageNumberFontData : public engine::Behaviour {
public:
    std::vector<ImageNumberFontChar> temp;
    bool refreshSpriteArray = true;
    std::vector<engine::Ref<engine::Sprite>> numberSpriteArray;
    engine::Vector2 numberSpriteWidthAndHeight;
    std::string numberSpriteString = "0123456789";
    std::vector<engine::Ref<engine::Sprite>> dotSpriteArray;
    engine::Vector2 dotSpriteWidthAndHeight;
    std::string dotSpriteString = ".";
    std::vector<engine::Ref<engine::Sprite>> dollarSpriteArray;
    std::string dollarSpriteString = "$";
    engine::Vector2 dollarSpriteWidthAndHeight;

    // One entry per character found in a set (null when its list lacks that sprite);
    // characters of no set are left out.
    std::vector<engine::Sprite*> GetSourceSprite(const std::string& text) const;
    static engine::Sprite* GetSourceSprite(const std::vector<engine::Ref<engine::Sprite>>& list, int index);
    // Orders the digit sprites by name, ignoring case first.
    void SortNumberSprite();

    static void Reflect(engine::TypeInfo<ImageNumberFontData>& t);
};
