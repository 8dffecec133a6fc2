/*
 * Turns a string into sprites and spreads them over a fixed row of child elements. SetText stores
 * the string and FillInfo redraws everything: it collects the children on first use, asks the font
 * data for sprites, assigns them to slots, hides what stayed empty, trims leading zeros and
 * finally scales the row. The element, layout and image lists run in parallel, so one index means
 * the same child in all three. When a plain text is assigned, it takes over and the elements are
 * hidden.
 */
#include "ui/numbers/ImageNumberFont.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "ui/numbers/ImageNumberFontData.h"

using engine::GameObject;
using engine::Log;

ENGINE_COMPONENT(ImageNumberFont)

namespace {
// Whether the font data draws this character at all.
bool Drawable(const ImageNumberFontData& data, char c) {
    return data.dotSpriteString.find(c) != std::string::npos || data.dollarSpriteString.find(c) != std::string::npos ||
           data.numberSpriteString.find(c) != std::string::npos;
}
}  // namespace

engine::Image* ImageNumberFont::ImageAt(size_t element) const {
    return element < elementImages.size() ? elementImages[element].get() : nullptr;
}

void ImageNumberFont::ShowElement(size_t element, bool show) {
    if (element >= elements.size()) return;
    GameObject* go = elements[element].get();
    // Calls SetActive only on a real change, so repeated fills leave settled elements alone.
    if (go && go->activeSelf() != show) go->SetActive(show);
}

void ImageNumberFont::SetText(const std::string& str) {
    _text = str;
    FillInfo();
}

void ImageNumberFont::FillInfo() {
    // The children are collected once; ones added later are not seen until GetItems and
    // GetLayoutElement run again, in that order.
    if (elements.empty()) {
        GetItems();
        GetLayoutElement();
    }
    // Checked before the font data, because the plain text can show the string without any.
    if (engine::Text* plain = normalText.get()) {
        plain->SetText(_text);
        for (size_t i = 0; i < elements.size(); ++i) ShowElement(i, false);
        return;
    }
    if (!fontData) {
        Log::Error("ImageNumberFont: no font data to draw \"" + _text + "\"", this);
        for (size_t i = 0; i < elements.size(); ++i) ShowElement(i, false);
        return;
    }
    std::vector<engine::Sprite*> sprites = fontData->GetSourceSprite(_text);
    elementImageTargetSprites.assign(sprites.begin(), sprites.end());

    for (size_t i = 0; i < elements.size(); ++i) {
        // Old sprites are cleared first, since a missing sprite is what later marks an element as
        // unused.
        if (engine::Image* image = ImageAt(i)) image->SetSprite(nullptr);
        ShowElement(i, true);
    }

    const size_t count = elements.size();
    if (sprites.size() > count)
        Log::Warning("ImageNumberFont: \"" + _text + "\" needs " + std::to_string(sprites.size()) +
                         " elements but there are " + std::to_string(count) + "; the rest is not drawn",
                     this);
    // The element each drawn character lands in; count when it has none.
    std::vector<size_t> slotOfSprite(sprites.size(), count);
    for (size_t k = 0; k < sprites.size(); ++k) {
        size_t slot;
        // Filling from the right aligns the last character with the last element. With five
        // elements, "42" puts '4' in slot 3 and '2' in slot 4. If there are too many characters,
        // the leading ones are dropped here, while filling from the left drops the trailing ones.
        if (fillinfoFromRight) {
            size_t fromEnd = sprites.size() - 1 - k;
            if (fromEnd >= count) continue;
            slot = count - 1 - fromEnd;
        } else {
            if (k >= count) break;
            slot = k;
        }
        slotOfSprite[k] = slot;
        if (engine::Image* image = ImageAt(slot)) {
            image->SetSprite(sprites[k]);
            // Sizing needs a sprite; a character whose sprite is missing leaves its slot empty and
            // the next pass hides it.
            if (sprites[k]) image->SetNativeSize();
        }
    }

    for (size_t i = 0; i < count; ++i) {
        engine::Image* image = ImageAt(i);
        if (!image || !image->sprite()) ShowElement(i, false);
    }

    if (trimHead) {
        // Hides the element that shows each leading zero, wherever the fill put it.
        size_t drawn = 0;
        // The bound i + 1 < size keeps the last character, so "007" hides two elements and "0"
        // still shows one.
        for (size_t i = 0; i + 1 < _text.size() && _text[i] == '0'; ++i) {
            if (!Drawable(*fontData, _text[i])) continue;
            // A zero that found no element has the slot value count and is passed over.
            if (drawn < slotOfSprite.size() && slotOfSprite[drawn] < count) ShowElement(slotOfSprite[drawn], false);
            ++drawn;
        }
    }

    if (limitWidth > 0) {
        // Measured after hiding and trimming, so only visible elements count. A width of 200 with
        // a limit of 150 gives a scale of 0.75; a narrower number gets 1 and is never enlarged. A
        // width of 0 also gives 1, without a division.
        float width = GetWidth();
        float scale = limitWidth < width ? limitWidth / width : 1.0f;
        targetScale = engine::Vector3::one() * scale;
        transform()->SetLocalScale(targetScale);
    }
}

