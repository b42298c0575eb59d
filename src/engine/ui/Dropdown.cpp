/*
 * Shows one of a list of options in a caption and opens a list to pick another. Show clones the
 * template under the dropdown, clones its item once per option and listens to each item's toggle;
 * a toggle that switches on leads to OnSelectItem, which sets the value and hides the list.
 * Changes to the options or the value end in RefreshShownValue, which keeps the caption in step.
 * An open list is a snapshot: options changed meanwhile appear in it only after it is hidden and
 * shown again.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void DropdownItem::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<DropdownItem>("DropdownItem");
        return true;
    }();
    (void)registered;
}

void DropdownItem::Bind(Toggle* toggle, Text* text, Image* image) {
    toggle_ = toggle;
    text_ = text;
    image_ = image;
}

void DropdownItem::OnPointerEnter(PointerEventData&) {
    if (Toggle* t = toggle_.Get()) t->Select();
}

void DropdownItem::OnCancel(BaseEventData&) {
    // Show parents the list to the dropdown's own transform, so a search up from an item reaches
    // the dropdown that opened it.
    if (Dropdown* dropdown = GetSceneObject().GetComponentInParent<Dropdown>()) dropdown->Hide();
}

void Dropdown::RegisterType() {
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<Dropdown, Selectable>("Dropdown");
        ControlMethods::Add("Dropdown", "set_value", [](Component& c, const EventArgument& a) {
            // An argument that does not hold an int is ignored, and the value stays as it is.
            if (const int* v = std::get_if<int>(&a)) static_cast<Dropdown&>(c).SetValue(*v);
        });
        ControlMethods::Add("Dropdown", "Show", [](Component& c, const EventArgument&) { static_cast<Dropdown&>(c).Show(); });
        ControlMethods::Add("Dropdown", "Hide", [](Component& c, const EventArgument&) { static_cast<Dropdown&>(c).Hide(); });
        return true;
    }();
    (void)registered;
}

void Dropdown::DeclareFields(FieldList<Dropdown>& fields) {
    fields.Add<int>("value", &Dropdown::Value, [](Dropdown& d, const int& v) { d.SetValueWithoutNotify(v); })
        .Add<std::vector<std::string>>(
            "options",
            [](const Dropdown& d) {
                std::vector<std::string> texts;
                for (const auto& o : d.options_) texts.push_back(o.text);
                return texts;
            },
            [](Dropdown& d, const std::vector<std::string>& texts) {
                d.ClearOptions();
                d.AddOptions(texts);
            });
    AddEventField(fields, "onValueChanged", &Dropdown::onValueChanged_);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    Set(value_, false);
    // Set returns early when the index is unchanged, yet that index may now have another text or
    // sprite, so the caption is refreshed here in any case.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Assigned directly, so no change event is raised; options added afterwards show the first
    // one.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; with no options the value is 0.
    const int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    // Listeners run last, when the value and the caption already agree.
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Null when there are no options: the caption text is then emptied and the caption image
    // switched off.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<size_t>(value_)] : nullptr;
    if (Text* caption = captionText_.Get()) caption->SetText(shown != nullptr ? std::string_view(shown->text) : std::string_view());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(shown != nullptr ? shown->image : nullptr);
        image->SetEnabled(shown != nullptr && shown->image != nullptr);
    }
}

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    RectTransform* templ = template_.Get();
    if (templ == nullptr) {
        Log::Error("The dropdown template is not assigned. The template needs to be assigned and must have a child "
                   "GameObject with a Toggle component serving as the item.");
        return;
    }
    Engine& engine = GetEngine();
    // All work is done on a clone, so the template stays unchanged for the next Show.
    SceneObject& list = engine.Clone(templ->GetSceneObject(), &GetTransform(), false);
    list.SetName("Dropdown List");
    list.SetActive(true);
    list_ = &list;
    // The template's first toggle is the item every option copies; without one the items are bare.
    Toggle* itemToggle = list.GetComponentInChildren<Toggle>(true);
    SceneObject* itemTemplate = itemToggle != nullptr ? &itemToggle->GetSceneObject() : nullptr;
    // Items go beside the item they are copied from, inside whatever container the template holds
    // it in.
    Transform* itemParent = itemTemplate != nullptr ? itemTemplate->GetTransform().Parent() : &list.GetTransform();
    for (size_t i = 0; i < options_.size(); ++i) {
        const OptionData& option = options_[i];
        SceneObject& item = itemTemplate != nullptr ? engine.Clone(*itemTemplate, itemParent, false) : engine.CreateObject("", itemParent);
        std::string name = "Item " + std::to_string(i);
        if (!option.text.empty()) name += ": " + option.text;
        item.SetName(name);
        item.SetActive(true);
        EnsureRectTransform(item);
        Toggle* toggle = item.GetComponent<Toggle>();
        if (toggle == nullptr) toggle = &item.AddComponent<Toggle>();
        Text* text = item.GetComponentInChildren<Text>();
        Image* image = nullptr;
        for (Image* candidate : item.GetComponentsInChildren<Image>()) {
            // The toggle's own target graphic is skipped so that the option's sprite does not
            // replace it. Of several other images the last one found is used.
            if (candidate != toggle->TargetGraphic()) image = candidate;
        }
        auto& dropdownItem = item.AddComponent<DropdownItem>();
        dropdownItem.Bind(toggle, text, image);
        if (text != nullptr) text->SetText(option.text);
        if (image != nullptr) image->SetSprite(option.image);
        // Marks the current option silently and before the listener is added; a notification here
        // would select an item and hide the list while it is being built.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        const int index = static_cast<int>(i);
        // Switching off is ignored, so only the item being turned on sets the value. The index is
        // captured by value, giving each item its own.
        toggle->OnValueChanged().AddListener([this, index](bool on) {
            if (on) OnSelectItem(index);
        });
    }
    // Switched off only after the loop, since each item is cloned from it. It would otherwise show
    // as an extra row: three options would give four.
    if (itemTemplate != nullptr) itemTemplate->SetActive(false);
}

void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
}

// Also runs with no list open, for example on cancel, and then just selects the dropdown. The
// handle is cleared at once, whenever the destruction takes effect.
void Dropdown::Hide() {
    if (SceneObject* list = list_.Get()) Object::Destroy(list);
    list_ = nullptr;
    Select();
}

void Dropdown::OnPointerClick(PointerEventData&) { Show(); }
void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace engine::ui
