/*
 * Gathers statistics about the objects below the scene object named by _WorldRootName, and recent
 * log lines, as text pages for one label. F1 steps to the next page, and Control with F1 shows or
 * hides the container. The displayed pages share _StrBuilder: each clears it, appends its lines
 * and ends in Show, which gives the text to the label. Log lines arrive through the subscription
 * held from Awake to OnDestroy and wait in _LogItems until the log page is built.
 */
#include "diagnostics/WorldObjectStatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace client {
namespace {

// The Control keys in the engine's key numbering.
constexpr int kRightControl = 305;
constexpr int kLeftControl = 306;
// Bytes kept for each of the log page's lines: a kind and a sound or script message fit.
constexpr std::size_t kLogLineRoom = 256;

// Components counted on a page: on objects active in the hierarchy, and switched on themselves.
template <class T>
std::vector<T*> ActiveUnder(const engine::SceneObject& root) {
  std::vector<T*> found = root.GetComponentsInChildren<T>(false);
  std::erase_if(found, [](const T* component) { return !component->IsActiveAndEnabled(); });
  return found;
}

}  // namespace

WorldObjectStatisticsPanel::WorldObjectStatisticsPanel() { RegisterType(); }

void WorldObjectStatisticsPanel::RegisterType() {
  // The static's initialiser runs once per process, so constructing further panels does not
  // register the type again.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<WorldObjectStatisticsPanel>("WorldObjectStatisticsPanel");
    return true;
  }();
  (void)registered;
}

void WorldObjectStatisticsPanel::DeclareFields(engine::FieldList<WorldObjectStatisticsPanel>& fields) {
  fields.Add("_Container", &WorldObjectStatisticsPanel::_Container)
      .Add("_Info", &WorldObjectStatisticsPanel::_Info)
      .Add("_MauBtn", &WorldObjectStatisticsPanel::_MauBtn)
      .Add("_WorldRootName", &WorldObjectStatisticsPanel::_WorldRootName);
}

void WorldObjectStatisticsPanel::Awake() {
  GBase::Awake();
  // Room for a usual line in every slot now, so a line logged later costs its frame nothing.
  _LogItems.PrepareSlots([](std::string& slot) { slot.reserve(kLogLineRoom); });
  // The main thread's messages only: the queue is not guarded against the workers.
  logSubscription_ = engine::Log::Subscription(
      [this](const std::string& text, const std::string&, engine::LogType type) { KeepLogLine(text, type); },
      engine::LogThreads::Joining);
}

// The subscribed callback captures this panel, so it must be dropped before the panel goes away.
void WorldObjectStatisticsPanel::OnDestroy() { logSubscription_.Reset(); }

void WorldObjectStatisticsPanel::KeepLogLine(const std::string& text, engine::LogType type) {
  // The slot may still hold an earlier line, hence the clear before appending. A text "x" of a
  // kind named K is stored as "[K] x".
  std::string& line = _LogItems.Push();
  line.clear();
  line.append("[").append(engine::LogTypeName(type)).append("] ").append(text);
}

void WorldObjectStatisticsPanel::Start() {
  if (GButtonColorElastic* button = _MauBtn.Get()) {
    button->OnClick = [this](engine::SceneObject*) { OnMauBtnClick(); };
  }
}

void WorldObjectStatisticsPanel::Update() {
  const engine::Input& input = GetEngine().GetInput();
  // Control is tested as held and F1 as just pressed, so keeping both down acts once and not on
  // every frame.
  const bool control = input.GetKey(kLeftControl) || input.GetKey(kRightControl);
  if (!input.GetKeyDown(engine::KeyCode::F1)) return;
  if (control) {
    OpenOrColosePanel();
  } else {
    ChangeView();
  }
}

void WorldObjectStatisticsPanel::OpenOrColosePanel() {
  engine::SceneObject* const container = _Container.Get();
  // Until the scene links the container there is no panel to show.
  if (container == nullptr) return;
  container->SetActive(!container->ActiveSelf());
  // An index of -1 means no page has been built yet, so the first toggle builds page 0. If
  // ChangeView declines because the panel is inactive, the index stays -1 and the next toggle
  // tries again.
  if (_Index == -1) ChangeView();
}

void WorldObjectStatisticsPanel::ChangeView() {
  if (!IsActiveAndEnabled()) return;
  // The index wraps only after reaching InfoTypeCount itself: with a count of 2 the pages go 0, 1,
  // 2, 0. From -1 the first step gives 0.
  _Index = _Index + 1 > InfoTypeCount ? 0 : _Index + 1;
  Refresh();
}

void WorldObjectStatisticsPanel::Refresh() {
  switch (_Index) {
    case 0: StatisticsAnim(); break;
    case 1: StatisticsPartic(); break;
    case 2: StatisticsLogs(); break;
    // An index without a page leaves the label's text as it was.
    default: break;
  }
}

// Climbs from the object to its root, putting each ancestor in front between two backslashes. For
// C under B under A the text grows from C to \B\C to \A\\B\C; an object without a parent gives its
// bare name.
std::string WorldObjectStatisticsPanel::ObjectPath(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::SceneObject* up = object.ParentObject(); up != nullptr; up = up->ParentObject()) {
    path = "\\" + up->Name() + "\\" + path;
  }
  return path;
}

