/*
 * Registers the UI component types, and one data asset type, through a single call. The work is
 * done by each class's own RegisterType; what this function adds is their order.
 */
#include "engine/ui/UiTypes.h"

#include "engine/bundles/DataAsset.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterUiTypes() {
    // Bases before the types derived from them.
    RectTransform::RegisterType();
    Canvas::RegisterType();
    CanvasScaler::RegisterType();
    CanvasGroup::RegisterType();
    RectMask2D::RegisterType();
    Graphic::RegisterType();
    MaskableGraphic::RegisterType();
    Image::RegisterType();
    RawImage::RegisterType();
    Text::RegisterType();
    Shadow::RegisterType();
    Outline::RegisterType();
    // Must stay ahead of Toggle, which names Selectable as its base when it registers. A new
    // control belongs after the line of the type it derives from.
    Selectable::RegisterType();
    Button::RegisterType();
    Toggle::RegisterType();
    ToggleGroup::RegisterType();
    Slider::RegisterType();
    Scrollbar::RegisterType();
    Dropdown::RegisterType();
    DropdownItem::RegisterType();
    InputField::RegisterType();
    ScrollRect::RegisterType();
    LayoutElement::RegisterType();
    HorizontalLayoutGroup::RegisterType();
    VerticalLayoutGroup::RegisterType();
    GridLayoutGroup::RegisterType();
    ContentSizeFitter::RegisterType();
    AspectRatioFitter::RegisterType();
    EventSystem::RegisterType();
    StandaloneInputModule::RegisterType();
    GraphicRaycaster::RegisterType();
    // ColorBlock goes into the data asset table under this name, not through a RegisterType of its
    // own, so this line runs again on every call of the function.
    DataAssetTypes::Register<ColorBlock>("ColorBlock");
}

}  // namespace engine::ui
