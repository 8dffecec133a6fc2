#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {
class Scrollbar;
class Text;
}  // namespace engine

// A text element used as a scrolling log: appended messages are cut into lines that fit the
// text's width, coloured, and added at the bottom while the text grows.
class ScrollableText : public engine::Behaviour {
public:
    std::vector<std::string> messages;
    std::vector<std::string> nowMessage;
    int pageCount = 10;
    engine::Ref<engine::Text> textCompoment;
    int heightLineCountLimit = 2;
    int widthCharLimit = 0;
    engine::Vector2 fontSizeScale{1, 1};
    engine::Vector2 rectSize;
    engine::Ref<engine::Scrollbar> scrollbar;
    std::string colorFormat = "<color={0}>{1}</color>";

    void ClearMessage();
    void Append(const std::string& message);
    void Append(const std::string& messageStr, const engine::Color& targetColor);
    void CaculateLimitValues();
    float GetTargetHeight(int count) const;
    // Below one character of width the lines are not cut at all.
    std::vector<std::string>& splitMessage(const std::string& sourceStr, engine::Color32 targetColor);
    std::string GetAddShowMessage() const;
    std::string GetColorHexString(engine::Color32 colour) const;
    std::string TenToHex(uint8_t value) const;
    std::string GetStringLine(const std::string& current, bool addTab) const;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ScrollableText>& t);

private:
    void SetTextHeight(int lines);
};
