/*
 * Keeps registered panels inside the usable part of the screen. Update waits for the client,
 * learns the paddings once from the platform and the Lua function "ConfirmSafeArea", then
 * reapplies them to the known panels whenever the orientation changes. Panels registered before
 * that first run are only listed; later ones are adapted at once with the padding last applied.
 * Paddings are ordered left, top, right, bottom throughout. A platform padding of zero switches
 * the component off, and Register then ignores new panels.
 */
#include "ui/UISizeAdapter.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <glm/common.hpp>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "scripting/LuaScriptMgr.h"
#include "ui/GNewUITools.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UiServices.h"

namespace client {

namespace ui = engine::ui;

namespace {

std::string PaddingText(const glm::vec4& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f, %.1f)", p.x, p.y, p.z, p.w);
  return text;
}

}  // namespace

void UISizeAdapter::DeclareFields(engine::FieldList<UISizeAdapter>& fields) { fields.Add("ThisPanel", &UISizeAdapter::ThisPanel); }

void UISizeAdapter::Awake() {
  instance_ = this;
  GNewUIBase::Awake();
}

void UISizeAdapter::OnSafeInit() {
  // A rectangle assigned through the field wins; the component's own is only the fallback.
  if (ThisPanel.Get() == nullptr) ThisPanel = &EnsureOwnRect(GetSceneObject());
}

void UISizeAdapter::OnDestroy() {
  ThisPanel = nullptr;
  _KnownUI.clear();
  // Another adapter may have taken over the instance since, and its entry must survive this one's
  // destruction.
  if (instance_.Get() == this) instance_ = nullptr;
}

glm::vec4 UISizeAdapter::GetSafePadding() const {
  const float notch = UiServices::NotchHeight ? UiServices::NotchHeight() : 0.0f;
  return {notch, 0.0f, 0.0f, 0.0f};
}

glm::vec4 UISizeAdapter::CurSafePadding() const {
  // Slot 1 serves LandscapeRight; every other orientation, Unknown included, reads slot 0.
  return _SafePadding[_curScreenOri == engine::ScreenOrientation::LandscapeRight ? 1 : 0];
}

void UISizeAdapter::SetCurSafePadding(const glm::vec4& p) {
  _SafePadding[0] = p;
  // Turning the screen round swaps left and right: (40, 0, 10, 20) is stored here as (10, 0, 40,
  // 20).
  _SafePadding[1] = {p.z, p.y, p.x, p.w};
}

void UISizeAdapter::ChangeDevice() {
  SetCurSafePadding(glm::vec4(0.0f));
  _FirstRun = true;
  _curScreenOri = engine::ScreenOrientation::Unknown;
  // LearnPaddings may have switched the component off for the previous device, and Update has to
  // run again to learn anew.
  SetEnabled(true);
}

void UISizeAdapter::Update() {
  // When no hook is installed, the client counts as ready.
  if (UiServices::IsClientInited && !UiServices::IsClientInited()) return;
  if (_FirstRun) {
    _FirstRun = false;
    LearnPaddings();
    // LearnPaddings has just switched the component off if there is nothing to pad.
    if (!Enabled()) return;
  }
  const engine::ScreenOrientation orientation = GetEngine().GetSystemInfo().orientation;
  if (orientation != _curScreenOri) {
    // Must precede ApplyPaddings, because CurSafePadding picks its slot by this value.
    _curScreenOri = orientation;
    ApplyPaddings();
  }
}

void UISizeAdapter::LearnPaddings() {
  SafeInit();
  const glm::vec4 platform = GetSafePadding();
  if (platform == glm::vec4(0.0f)) {
    SetEnabled(false);
    return;
  }
  const auto* scaler = GetSceneObject().GetComponentInParent<ui::CanvasScaler>(true);
  if (scaler == nullptr) return;
  const int screenWidth = GetEngine().GetSystemInfo().screenWidth;
  const auto* scalerRect = dynamic_cast<const ui::RectTransform*>(&scaler->GetTransform());
  // A zero-width screen would make the ratio infinite; it counts as one-to-one.
  const float ratio = scalerRect != nullptr && screenWidth > 0 ? scalerRect->GetRect().width / static_cast<float>(screenWidth) : 1.0f;
  if (!LuaScriptMgr::HasInstance()) return;
  std::optional<LuaValues> results;
  try {
    results = LuaScriptMgr::Instance().CallLuaFunction(
        "ConfirmSafeArea", {static_cast<double>(platform.x), static_cast<double>(platform.y), static_cast<double>(platform.z),
                            static_cast<double>(platform.w), GetEngine().GetSystemInfo().deviceModel, 2.0});
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    return;
  }
  if (!results) return;
  // The answer is collected in a local, so a short or non-numeric one leaves the stored paddings
  // untouched. Values past the fourth are ignored.
  glm::vec4 confirmed{0.0f};
  for (int i = 0; i < 4; ++i) {
    const double* number = i < static_cast<int>(results->size()) ? std::get_if<double>(&(*results)[static_cast<std::size_t>(i)]) : nullptr;
    if (number == nullptr) {
      NiloDebuger::LogError("ConfirmSafeArea must answer four numbers (left, top, right, bottom)");
      return;
    }
    confirmed[i] = static_cast<float>(*number);
  }
  // Converts screen pixels to canvas units: a canvas 1920 wide on a 960 pixel screen has ratio 2,
  // so a padding of 44 becomes 88.
  SetCurSafePadding(confirmed * ratio);
}

