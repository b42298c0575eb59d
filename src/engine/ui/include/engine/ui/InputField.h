// A text the player types into while it is selected. Typing comes from the input service's typed
// text; each character passes the content type's rule (or the validation hook, which answers the
// character to insert, a substitute, or 0 to refuse it) and the character limit. Positions and
// lengths count UTF-16 code units; the text is kept as UTF-8.
#pragma once
#include <functional>
#include <string>
#include "engine/Handle.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9
};
enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable, public UpdateSelectedHandler, public PointerClickHandler, public SubmitHandler {
public:
    // (text so far, insertion position in UTF-16 units, the typed character) -> the character.
    using Validator = std::function<char32_t(const std::string& text, int position, char32_t character)>;

    InputField() { RegisterType(); }
    const std::string& GetText() const { return text_; }
    // Sets the text as given (cut to the limit), without the typing rules.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* graphic);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    LineType GetLineType() const { return lineType_; }
    void SetLineType(LineType type) { lineType_ = type; }
    // In UTF-16 units; 0 for none.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    void SetOnValidateInput(Validator validator) { validator_ = std::move(validator); }
    bool IsFocused() const { return focused_; }
    ControlEvent<std::string>& OnValueChanged() { return onValueChanged_; }
    ControlEvent<std::string>& OnEndEdit() { return onEndEdit_; }

    void ActivateInputField();
    void DeactivateInputField();
    // Applies typed text as the focused field would (also what the frame's typing does).
    void ProcessTyping(const std::string& typed);

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    static void DeclareFields(FieldList<InputField>& fields);
    static void RegisterType();

protected:
    // The character to insert for the content type's rule, or 0 to refuse it.
    virtual char32_t Validate(const std::string& text, int position, char32_t character) const;

private:
    void Set(std::string text, bool notify);
    bool Append(char32_t character);
    void UpdateLabel();
    std::string text_;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    Validator validator_;
    bool focused_ = false;
    ControlEvent<std::string> onValueChanged_;
    ControlEvent<std::string> onEndEdit_;
};

}  // namespace engine::ui
