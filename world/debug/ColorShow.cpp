/*
 * Turns colours into comma-separated channel text. ColorShow refreshes its record on every Update,
 * while GetColorData converts only when GetColor is called.
 */
#include "world/debug/ColorShow.h"

#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"

// Sets the colour and its text together so the two stay in step.
void ColorValue::SetColor(engine::Color32 targetColor) {
    color = targetColor;
    value = std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) + ", " +
            std::to_string(color.a);
}

void ColorValue::Reflect(engine::TypeInfo<ColorValue>& t) {
    t.field("value", &ColorValue::value);  // the bytes are shown through the text
}

void ColorShow::Update() {
    // Without a text, targetColor keeps its last value and is still written out below.
    if (targetText) targetColor = engine::Color32(targetText->color());
    currentMax.SetColor(targetColor);
}

void ColorShow::Reflect(engine::TypeInfo<ColorShow>& t) {
    t.field("targetText", &ColorShow::targetText)
        .field("currentMax", &ColorShow::currentMax);
}

void GetColorData::GetColor() {
    // The cast truncates instead of rounding: 0.5 * 255 is 127.5 and becomes 127. A colour of 0.5,
    // 1, 0 therefore reads '127,255,0,255 with the single leading quote.
    auto byte = [](float channel) { return std::to_string(static_cast<int>(channel * 255)); };
    // The alpha is always written as opaque.
    colordata = "'" + byte(nowColor.r) + "," + byte(nowColor.g) + "," + byte(nowColor.b) + "," + "255";
}

void GetColorData::Reflect(engine::TypeInfo<GetColorData>& t) {
    t.field("nowColor", &GetColorData::nowColor)
        .field("colordata", &GetColorData::colordata)
        .method("GetColor", &GetColorData::GetColor);
}

void ColorTexturePicker::Reflect(engine::TypeInfo<ColorTexturePicker>& t) {
    t.field("sourceTexture", &ColorTexturePicker::sourceTexture).field("targetMask", &ColorTexturePicker::targetMask);
}

ENGINE_COMPONENT(ColorShow)
ENGINE_COMPONENT(GetColorData)
ENGINE_COMPONENT(ColorTexturePicker)
