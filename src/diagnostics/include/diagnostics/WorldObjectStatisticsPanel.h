// The developers' keyboard panel on desktop builds that lists, as text, the animation and
// particle components of the loaded world: Ctrl+F1 shows and hides it, F1 turns to the next page
// (animations, particles, the latest log lines). It is placed on a UI object with its container, label and
// scroll-mode button linked in the scene; nothing in the game makes or calls it, and until the
// objects are linked it shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/RecentRing.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/GButtonColor.h"
#include "ui/GNewUIBase.h"

namespace client {

class WorldObjectStatisticsPanel : public GBase {
 public:
  static constexpr std::int32_t InfoTypeCount = 2;
  // How many of the latest log lines the log page keeps.
  static constexpr std::int32_t MaxMemLog = 150;

  WorldObjectStatisticsPanel();
  static void RegisterType();
  static void DeclareFields(engine::FieldList<WorldObjectStatisticsPanel>& fields);

  bool TicksEachFrame() const override { return true; }

  void OpenOrColosePanel();
  void ChangeView();
  void Refresh();
  void StatisticsAnim();
  void StatisticsPartic();
  void StatisticsLogs();
  // Fills tex_info with the renderer count; no page shows it.
  void StatisticsTex();
  // The scroll-mode button's press: the page text takes pointer input or stops taking it.
  void OnMauBtnClick();

  // "<color="#rrggbb">text</color>" and "<color=name>text</color>".
  static std::string GetHtmlColorString(const glm::vec4& colour, std::string_view text);
  static std::string GetHtmlColorString(std::string_view colourName, std::string_view text);
  // "\A\\B\C" for an object C under B under the root A.
  static std::string ObjectPath(const engine::SceneObject& object);

  engine::Handle<engine::SceneObject> _Container;
  engine::Handle<engine::ui::Text> _Info;
  engine::Handle<GButtonColorElastic> _MauBtn;
  std::int32_t _Index = -1;
  std::string _StrBuilder;
  std::string _WorldRootName = "World01(Clone)";
  // The engine's log messages of the main thread since the panel woke, "[Kind] text", oldest first.
  RecentRing<std::string, MaxMemLog> _LogItems;
  std::vector<std::string> tex_info;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The active world root, or null after writing the missing-root line.
  engine::SceneObject* FindWorldRoot();
  void AppendLine(std::string_view line = {});
  void Show();
  void KeepLogLine(const std::string& text, engine::LogType type);

  engine::Log::Subscription logSubscription_;
};

}  // namespace client
