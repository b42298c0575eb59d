/*
 * Exposes the engine's UI widgets to Lua scripts as class tables with fields and methods. Small
 * free functions adapt widget members to types Lua can carry, and constant tables pair those
 * functions with the names scripts use. UiClassesWrap::Register first registers the engine's UI
 * types, then walks the classes in base-first order and hands each one's tables to the script
 * manager through Bind. The LuaClassOf definitions look classes up under the same names, so a
 * widget's C++ type and its Lua table resolve through one BoundClasses entry.
 */
#include "scripting/UiClassesWrap.h"

#include <algorithm>
#include <span>
#include <string>

#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "engine/ui/UiTypes.h"

namespace client {
namespace {

namespace ui = engine::ui;

// Colours cross in r, g, b, a order in both directions, so a value read by a script and written
// back unchanged keeps its channels. Both helpers must keep the same order, since the text and
// image colour accessors share them.
LuaColor ToLua(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }
glm::vec4 FromLua(const LuaColor& c) { return {c.r, c.g, c.b, c.a}; }

// UIBehaviour
bool IsActive(ui::UIBehaviour* b) { return b->IsActive(); }

// RectTransform
glm::vec2 GetAnchoredPosition(ui::RectTransform* r) { return r->AnchoredPosition(); }
void SetAnchoredPosition(ui::RectTransform* r, glm::vec2 v) { r->SetAnchoredPosition(v); }
glm::vec3 GetAnchoredPosition3D(ui::RectTransform* r) { return r->AnchoredPosition3D(); }
void SetAnchoredPosition3D(ui::RectTransform* r, glm::vec3 v) { r->SetAnchoredPosition3D(v); }
glm::vec2 GetSizeDelta(ui::RectTransform* r) { return r->SizeDelta(); }
void SetSizeDelta(ui::RectTransform* r, glm::vec2 v) { r->SetSizeDelta(v); }
glm::vec2 GetAnchorMin(ui::RectTransform* r) { return r->AnchorMin(); }
void SetAnchorMin(ui::RectTransform* r, glm::vec2 v) { r->SetAnchorMin(v); }
glm::vec2 GetAnchorMax(ui::RectTransform* r) { return r->AnchorMax(); }
void SetAnchorMax(ui::RectTransform* r, glm::vec2 v) { r->SetAnchorMax(v); }
glm::vec2 GetPivot(ui::RectTransform* r) { return r->Pivot(); }
void SetPivot(ui::RectTransform* r, glm::vec2 v) { r->SetPivot(v); }
glm::vec2 GetOffsetMin(ui::RectTransform* r) { return r->OffsetMin(); }
void SetOffsetMin(ui::RectTransform* r, glm::vec2 v) { r->SetOffsetMin(v); }
glm::vec2 GetOffsetMax(ui::RectTransform* r) { return r->OffsetMax(); }
void SetOffsetMax(ui::RectTransform* r, glm::vec2 v) { r->SetOffsetMax(v); }
// Copies the engine rectangle into the Lua value type member by member, in the order x, y, width,
// height. The script gets a snapshot: changing it does not move the widget, and the rect field has
// no setter.
LuaRect GetRect(ui::RectTransform* r) {
  const ui::Rect rect = r->GetRect();
  return {rect.x, rect.y, rect.width, rect.height};
}
void SetSizeWithCurrentAnchors(ui::RectTransform* r, int axis, float size) { r->SetSizeWithCurrentAnchors(axis, size); }

// Canvas
int GetSortingOrder(ui::Canvas* c) { return c->SortingOrder(); }
void SetSortingOrder(ui::Canvas* c, int v) { c->SetSortingOrder(v); }
int GetSortingLayerID(ui::Canvas* c) { return c->SortingLayerID(); }
void SetSortingLayerID(ui::Canvas* c, int v) { c->SetSortingLayerID(v); }
bool GetOverrideSorting(ui::Canvas* c) { return c->OverrideSorting(); }
void SetOverrideSorting(ui::Canvas* c, bool v) { c->SetOverrideSorting(v); }
// Enums cross to Lua as plain integers, so the numeric values of RenderMode are part of what
// scripts depend on. The same holds for content type, alignment, image type and fill method below.
int GetRenderMode(ui::Canvas* c) { return static_cast<int>(c->GetRenderMode()); }
// A script can pass any integer, so it is clamped before the cast: 7 becomes 2 and -1 becomes 0.
// The upper bound is written by hand and has to be raised if scripts are to reach a further
// enumerator.
void SetRenderMode(ui::Canvas* c, int v) { c->SetRenderMode(static_cast<ui::RenderMode>(std::clamp(v, 0, 2))); }
float GetScaleFactor(ui::Canvas* c) { return c->ScaleFactor(); }
bool GetIsRootCanvas(ui::Canvas* c) { return c->IsRootCanvas(); }

// Selectable and controls
bool GetInteractable(ui::Selectable* s) { return s->Interactable(); }
void SetInteractable(ui::Selectable* s, bool v) { s->SetInteractable(v); }
void Select(ui::Selectable* s) { s->Select(); }
bool GetIsOn(ui::Toggle* t) { return t->IsOn(); }
void SetIsOn(ui::Toggle* t, bool v) { t->SetIsOn(v); }
float GetSliderValue(ui::Slider* s) { return s->Value(); }
void SetSliderValue(ui::Slider* s, float v) { s->SetValue(v); }
float GetMinValue(ui::Slider* s) { return s->MinValue(); }
void SetMinValue(ui::Slider* s, float v) { s->SetMinValue(v); }
float GetMaxValue(ui::Slider* s) { return s->MaxValue(); }
void SetMaxValue(ui::Slider* s, float v) { s->SetMaxValue(v); }
bool GetWholeNumbers(ui::Slider* s) { return s->WholeNumbers(); }
void SetWholeNumbers(ui::Slider* s, bool v) { s->SetWholeNumbers(v); }
float GetNormalizedValue(ui::Slider* s) { return s->NormalizedValue(); }
void SetNormalizedValue(ui::Slider* s, float v) { s->SetNormalizedValue(v); }
float GetBarValue(ui::Scrollbar* s) { return s->Value(); }
void SetBarValue(ui::Scrollbar* s, float v) { s->SetValue(v); }
float GetBarSize(ui::Scrollbar* s) { return s->Size(); }
void SetBarSize(ui::Scrollbar* s, float v) { s->SetSize(v); }
int GetSteps(ui::Scrollbar* s) { return s->NumberOfSteps(); }
void SetSteps(ui::Scrollbar* s, int v) { s->SetNumberOfSteps(v); }
// The text is pushed straight from the widget: a script reading it every frame copies nothing.
std::string_view GetFieldText(ui::InputField* f) { return f->GetText(); }
// Takes its own string and moves it into the call, so the characters are not copied a second time
// at this step.
void SetFieldText(ui::InputField* f, std::string v) { f->SetText(std::move(v)); }
int GetCharacterLimit(ui::InputField* f) { return f->CharacterLimit(); }
void SetCharacterLimit(ui::InputField* f, int v) { f->SetCharacterLimit(v); }
int GetContentType(ui::InputField* f) { return static_cast<int>(f->GetContentType()); }
// Out-of-range numbers are pulled to the nearest end instead of raising an error: 12 becomes 9, -3
// becomes 0.
void SetContentType(ui::InputField* f, int v) { f->SetContentType(static_cast<ui::ContentType>(std::clamp(v, 0, 9))); }
bool GetIsFocused(ui::InputField* f) { return f->IsFocused(); }
void ActivateInputField(ui::InputField* f) { f->ActivateInputField(); }
void DeactivateInputField(ui::InputField* f) { f->DeactivateInputField(); }

// Text
std::string_view GetText(ui::Text* t) { return t->GetText(); }
// Unlike SetFieldText, this passes a borrowed view on, so no string is built here when a script
// changes a label.
void SetText(ui::Text* t, std::string_view v) { t->SetText(v); }
int GetFontSize(ui::Text* t) { return t->FontSize(); }
void SetFontSize(ui::Text* t, int v) { t->SetFontSize(v); }
int GetAlignment(ui::Text* t) { return static_cast<int>(t->Alignment()); }
// Nine values are accepted, 0 to 8; a script passing 9 gets the same alignment as one passing 8.
void SetAlignment(ui::Text* t, int v) { t->SetAlignment(static_cast<ui::TextAnchor>(std::clamp(v, 0, 8))); }
bool GetRichText(ui::Text* t) { return t->SupportRichText(); }
void SetRichText(ui::Text* t, bool v) { t->SetSupportRichText(v); }
float GetLineSpacing(ui::Text* t) { return t->LineSpacing(); }
void SetLineSpacing(ui::Text* t, float v) { t->SetLineSpacing(v); }
// The colour goes through ToLua and FromLua because glm::vec4 is the widget's type while LuaColor
// is the type the glue exchanges with scripts.
LuaColor GetTextColor(ui::Text* t) { return ToLua(t->Color()); }
void SetTextColor(ui::Text* t, LuaColor c) { t->SetColor(FromLua(c)); }
float GetPreferredWidth(ui::Text* t) { return t->PreferredWidth(); }
float GetPreferredHeight(ui::Text* t) { return t->PreferredHeight(); }

// Image
LuaColor GetImageColor(ui::Image* i) { return ToLua(i->Color()); }
void SetImageColor(ui::Image* i, LuaColor c) { i->SetColor(FromLua(c)); }
float GetFillAmount(ui::Image* i) { return i->FillAmount(); }
void SetFillAmount(ui::Image* i, float v) { i->SetFillAmount(v); }
int GetImageType(ui::Image* i) { return static_cast<int>(i->Type()); }
void SetImageType(ui::Image* i, int v) { i->SetType(static_cast<ui::ImageType>(std::clamp(v, 0, 3))); }
int GetFillMethod(ui::Image* i) { return static_cast<int>(i->GetFillMethod()); }
// Accepts 0 to 4, one more value than the image type above; each clamp bound belongs to its own
// enum and they cannot be shared.
void SetFillMethod(ui::Image* i, int v) { i->SetFillMethod(static_cast<ui::FillMethod>(std::clamp(v, 0, 4))); }
bool GetRaycastTarget(ui::Image* i) { return i->RaycastTarget(); }
void SetRaycastTarget(ui::Image* i, bool v) { i->SetRaycastTarget(v); }
bool GetPreserveAspect(ui::Image* i) { return i->PreserveAspect(); }
void SetPreserveAspect(ui::Image* i, bool v) { i->SetPreserveAspect(v); }
void SetNativeSize(ui::Image* i) { i->SetNativeSize(); }

// GraphicRaycaster
bool GetIgnoreReversed(ui::GraphicRaycaster* r) { return r->IgnoreReversedGraphics(); }
void SetIgnoreReversed(ui::GraphicRaycaster* r, bool v) { r->SetIgnoreReversedGraphics(v); }

// The field name is used twice: as the row's key and as a template argument, so each field gets
// its own accessor instantiation that knows its name at compile time. The get and set arguments
// must each name a single function, because an overloaded name would leave the address ambiguous.
#define GS(name, get, set) {name, &LuaGlue::Getter<name, &get>, &LuaGlue::Setter<name, &set>}
// For fields with no Set function: the setter slot is left null, which is how a row differs from
// one made by GS.
#define G(name, get) {name, &LuaGlue::Getter<name, &get>, nullptr}

// Method takes only the function, not the name, so the script-visible name of a method lives
// solely in the row's string.
const LuaMethod kUIBehaviourMethods[] = {{"IsActive", &LuaGlue::Method<&IsActive>}};

const LuaMethod kRectMethods[] = {{"SetSizeWithCurrentAnchors", &LuaGlue::Method<&SetSizeWithCurrentAnchors>}};
// Keys are what scripts type, so renaming one breaks scripts although the C++ still compiles. Only
// rect is without a setter; position, size, anchors, pivot and offsets can all be written.
const LuaField kRectFields[] = {
    GS("anchoredPosition", GetAnchoredPosition, SetAnchoredPosition),
    GS("anchoredPosition3D", GetAnchoredPosition3D, SetAnchoredPosition3D),
    GS("sizeDelta", GetSizeDelta, SetSizeDelta),
    GS("anchorMin", GetAnchorMin, SetAnchorMin),
    GS("anchorMax", GetAnchorMax, SetAnchorMax),
    GS("pivot", GetPivot, SetPivot),
    GS("offsetMin", GetOffsetMin, SetOffsetMin),
    GS("offsetMax", GetOffsetMax, SetOffsetMax),
    G("rect", GetRect),
};

// scaleFactor and isRootCanvas are exposed for reading only, while the sorting fields and
// renderMode go both ways.
const LuaField kCanvasFields[] = {
    GS("sortingOrder", GetSortingOrder, SetSortingOrder),
    GS("sortingLayerID", GetSortingLayerID, SetSortingLayerID),
    GS("overrideSorting", GetOverrideSorting, SetOverrideSorting),
    GS("renderMode", GetRenderMode, SetRenderMode),
    G("scaleFactor", GetScaleFactor),
    G("isRootCanvas", GetIsRootCanvas),
};

const LuaMethod kSelectableMethods[] = {{"Select", &LuaGlue::Method<&Select>}};
// interactable is listed here alone and not repeated in the tables of the individual controls;
// sharing it between classes is left to the base link that Bind passes on.
const LuaField kSelectableFields[] = {GS("interactable", GetInteractable, SetInteractable)};
const LuaField kToggleFields[] = {GS("isOn", GetIsOn, SetIsOn)};
const LuaField kSliderFields[] = {
    GS("value", GetSliderValue, SetSliderValue),
    GS("minValue", GetMinValue, SetMinValue),
    GS("maxValue", GetMaxValue, SetMaxValue),
    GS("wholeNumbers", GetWholeNumbers, SetWholeNumbers),
    GS("normalizedValue", GetNormalizedValue, SetNormalizedValue),
};
// The keys value and size are free to match those of other classes, as each table belongs to one
// class. The C++ functions behind them share one namespace, hence GetBarValue here beside
// GetSliderValue.
const LuaField kScrollbarFields[] = {
    GS("value", GetBarValue, SetBarValue),
    GS("size", GetBarSize, SetBarSize),
    GS("numberOfSteps", GetSteps, SetSteps),
};
const LuaMethod kInputFieldMethods[] = {
    {"ActivateInputField", &LuaGlue::Method<&ActivateInputField>},
    {"DeactivateInputField", &LuaGlue::Method<&DeactivateInputField>},
};
// isFocused has no setter; a script changes focus through the ActivateInputField and
// DeactivateInputField methods in the table above.
const LuaField kInputFieldFields[] = {
    GS("text", GetFieldText, SetFieldText),
    GS("characterLimit", GetCharacterLimit, SetCharacterLimit),
    GS("contentType", GetContentType, SetContentType),
    G("isFocused", GetIsFocused),
};
// The preferred sizes are read-only results of the widget, so a script wanting a different size
// goes through the RectTransform fields.
const LuaField kTextFields[] = {
    GS("text", GetText, SetText),
    GS("fontSize", GetFontSize, SetFontSize),
    GS("alignment", GetAlignment, SetAlignment),
    GS("supportRichText", GetRichText, SetRichText),
    GS("lineSpacing", GetLineSpacing, SetLineSpacing),
    GS("color", GetTextColor, SetTextColor),
    G("preferredWidth", GetPreferredWidth),
    G("preferredHeight", GetPreferredHeight),
};
const LuaMethod kImageMethods[] = {{"SetNativeSize", &LuaGlue::Method<&SetNativeSize>}};
const LuaField kImageFields[] = {
    GS("color", GetImageColor, SetImageColor),
    GS("fillAmount", GetFillAmount, SetFillAmount),
    GS("type", GetImageType, SetImageType),
    GS("fillMethod", GetFillMethod, SetFillMethod),
    GS("raycastTarget", GetRaycastTarget, SetRaycastTarget),
    GS("preserveAspect", GetPreserveAspect, SetPreserveAspect),
};
const LuaField kRaycasterFields[] = {GS("ignoreReversedGraphics", GetIgnoreReversed, SetIgnoreReversed)};

#undef GS
#undef G

// Finds the class by name and takes both its Lua path and its base from the BoundClasses entry, so
// neither is repeated at the call sites. Empty spans are fine for a class that adds nothing of its
// own. The spans refer to namespace-scope arrays, which outlive the call.
void Bind(lua_State* L, std::string_view name, std::span<const LuaMethod> methods, std::span<const LuaField> fields) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, fields, type.base);
}

}  // namespace

