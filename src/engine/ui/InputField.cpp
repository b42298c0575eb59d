/*
 * Holds the text of an editable UI field as one UTF-8 string and filters typed characters into it.
 * Selecting, clicking or submitting gives the field focus, and while it has focus OnUpdateSelected
 * hands the frame's input string to ProcessTyping, which adds or erases at the end of the text.
 * Text assigned from code goes through Set instead, which applies the character limit but not the
 * content type's filter. Both paths refresh the label before they invoke the change event. Focus
 * ends on deselection or on Return in a field that does not take newlines, and the end-edit event
 * then carries the final text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {
namespace {

// Malformed bytes come out as U+FFFD, so the result holds no negative value and can be written
// back with AppendUtf8. U8_NEXT moves i itself, which is why the loop header has no increment.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
    }
    return out;
}

// As many as CodePoints gives, without listing them.
size_t CodePointCount(const std::string& text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    size_t count = 0;
    for (int32_t i = 0; i < length; ++count) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        (void)c;
    }
    return count;
}

void AppendUtf8(std::string& out, char32_t c) {
    uint8_t buffer[4];
    int32_t length = 0;
    UBool error = false;
    // U8_APPEND sets error for values that have no UTF-8 form, such as lone surrogates; nothing is
    // appended then.
    U8_APPEND(buffer, length, 4, static_cast<UChar32>(c), error);
    if (!error) out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

// Drops the last code point.
void EraseLast(std::string& text) {
    if (text.empty()) return;
    // Walks back over continuation bytes (10xxxxxx) to the lead byte. For "a€", bytes 61 E2 82 AC,
    // i goes from 3 to 1 and the erase leaves "a".
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

void InputField::RegisterType() {
    // The static initialiser runs once, so repeated calls register once. The base type goes first
    // because InputField is registered as derived from it.
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<InputField, Selectable>("InputField");
        // An event argument that holds something other than a string is ignored.
        ControlMethods::Add("InputField", "set_text", [](Component& c, const EventArgument& a) {
            if (const std::string* s = std::get_if<std::string>(&a)) static_cast<InputField&>(c).SetText(*s);
        });
        return true;
    }();
    (void)registered;
}

void InputField::DeclareFields(FieldList<InputField>& fields) {
    fields.Add<std::string>("text", &InputField::GetText, [](InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); })
        .Add<int>("contentType", [](const InputField& f) { return static_cast<int>(f.contentType_); },
                  [](InputField& f, const int& v) { f.SetContentType(static_cast<ContentType>(std::clamp(v, 0, 9))); })
        .Add<int>("lineType", [](const InputField& f) { return static_cast<int>(f.lineType_); },
                  [](InputField& f, const int& v) { f.lineType_ = static_cast<LineType>(std::clamp(v, 0, 2)); })
        .Add<int>("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit);
    AddEventField(fields, "onValueChanged", &InputField::onValueChanged_);
    AddEventField(fields, "onEndEdit", &InputField::onEndEdit_);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    UpdateLabel();
}

// The listed types force a single line, which makes Return end the edit in ProcessTyping; the
// others keep the line type they had. Text already in the field is not filtered again, but the
// label is refreshed because masking depends on the type.
void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    if (type == ContentType::Password || type == ContentType::Pin || type == ContentType::IntegerNumber ||
        type == ContentType::DecimalNumber || type == ContentType::Alphanumeric || type == ContentType::Name ||
        type == ContentType::EmailAddress) {
        lineType_ = LineType::SingleLine;
    }
    UpdateLabel();
}

// Zero means no limit, and negative values become zero. Passing the current text through Set cuts
// it to the new limit and notifies listeners if that shortened it.
void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Set(text_, true);
}

// The limit counts UTF-16 units although the text is UTF-8. With a limit of 3, "a", an emoji and
// "b" measure 1, 2 and 1, so "a" and the emoji stay and "b" is cut. The loop stops at the first
// character that does not fit, so the result is a prefix of the input.
void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) {
        // Cut at whole characters so a surrogate pair is never split.
        std::string cut;
        int units = 0;
        for (const char32_t c : CodePoints(text)) {
            const int width = U16_LENGTH(c);
            if (units + width > characterLimit_) break;
            units += width;
            AppendUtf8(cut, c);
        }
        text = std::move(cut);
    }
    // Equal text ends here, so a listener that sets the same text again from the event does not
    // start a loop.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) {
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
            // One mask for every field: a password typed a letter a frame would make a fresh one each.
            thread_local std::string masked;
            // One asterisk per code point, not per byte: a two-byte "é" shows as one.
            masked.assign(CodePointCount(text_), '*');
            label->SetText(masked);
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

// Returns the character to append, possibly with its case changed, or 0 to refuse it. Characters
// are judged against the text before them, since typing only adds at the end.
char32_t InputField::Validate(const std::string& text, int position, char32_t c) const {
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            if (IsAsciiDigit(c)) return c;
            if (contentType_ == ContentType::IntegerNumber && c == U'-' && position == 0 && text.find('-') == std::string::npos) return c;
            return 0;
        case ContentType::DecimalNumber:
            if (IsAsciiDigit(c)) return c;
            if (c == U'-' && position == 0 && text.find('-') == std::string::npos) return c;
            // One separator of either kind: after "1.5" both '.' and ',' are refused.
            if ((c == U'.' || c == U',') && text.find_first_of(".,") == std::string::npos) return c;
            return 0;
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsAsciiDigit(c) ? c : 0;
        case ContentType::Name: {
            if (u_isalpha(static_cast<UChar32>(c))) {
                // Words start with a capital letter.
                const bool wordStart = text.empty() || text.back() == ' ';
                // Case is set from the preceding character alone, so typing "aNNA mARIA" gives
                // "Anna Maria".
                return static_cast<char32_t>(wordStart ? u_toupper(static_cast<UChar32>(c)) : u_tolower(static_cast<UChar32>(c)));
            }
            if (c == U' ' && !text.empty() && text.back() != ' ') return c;
            if (c == U'\'' && !text.empty() && text.back() != ' ' && text.back() != '\'') return c;
            return 0;
        }
        case ContentType::EmailAddress: {
            if (IsAsciiLetter(c) || IsAsciiDigit(c)) return c;
            if (c == U'@') return text.find('@') == std::string::npos ? c : 0;
            // A dot may neither come first nor follow another dot.
            if (c == U'.') return !text.empty() && text.back() != '.' ? c : 0;
            static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~";
            return kAllowed.find(c) != std::u32string_view::npos ? c : 0;
        }
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
        case ContentType::Custom:
            return c;
    }
    return c;
}

// Returns whether the text grew. The limit is tested with the width of the typed character: at
// position 3 of 4 a letter fits, but a character of two UTF-16 units does not. A validator, when
// set, replaces the content type's rules altogether.
bool InputField::Append(char32_t c) {
    const int position = TextGenerator::Utf16Length(text_);
    if (characterLimit_ > 0 && position + U16_LENGTH(c) > characterLimit_) return false;
    const char32_t accepted = validator_ ? validator_(text_, position, c) : Validate(text_, position, c);
    if (accepted == 0) return false;
    AppendUtf8(text_, accepted);
    return true;
}

// Works through the characters in order and reports them together: "ab" followed by a backspace
// gives one change event, with one letter added. Backspace takes a whole code point and does
// nothing on empty text.
void InputField::ProcessTyping(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    bool changed = false;
    for (const char32_t c : CodePoints(typed)) {
        if (c == U'\b') {
            if (!text_.empty()) {
                EraseLast(text_);
                changed = true;
            }
        } else if (c == U'\n' || c == U'\r') {
            if (lineType_ != LineType::MultiLineNewline) {
                // Pending changes are announced before the edit ends, so onValueChanged comes
                // ahead of onEndEdit. Characters after the Return are dropped.
                if (changed) {
                    UpdateLabel();
                    onValueChanged_.Invoke(text_);
                    changed = false;
                }
                DeactivateInputField();
                return;
            }
            // Append stands on the left so that it still runs once changed is true; the other way
            // round, the short circuit would lose characters.
            changed = Append(U'\n') || changed;
        } else if (c >= 0x20 || c == U'\t') {
            changed = Append(c) || changed;
        }
    }
    if (changed) {
        UpdateLabel();
        onValueChanged_.Invoke(text_);
    }
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns at once and
    // onEndEdit comes once for each time the field had focus.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    const Input& input = GetEngine().GetInput();
    std::string typed = input.InputString();
    // Return may be reported as a key without a character in the string. A newline is added only
    // when the string has none, so one press is not handled twice.
    if (input.ReturnPressed() && typed.find('\n') == std::string::npos && typed.find('\r') == std::string::npos) typed += '\n';
    ProcessTyping(typed);
    // The field took the keys: Return must not also submit.
    eventData.Use();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSubmit(BaseEventData&) {
    // Return ends the edit without deselecting the object here, so a later submit can bring the
    // focus back.
    if (!focused_) ActivateInputField();
}

}  // namespace engine::ui
