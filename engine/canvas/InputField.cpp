/*
 * Turns key presses into edits of one UTF-8 string and shows it through a text component and a
 * placeholder. Typing, Backspace, Escape and outside setters meet in SetTextInternal, which
 * filters the whole candidate, stores it, refreshes the label and then may notify.
 * OnUpdateSelected reads keys only while focused_ is set, and textAtFocus_ keeps the text that
 * Escape brings back. Submitting, deselecting and disabling finish through EndEdit.
 */
#include "engine/canvas/InputField.h"

#include <cctype>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// UTF-8 continuation bytes have the bits 10xxxxxx. In C3 A9, C3 masks to C0 and starts a
// character, while A9 masks to 80 and continues it.
bool IsInputContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t InputGlyphCount(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsInputContinuation(c)) ++n;
    return n;
}

// Drops trailing continuation bytes and then the lead byte, so a whole character goes: C3 A9 loses
// A9, then C3. An empty string stays empty.
void PopGlyph(std::string& s) {
    while (!s.empty() && IsInputContinuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// What the keys pressed this frame type (a US keyboard).
std::string TypedThisFrame() {
    std::string out;
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Needs the key codes for A to Z to be consecutive. Keys pressed in the same frame come out in
    // table order (letters, digits, punctuation), not in the order they were hit.
    for (int i = 0; i < 26; ++i)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i)))
            out += static_cast<char>((shift ? 'A' : 'a') + i);
    // Indexed by the digit, so it starts at 0: Shift+2 gives '@'.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i)))
            out += shift ? kShiftedDigits[i] : static_cast<char>('0' + i);
    struct Punct {
        KeyCode key;
        char plain, shifted;
    };
    static const Punct kPunct[] = {
        {KeyCode::Space, ' ', ' '},        {KeyCode::Minus, '-', '_'},      {KeyCode::Equals, '=', '+'},
        {KeyCode::Comma, ',', '<'},        {KeyCode::Period, '.', '>'},     {KeyCode::Slash, '/', '?'},
        {KeyCode::Semicolon, ';', ':'},    {KeyCode::Quote, '\'', '"'},     {KeyCode::LeftBracket, '[', '{'},
        {KeyCode::RightBracket, ']', '}'}, {KeyCode::Backslash, '\\', '|'}, {KeyCode::BackQuote, '`', '~'}};
    for (auto& p : kPunct)
        if (Input::GetKeyDown(p.key)) out += shift ? p.shifted : p.plain;
    return out;
}

}  // namespace

bool InputField::Accepts(const std::string& current, char c) const {
    // Must come before the control character test, which would refuse a newline (10) too.
    if (c == '\n') return lineType == LineType::MultiLineNewline;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative
    // there and be refused here.
    if (static_cast<unsigned char>(c) < 32) return false;
    auto uc = static_cast<unsigned char>(c);
    bool ascii = uc < 128;
    switch (contentType) {
        case ContentType::IntegerNumber:
            // current is the text accepted so far, so a minus passes only as the first character.
            return std::isdigit(uc) || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return std::isdigit(uc) || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Pin:
            return ascii && std::isdigit(uc);
        case ContentType::Alphanumeric:
            return ascii && std::isalnum(uc);
        case ContentType::Name:
            return !ascii || std::isalpha(uc) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress:
            if (!ascii) return false;
            if (c == '@') return current.find('@') == std::string::npos;
            return std::isalnum(uc) || std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
        default:
            return true;
    }
}

// Accepts is given the output built so far, not the raw input, so rules about earlier characters
// hold for the result: as a DecimalNumber, "1.2.3" becomes "1.23".
std::string InputField::Filter(const std::string& value) const {
    std::string out;
    size_t glyphs = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        bool starts = !IsInputContinuation(c);
        if (starts) {
            // Tested only where a character starts, so the limit counts characters and the last
            // one still gets its remaining bytes.
            if (characterLimit > 0 && glyphs >= static_cast<size_t>(characterLimit)) break;
            if (!Accepts(out, c)) {
                // Skip the rest of a refused multi-byte character too.
                while (i + 1 < value.size() && IsInputContinuation(value[i + 1])) ++i;
                continue;
            }
            ++glyphs;
        }
        out += c;
    }
    return out;
}

void InputField::SetText(const std::string& value) { SetTextInternal(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }

// Compares after filtering, so input that is refused entirely raises no event.
void InputField::SetTextInternal(const std::string& value, bool sendCallback) {
    std::string next = Filter(value);
    if (gameObject()->IsDormant()) sendCallback = false;
    if (next == text_) {
        // The label is rebuilt even for equal text, which picks up a contentType or asteriskChar
        // changed since.
        UpdateLabel();
        return;
    }
    text_ = next;
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        // One asterisk per character, not per byte: a two-byte letter and a digit show as two.
        bool hidden = contentType == ContentType::Password || contentType == ContentType::Pin;
        t->SetText(hidden ? std::string(InputGlyphCount(text_), asteriskChar) : text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Append(const std::string& typed) {
    if (readOnly || typed.empty()) return;
    SetTextInternal(text_ + typed, true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (!focused_) {
        focused_ = true;
        // Taken only when focus begins; activating again during an edit keeps the older text for
        // Escape.
        textAtFocus_ = text_;
    }
    if (EventSystem::current()->currentSelectedGameObject() != gameObject()) Select();
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(true);
}

// Focus is cleared before any event goes out, so a listener that deselects or disables the field
// does not end the edit twice. With keep false, onValueChanged may fire for the restored text
// before onEndEdit.
void InputField::EndEdit(bool keep) {
    focused_ = false;
    if (!keep) SetTextInternal(textAtFocus_, true);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    ActivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    // Handled first with a return, so other keys of this frame are not applied to the restored
    // text.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(false);
        return;
    }
    std::string typed = TypedThisFrame();
    if (!typed.empty()) Append(typed);
    // Runs after typing, so a letter accepted in this same frame is the one removed.
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::string shorter = text_;
        PopGlyph(shorter);
        SetTextInternal(shorter, true);
    }
    // Read last, so onEndEdit receives what was typed in this frame as well. MultiLineSubmit ends
    // here just like SingleLine.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        if (lineType == LineType::MultiLineNewline)
            Append("\n");
        else
            EndEdit(true);
    }
}

void InputField::OnSelect() { Selectable::OnSelect(); }

void InputField::OnDeselect() {
    if (focused_) EndEdit(true);
    Selectable::OnDeselect();
}

void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
    if (focused_) EndEdit(true);
    Selectable::OnDisable();
}

void InputField::Reflect(TypeInfo<InputField>& t) {
    t.base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("lineType", &InputField::lineType)
        .field("readOnly", &InputField::readOnly)
        .property("text", &InputField::text, &InputField::SetTextWithoutNotify)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .method("ActivateInputField", &InputField::ActivateInputField)
        .method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::InputField, "InputField")
