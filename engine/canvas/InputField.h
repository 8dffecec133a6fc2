#pragma once
#include <string>

#include "engine/canvas/Event.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line (or multi-line) text entry. A click focuses it; while focused it reads the keyboard
// each frame (letters, digits, space, punctuation keys, Backspace; Return ends a single line,
// Escape ends without keeping the edit). textComponent shows the text (asterisks for
// passwords), placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // 0: no limit (in characters).
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    char asteriskChar = '*';
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Kept to the character limit and the content type.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types characters as the keyboard would (each one checked against the content type).
    void Append(const std::string& typed);

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected() override;
    void OnSelect() override;
    void OnDeselect() override;

    void Start() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<InputField>& t);

private:
    bool Accepts(const std::string& current, char c) const;
    std::string Filter(const std::string& value) const;
    void SetTextInternal(const std::string& value, bool sendCallback);
    void UpdateLabel();
    void EndEdit(bool keep);

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::InputField::ContentType, {"Standard", engine::InputField::ContentType::Standard},
                  {"Autocorrected", engine::InputField::ContentType::Autocorrected},
                  {"IntegerNumber", engine::InputField::ContentType::IntegerNumber},
                  {"DecimalNumber", engine::InputField::ContentType::DecimalNumber},
                  {"Alphanumeric", engine::InputField::ContentType::Alphanumeric},
                  {"Name", engine::InputField::ContentType::Name},
                  {"EmailAddress", engine::InputField::ContentType::EmailAddress},
                  {"Password", engine::InputField::ContentType::Password},
                  {"Pin", engine::InputField::ContentType::Pin}, {"Custom", engine::InputField::ContentType::Custom})
ENGINE_ENUM_NAMES(engine::InputField::LineType, {"SingleLine", engine::InputField::LineType::SingleLine},
                  {"MultiLineSubmit", engine::InputField::LineType::MultiLineSubmit},
                  {"MultiLineNewline", engine::InputField::LineType::MultiLineNewline})
