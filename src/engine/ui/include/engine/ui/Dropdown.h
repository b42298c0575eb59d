// A control that shows one of a list of options and, when opened, a list to pick another from.
// Opening builds "Dropdown List" from the template: one item per option named "Item " + index
// (and ": " + the option's text when it has one), each with a toggle and a drop-down item.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/Handle.h"
#include "engine/bundles/Sprite.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Image;
class RectTransform;
class Text;
class Toggle;

struct OptionData {
    std::string text;
    std::shared_ptr<const Sprite> image;
};

// Ties a list item to its toggle, text and picture.
class DropdownItem : public UIBehaviour, public PointerEnterHandler, public CancelHandler {
public:
    DropdownItem() { RegisterType(); }
    Toggle* GetToggle() const { return toggle_.Get(); }
    Text* GetText() const { return text_.Get(); }
    Image* GetImage() const { return image_.Get(); }
    void Bind(Toggle* toggle, Text* text, Image* image);
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    static void RegisterType();

private:
    Handle<Toggle> toggle_;
    Handle<Text> text_;
    Handle<Image> image_;
};

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
public:
    Dropdown() { RegisterType(); }
    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    RectTransform* Template() const { return template_.Get(); }
    void SetTemplate(RectTransform* rect) { template_ = rect; }
    Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* text);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);
    ControlEvent<int>& OnValueChanged() { return onValueChanged_; }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    SceneObject* List() const { return list_.Get(); }
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    static void DeclareFields(FieldList<Dropdown>& fields);
    static void RegisterType();

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);
    std::vector<OptionData> options_;
    int value_ = 0;
    Handle<RectTransform> template_;
    Handle<Text> captionText_;
    Handle<Image> captionImage_;
    Handle<SceneObject> list_;
    ControlEvent<int> onValueChanged_;
};

}  // namespace engine::ui
