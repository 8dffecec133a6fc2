/*
 * Maps characters to sprites through three pairs of a string and a sprite list, where a
 * character's position in the string is the index into the list. The text lookup tries the sets in
 * a fixed order and uses the bounds-checked index lookup for each hit. Sorting rearranges the
 * digit sprites only, which changes the sprite each digit gets.
 */
#include "ui/numbers/ImageNumberFontData.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Registration.h"

ENGINE_COMPONENT(ImageNumberFontData)

namespace {
std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a signed char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

engine::Sprite* ImageNumberFontData::GetSourceSprite(const std::vector<engine::Ref<engine::Sprite>>& list, int index) {
    // A list shorter than its string yields null here instead of reading past the end.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

std::vector<engine::Sprite*> ImageNumberFontData::GetSourceSprite(const std::string& text) const {
    std::vector<engine::Sprite*> out;
    for (char c : text) {
        // The first set containing the character wins: dot, then dollar, then number. With the
        // default strings, "$1.5" takes dollar sprite 0, number sprite 1, dot sprite 0 and number
        // sprite 5.
        if (auto i = dotSpriteString.find(c); i != std::string::npos) {
            out.push_back(GetSourceSprite(dotSpriteArray, static_cast<int>(i)));
        } else if (auto j = dollarSpriteString.find(c); j != std::string::npos) {
            out.push_back(GetSourceSprite(dollarSpriteArray, static_cast<int>(j)));
        } else if (auto k = numberSpriteString.find(c); k != std::string::npos) {
            out.push_back(GetSourceSprite(numberSpriteArray, static_cast<int>(k)));
        }
    }
    return out;
}

void ImageNumberFontData::SortNumberSprite() {
    // numberSpriteString is not reordered, so the name order has to match the order of its
    // characters. Names compare as text, which places "n10" before "n2". Sprites with equal names
    // keep their relative order.
    std::stable_sort(numberSpriteArray.begin(), numberSpriteArray.end(),
                     [](const engine::Ref<engine::Sprite>& a, const engine::Ref<engine::Sprite>& b) {
                         // Missing sprites go last.
                         if (!a || !b) return static_cast<bool>(a) && !b;
                         std::string la = Lower(a->name), lb = Lower(b->name);
                         if (la != lb) return la < lb;
                         // Names differing only in case are settled by the exact text, so "A1"
                         // comes before "a1".
                         return a->name < b->name;
                     });
}

void ImageNumberFontData::Reflect(engine::TypeInfo<ImageNumberFontData>& t) {
    t.field("temp", &ImageNumberFontData::temp)
        .field("refreshSpriteArray", &ImageNumberFontData::refreshSpriteArray)
        .field("numberSpriteArray", &ImageNumberFontData::numberSpriteArray)
        .field("numberSpriteWidthAndHeight", &ImageNumberFontData::numberSpriteWidthAndHeight)
        .field("numberSpriteString", &ImageNumberFontData::numberSpriteString)
        .field("dotSpriteArray", &ImageNumberFontData::dotSpriteArray)
        .field("dotSpriteWidthAndHeight", &ImageNumberFontData::dotSpriteWidthAndHeight)
        .field("dotSpriteString", &ImageNumberFontData::dotSpriteString)
        .field("dollarSpriteArray", &ImageNumberFontData::dollarSpriteArray)
        .field("dollarSpriteString", &ImageNumberFontData::dollarSpriteString)
        .field("dollarSpriteWidthAndHeight", &ImageNumberFontData::dollarSpriteWidthAndHeight)
        .method("SortNumberSprite", &ImageNumberFontData::SortNumberSprite);
}
