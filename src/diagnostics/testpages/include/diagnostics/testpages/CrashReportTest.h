// The crash-report test page a developer drops into a test scene: a button opens a grid of failure
// kinds, and choosing one provokes that failure uncaught, so the crash reporter's handling can be
// checked on a device. It starts disabled; the test scene enables it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Gui.h"

namespace client::Test {

class CrashReportTest final : public engine::Component {
 public:
  class ExceptionProbe;

  CrashReportTest();
  static void RegisterType();
  static void DeclareFields(engine::FieldList<CrashReportTest>& fields);

  // Writes the warning naming the item, then provokes its failure; an index outside the grid
  // raises an out-of-memory error after its own warning.
  void TrigException(std::int32_t index);

  // What the closed page's button does: stops the video, hides the login panel, measures the
  // screen and opens the page.
  void OpenPage();
  // The open page's step after its grid is drawn: a newly chosen item is provoked, once.
  void ApplySelection();

  static std::string ButtonText();
  static std::string TitleText();
  // The gray look some device pages prefer: the content colour turns gray and the answer is the
  // style of 20-pixel labels and buttons.
  static engine::GuiStyle StyledGUI(engine::Gui& gui);

  bool _IsOpen = false;
  std::int32_t selGridIntCurrent = 5;
  std::int32_t selGridIntDefault = -1;
  glm::vec2 scrollPosition{0.0f, 0.0f};
  std::vector<std::string> selGridItems;
  engine::GuiStyle styleTitle;
  engine::GuiStyle styleContent;
  static inline float StandardScreenWidth = 640.0f;
  static inline float StandardScreenHeight = 960.0f;
  float guiRatioX = 0.0f;
  float guiRatioY = 0.0f;
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  glm::vec3 scaleGUIs{0.0f, 0.0f, 0.0f};

 protected:
  void Awake() override;
  void OnGUI() override;

 private:
  void DrawOpenPage(engine::Gui& gui);
};

}  // namespace client::Test
