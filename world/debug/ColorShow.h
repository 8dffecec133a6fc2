#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Text;
}

// A colour and its bytes as text ("r, g, b, a"), for reading colours off the screen.
struct ColorValue {
    engine::Color32 color{255, 255, 255, 255};
    std::string value;

    void SetColor(engine::Color32 targetColor);
    static void Reflect(engine::TypeInfo<ColorValue>& t);
};

// Shows a text element's colour as bytes every frame.
class ColorShow : public engine::Behaviour {
public:
    engine::Ref<engine::Text> targetText;
    engine::Color32 targetColor;
    ColorValue currentMax;

    void Update() override;
    static void Reflect(engine::TypeInfo<ColorShow>& t);
};

// Writes a colour as "'r,g,b,255" for pasting into data tables.
class GetColorData : public engine::Behaviour {
public:
    engine::Color nowColor;
    std::string colordata;

    void GetColor();
    static void Reflect(engine::TypeInfo<GetColorData>& t);
};

// Which channel of a texture a picker reads; the picking itself is an editor step.
class ColorTexturePicker : public engine::Behaviour {
public:
    enum class ChanelMask { R = 0, G = 1, B = 2, A = 3, Hue = 4, Saturation = 5, Value = 6 };
    engine::Ref<engine::Texture2D> sourceTexture;
    ChanelMask targetMask = ChanelMask::R;

    static void Reflect(engine::TypeInfo<ColorTexturePicker>& t);
};

ENGINE_ENUM_NAMES(ColorTexturePicker::ChanelMask, {"R", ColorTexturePicker::ChanelMask::R},
                  {"G", ColorTexturePicker::ChanelMask::G}, {"B", ColorTexturePicker::ChanelMask::B},
                  {"A", ColorTexturePicker::ChanelMask::A}, {"Hue", ColorTexturePicker::ChanelMask::Hue},
                  {"Saturation", ColorTexturePicker::ChanelMask::Saturation},
                  {"Value", ColorTexturePicker::ChanelMask::Value})
