#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class LayoutElement;
class Text;
}  // namespace engine
class ImageNumberFontData;

// Draws a number with sprite characters into its fixed child elements (each element holds a
// layout element, its first child the image), optionally trimming leading zeros and scaling
// the whole number down to a width.
class ImageNumberFont : public engine::Behaviour {
public:
    engine::Ref<ImageNumberFontData> fontData;
    std::string _text;
    engine::Ref<engine::Text> normalText;
    float limitWidth = 0;
    float CurrentWidth = 0;
    engine::Vector3 targetScale = engine::Vector3::one();
    std::vector<engine::Ref<engine::Sprite>> elementImageTargetSprites;
    std::vector<engine::Ref<engine::GameObject>> elements;
    std::vector<engine::Ref<engine::LayoutElement>> layoutElements;
    std::vector<engine::Ref<engine::Image>> elementImages;
    bool trimHead = true;
    bool fillinfoFromRight = true;

    void SetText(const std::string& str);
    void FillInfo();
    // Sum of the minimum widths of the shown elements' layout elements.
    float GetWidth();
    // Takes the children as elements ("Element1", "Element2", ...) and their first children's images.
    void GetItems();
    void GetLayoutElement();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<ImageNumberFont>& t);

private:
    engine::Image* ImageAt(size_t element) const;
    void ShowElement(size_t element, bool show);
};