// Defines the Type member for one widget class; the lookup by name is repeated on each call. There
// is no template<> prefix because these are members of explicit specializations, which must
// already be declared by an included header.
#define CLIENT_UI_CLASS_TYPE(Cls, Name) \
  const HostClass& LuaClassOf<Cls>::Type() { return BoundClasses::Get(Name); }
// Each string must match the name given to Bind in Register, or the C++ type and the Lua table
// would refer to different entries. Behaviour and ScriptComponent are absent here and are bound by
// name only.
CLIENT_UI_CLASS_TYPE(engine::ui::UIBehaviour, "UIBehaviour")
CLIENT_UI_CLASS_TYPE(engine::ui::RectTransform, "RectTransform")
CLIENT_UI_CLASS_TYPE(engine::ui::Canvas, "Canvas")
CLIENT_UI_CLASS_TYPE(engine::ui::Selectable, "Selectable")
CLIENT_UI_CLASS_TYPE(engine::ui::Button, "Button")
CLIENT_UI_CLASS_TYPE(engine::ui::Toggle, "Toggle")
CLIENT_UI_CLASS_TYPE(engine::ui::Slider, "Slider")
CLIENT_UI_CLASS_TYPE(engine::ui::Scrollbar, "Scrollbar")
CLIENT_UI_CLASS_TYPE(engine::ui::InputField, "InputField")
CLIENT_UI_CLASS_TYPE(engine::ui::Text, "Text")
CLIENT_UI_CLASS_TYPE(engine::ui::Image, "Image")
CLIENT_UI_CLASS_TYPE(engine::ui::GraphicRaycaster, "GraphicRaycaster")
#undef CLIENT_UI_CLASS_TYPE