float ImageNumberFont::GetWidth() {
    float width = 0;
    for (size_t i = 0; i < elements.size() && i < layoutElements.size(); ++i) {
        GameObject* go = elements[i].get();
        engine::LayoutElement* layout = layoutElements[i].get();
        if (!go || !go->activeSelf() || !layout) continue;
        if (layout->minWidth > 0) width += layout->minWidth;
    }
    CurrentWidth = width;
    return width;
}

void ImageNumberFont::GetItems() {
    elements.clear();
    elementImages.clear();
    int n = 0;
    for (engine::Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        go->name = "Element" + std::to_string(++n);
        elements.emplace_back(go);
        engine::Image* image = nullptr;
        // A child without children of its own gets a null image, which keeps elementImages in step
        // with elements.
        if (child->childCount() > 0) image = child->children().front()->gameObject()->GetComponent<engine::Image>();
        elementImages.emplace_back(image);
    }
}

void ImageNumberFont::GetLayoutElement() {
    layoutElements.clear();
    // Adds an entry even when the component is missing, so indexes still match those of elements.
    for (auto& element : elements)
        layoutElements.emplace_back(element ? element->GetComponent<engine::LayoutElement>() : nullptr);
}

void ImageNumberFont::OnEnable() {
    // A text on this same object already follows its active state; only one on a separate object
    // has to be switched along.
    if (normalText && normalText->gameObject() != gameObject()) normalText->gameObject()->SetActive(true);
}

void ImageNumberFont::OnDisable() {
    // Switching off its own object from here would fight the switch that is running.
    if (normalText && normalText->gameObject() != gameObject()) normalText->gameObject()->SetActive(false);
}

void ImageNumberFont::Reflect(engine::TypeInfo<ImageNumberFont>& t) {
    t.field("fontData", &ImageNumberFont::fontData)
        .field("_text", &ImageNumberFont::_text)
        .field("normalText", &ImageNumberFont::normalText)
        .field("limitWidth", &ImageNumberFont::limitWidth)
        .field("trimHead", &ImageNumberFont::trimHead)
        .field("fillinfoFromRight", &ImageNumberFont::fillinfoFromRight)
        .field("elements", &ImageNumberFont::elements)
        .field("layoutElements", &ImageNumberFont::layoutElements)
        .field("elementImages", &ImageNumberFont::elementImages)
        .method("SetText", &ImageNumberFont::SetText)
        .method("FillInfo", &ImageNumberFont::FillInfo)
        .method("GetItems", &ImageNumberFont::GetItems)
        .method("GetLayoutElement", &ImageNumberFont::GetLayoutElement);
}
