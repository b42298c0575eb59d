// The layout the login and common test pages share: a 24-pixel text, a column a third of the
// screen wide starting a third of the way across, and tall buttons that keep their text width.
#pragma once

#include "engine/Gui.h"
#include "engine/SystemInfo.h"

namespace client::Test {

struct ButtonPage {
  engine::GuiStyle textStyle;
  float maxWidth = 0.0f;
  engine::GuiRect showRect;
  engine::GuiOptions buttonOptions;

  static ButtonPage Measure(const engine::SystemInfo& screen) {
    ButtonPage page;
    const float width = static_cast<float>(screen.screenWidth);
    const float height = static_cast<float>(screen.screenHeight);
    page.textStyle.fontSize = 24;
    page.maxWidth = width / 3.0f;
    page.showRect = {width / 3.0f, 0.0f, width, height};
    page.buttonOptions.minHeight = 100.0f;
    page.buttonOptions.expandWidth = false;
    return page;
  }
};

}  // namespace client::Test
