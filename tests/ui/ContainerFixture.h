// A scroll view on the test canvas with a list widget on its content and an item template, so
// container tests read real rectangles, clones and scroll positions.
#pragma once

#include <string>
#include <vector>

#include "support/UiFixture.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UiFrameworkTypes.h"

namespace uitest {

struct ContainerScene : UiScene {
  ContainerScene() {
    client::RegisterUiFrameworkTypes();
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
  }

  // A scroll view of `view` size with its viewport; answers the content object, left inactive so
  // the widget's fields can be set before it wakes.
  engine::SceneObject& ScrollView(glm::vec2 view) {
    auto& root = h.CreateObject("Scroll", &canvas->GetTransform());
    engine::ui::EnsureRectTransform(root).SetSizeDelta(view);
    scroll = &root.AddComponent<engine::ui::ScrollRect>();
    auto& viewport = h.CreateObject("Viewport", &root.GetTransform());
    auto& vrect = engine::ui::EnsureRectTransform(viewport);
    vrect.SetAnchorMin({0, 0});
    vrect.SetAnchorMax({1, 1});
    vrect.SetSizeDelta({0, 0});
    auto& content = h.CreateObject("Content", &viewport.GetTransform());
    engine::ui::EnsureRectTransform(content);
    scroll->SetViewport(&vrect);
    scroll->SetContent(&engine::ui::EnsureRectTransform(content));
    content.SetActive(false);
    return content;
  }
  // A free-standing widget object (no scroll view), inactive.
  engine::SceneObject& Plain(const char* name = "List") {
    auto& object = h.CreateObject(name, &canvas->GetTransform());
    engine::ui::EnsureRectTransform(object);
    object.SetActive(false);
    return object;
  }
  static engine::ui::RectTransform& Template(engine::SceneObject& parent, glm::vec2 cell) {
    auto& object = parent.GetEngine().CreateObject("Template", &parent.GetTransform());
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetSizeDelta(cell);
    return rect;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : h.LogLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  engine::ui::ScrollRect* scroll = nullptr;
};

}  // namespace uitest
