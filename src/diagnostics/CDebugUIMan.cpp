#include "diagnostics/CDebugUIMan.h"

#include <string>

#include "core/NiloText.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"

namespace client {
namespace {

constexpr glm::vec4 kSlow{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFair{1.0f, 0.9215686f, 0.01568628f, 1.0f};
constexpr glm::vec4 kSmooth{0.0f, 1.0f, 0.0f, 1.0f};

// Two decimals with no digit before the point when the rate is below one (".50"), as testers
// know the label.
std::string RateText(float fps) {
  std::string text = NiloText::Format("{0:f2}", fps);
  if (text.starts_with("0.")) text.erase(0, 1);
  return text;
}

}  // namespace

CDebugUIMan::CDebugUIMan() { RegisterType(); }

void CDebugUIMan::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CDebugUIMan>("CDebugUIMan");
    return true;
  }();
  (void)registered;
}

void CDebugUIMan::DeclareFields(engine::FieldList<CDebugUIMan>& fields) {
  fields.Add("IsDebugInfoDisplay", &CDebugUIMan::IsDebugInfoDisplay)
      .Add("PanelRoot", &CDebugUIMan::PanelRoot)
      .Add("FPSLabel", &CDebugUIMan::FPSLabel)
      .Add("PingLabel", &CDebugUIMan::PingLabel);
}

void CDebugUIMan::TickInstance(float delta) {
  if (HasInstance()) Instance()->Tick(delta);
}

void CDebugUIMan::Tick(float /*delta*/) {
  engine::ui::Text* label = FPSLabel.Get();
  if (!IsDebugInfoDisplay || label == nullptr) return;
  const engine::Time& time = GetEngine().GetTime();
  const float now = time.UnscaledTime();
  if (_LastFPSTime == 0.0f) {
    _LastFPSTime = now;
    _CurFrameCount = time.FrameCount();
    label->SetText("");
    _FPS = 0.0f;
    return;
  }
  const float interval = now - _LastFPSTime;
  if (interval < 1.0f) return;
  const int counter = time.FrameCount();
  // A hidden label does not move the count on, so its first rate once shown again covers every
  // frame since the last one shown.
  if (label->Enabled()) {
    const int frames = counter - _CurFrameCount;
    _FPS = interval == 0.0f ? 0.0f : static_cast<float>(frames) / interval;
    label->SetText(RateText(_FPS));
    _CurFrameCount = counter;
    label->SetColor(frames < 20 ? kSlow : frames > 24 ? kSmooth : kFair);
  }
  _LastFPSTime = now;
}

void CDebugUIMan::UpdatePing(float ping) {
  if (!IsDebugInfoDisplay) return;
  if (engine::ui::Text* label = PingLabel.Get()) label->SetText(NiloText::Format("{0:f2}", ping));
}

void CDebugUIMan::EnableDisplay(bool enable) {
  IsDebugInfoDisplay = enable;
  engine::SceneObject* panel = PanelRoot.Get();
  if (panel != nullptr && panel->ActiveSelf() != enable) panel->SetActive(enable);
}

}  // namespace client