void UISizeAdapter::SweepDestroyed() {
  std::erase_if(_KnownUI, [](const engine::Handle<InteractableUIHolder>& h) { return h.Get() == nullptr; });
}

void UISizeAdapter::ApplyPaddings() {
  const glm::vec4 padding = CurSafePadding();
  NiloDebuger::Log("[UI] ApplySafeArea " + PaddingText(padding));
  SweepDestroyed();
  for (const auto& known : _KnownUI) {
    if (InteractableUIHolder* holder = known.Get()) Adapt(*holder, padding);
  }
  _LastUsingSafePadding = padding;
}

void UISizeAdapter::Register(engine::SceneObject* panel) {
  SafeInit();
  if (!Enabled() || panel == nullptr) return;
  // Sweeping waits until the list outgrows the limit. If it is still nearly full afterwards, the
  // limit rises: at limit 20, 21 entries swept down to 15 raise it to 30, while 8 survivors leave
  // it at 20.
  if (static_cast<int>(_KnownUI.size()) > _MaxCleanCount) {
    SweepDestroyed();
    if (_MaxCleanCount < 100 && static_cast<int>(_KnownUI.size()) > _MaxCleanCount - 10) _MaxCleanCount += 10;
  }
  auto* holder = panel->GetComponent<InteractableUIHolder>();
  if (holder == nullptr) return;
  const engine::Handle<InteractableUIHolder> handle(holder);
  if (std::find(_KnownUI.begin(), _KnownUI.end(), handle) != _KnownUI.end()) return;
  _KnownUI.push_back(handle);
  // The paddings are not learned yet; Update's first pass will reach this panel through the list.
  if (_FirstRun) return;
  Adapt(*holder, _LastUsingSafePadding);
}

void UISizeAdapter::UnRegister(engine::SceneObject* panel) {
  if (panel != nullptr) {
    const auto found = std::find_if(_KnownUI.begin(), _KnownUI.end(), [panel](const auto& h) {
      return h.Get() != nullptr && &h.Get()->GetSceneObject() == panel;
    });
    if (found != _KnownUI.end()) _KnownUI.erase(found);
  }
  SweepDestroyed();
}

void UISizeAdapter::Adapt(InteractableUIHolder& holder, const glm::vec4& p) const {
  ui::RectTransform* adapter = ThisPanel.Get();
  for (const PanelInfo& info : holder.PanelInfoList) {
    engine::SceneObject* panel = info.Panel.Get();
    if (info.IsIgnoreResizng || panel == nullptr) continue;
    ui::RectTransform& rect = EnsureOwnRect(*panel);
    auto* parent = dynamic_cast<ui::RectTransform*>(rect.Parent());
    if (parent == nullptr) continue;
    if (info.IsKeptFullScreen) {
      // A panel directly under the adapter already has the right parent rectangle to fill.
      if (parent == adapter || adapter == nullptr) continue;
      const ui::Rect a = GNewUITools::GetRelativeRect(parent, adapter);
      const ui::Rect s = parent->GetRect();
      rect.SetAnchorMin({0.0f, 0.0f});
      rect.SetAnchorMax({1.0f, 1.0f});
      // The offsets stretch the panel over the adapter's area without changing its parent. If the
      // parent starts at x -900 and the adapter at -960, the left offset is -60.
      rect.SetOffsetMin(a.Min() - s.Min());
      rect.SetOffsetMax(a.Max() - s.Max());
      continue;
    }
    const glm::vec2 min = rect.AnchorMin();
    const glm::vec2 max = rect.AnchorMax();
    // Starts from the recorded offsets, not the current ones, so repeated calls do not add up. The
    // anchor blends the two sides: with 60 left and 20 right, anchor 0 moves by 60, anchor 1 by
    // -20 and 0.5 by 20.
    rect.SetOffsetMin(info.OffsetMin + glm::vec2(glm::mix(p.x, -p.z, min.x), glm::mix(p.w, -p.y, min.y)));
    rect.SetOffsetMax(info.OffsetMax + glm::vec2(glm::mix(p.x, -p.z, max.x), glm::mix(p.w, -p.y, max.y)));
  }
}

}  // namespace client