void WorldObjectStatisticsPanel::AppendLine(std::string_view line) {
  _StrBuilder.append(line);
  _StrBuilder.push_back('\n');
}

void WorldObjectStatisticsPanel::Show() {
  if (engine::ui::Text* info = _Info.Get()) info->SetText(_StrBuilder);
}

// Takes the first object with the configured name. On a miss it appends a message to the page
// being built, so callers clear the builder beforehand and still call Show when they get null.
engine::SceneObject* WorldObjectStatisticsPanel::FindWorldRoot() {
  for (engine::SceneObject* object : GetEngine().GetSceneManager().AllObjects(false)) {
    if (object->Name() == _WorldRootName) return object;
  }
  AppendLine("找不到根节点！");
  return nullptr;
}

void WorldObjectStatisticsPanel::StatisticsAnim() {
  _StrBuilder.clear();
  AppendLine("==========动画相关信息==========");
  AppendLine();
  const engine::SceneObject* const root = FindWorldRoot();
  if (root == nullptr) {
    Show();
    return;
  }
  // These are raw pointers into the live scene, used only within this call and not kept between
  // refreshes.
  const auto animators = ActiveUnder<engine::Animator>(*root);
  const auto animations = ActiveUnder<engine::Animation>(*root);
  AppendLine("Animator组件 : " + std::to_string(animators.size()));
  AppendLine("Animation组件 : " + std::to_string(animations.size()));
  AppendLine("==========animators==========");
  for (const auto* animator : animators) AppendLine(ObjectPath(animator->GetSceneObject()));
  AppendLine();
  AppendLine("==========animations==========");
  for (const auto* animation : animations) AppendLine(ObjectPath(animation->GetSceneObject()));
  AppendLine();
  AppendLine();
  AppendLine("==========over==========");
  Show();
}

void WorldObjectStatisticsPanel::StatisticsPartic() {
  _StrBuilder.clear();
  AppendLine("==========粒子相关信息==========");
  AppendLine();
  const engine::SceneObject* const root = FindWorldRoot();
  if (root == nullptr) {
    Show();
    return;
  }
  const auto particles = ActiveUnder<engine::ParticleSystem>(*root);
  AppendLine("粒子组件数 : " + std::to_string(particles.size()));
  AppendLine();
  for (const auto* particle : particles) AppendLine(ObjectPath(particle->GetSceneObject()));
  AppendLine();
  AppendLine();
  AppendLine("统计完成");
  Show();
}

void WorldObjectStatisticsPanel::StatisticsLogs() {
  _StrBuilder.clear();
  for (std::size_t i = 0; i < _LogItems.size(); ++i) {
    // The break goes between lines only, so the page has no trailing newline and is empty when
    // nothing was logged.
    if (i > 0) _StrBuilder.push_back('\n');
    _StrBuilder += _LogItems[i];
  }
  Show();
}

// Fills tex_info and leaves _StrBuilder and the label alone. It searches for the root itself
// because FindWorldRoot would write its message into the shared builder on a miss; here a missing
// root just gives a count of 0.
void WorldObjectStatisticsPanel::StatisticsTex() {
  tex_info.clear();
  tex_info.emplace_back("==========贴图信息==========");
  std::size_t renderers = 0;
  for (engine::SceneObject* object : GetEngine().GetSceneManager().AllObjects(false)) {
    if (object->Name() == _WorldRootName) {
      renderers = ActiveUnder<engine::MeshRenderer>(*object).size();
      break;
    }
  }
  tex_info.push_back("Renderer组件 : " + std::to_string(renderers));
  tex_info.emplace_back();
  tex_info.emplace_back();
  tex_info.emplace_back("统计完成");
}

void WorldObjectStatisticsPanel::OnMauBtnClick() {
  engine::ui::Text* const info = _Info.Get();
  if (info == nullptr) return;
  info->SetRaycastTarget(!info->RaycastTarget());
  // The caption is chosen from the flag after the flip, so it matches the new state.
  if (GButtonColorElastic* button = _MauBtn.Get()) button->set_text(info->RaycastTarget() ? "自动滚屏" : "手动拖拽");
}

// Wraps the text in a colour tag with two hex digits per channel; alpha is ignored. A channel of
// 0.5 becomes 127.5, rounds to 128 and prints as 80, while 1.7 is clamped to 1 and prints as ff.
std::string WorldObjectStatisticsPanel::GetHtmlColorString(const glm::vec4& colour, std::string_view text) {
  const auto channel = [](float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  // Six digits and the closing NUL; the clamp keeps each channel within two digits.
  char hex[7];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x", channel(colour.r), channel(colour.g), channel(colour.b));
  return "<color=\"#" + std::string(hex) + "\">" + std::string(text) + "</color>";
}

// The colour name goes into the tag as given, without quotes or a check.
std::string WorldObjectStatisticsPanel::GetHtmlColorString(std::string_view colourName, std::string_view text) {
  return "<color=" + std::string(colourName) + ">" + std::string(text) + "</color>";
}

}  // namespace client