void UiClassesWrap::Register(lua_State* L) {
  // The scripts name UI types by class id before any may have been made.
  engine::ui::RegisterUiTypes();
  // Bases first: a class table's base must exist when it is made.
  Bind(L, "Behaviour", {}, {});
  Bind(L, "ScriptComponent", {}, {});
  Bind(L, "UIBehaviour", kUIBehaviourMethods, {});
  // Comes before the controls below. Before moving a line or adding a class, check the base
  // recorded in its BoundClasses entry and keep that base's Bind call earlier.
  Bind(L, "Selectable", kSelectableMethods, kSelectableFields);
  // Button adds no members, but it is still bound so that scripts find a class table for it.
  Bind(L, "Button", {}, {});
  Bind(L, "Toggle", {}, kToggleFields);
  Bind(L, "Slider", {}, kSliderFields);
  Bind(L, "Scrollbar", {}, kScrollbarFields);
  Bind(L, "InputField", kInputFieldMethods, kInputFieldFields);
  Bind(L, "Text", {}, kTextFields);
  Bind(L, "Image", kImageMethods, kImageFields);
  Bind(L, "GraphicRaycaster", {}, kRaycasterFields);
  Bind(L, "Canvas", {}, kCanvasFields);
  Bind(L, "RectTransform", kRectMethods, kRectFields);
}

}  // namespace client
