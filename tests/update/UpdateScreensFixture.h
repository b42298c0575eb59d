// The sample's update screen, message box and waiting circle on a frame harness, with the
// sample's TW update texts and a component that runs the screens' side routines.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/FrameHarness.h"
#include "ui/GButton.h"
#include "ui/UiFrameworkTypes.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdateScreenHost.h"
#include "update/UpdateStringConfigParams.h"
#include "update/WaitForUserClick.h"

namespace client::test {

// Sets up a live set of update screens for each test and takes it down again. SetUp builds the
// harness over the sample's resources, reads the texts, instantiates three panels and publishes
// them through UpdateScreenHost, so views and boxes made in a test reach them without being passed
// any. The helpers then read or press panel objects by path. The host, the string source and the
// answer codes outlive a single test, so they are set anew each time.
struct RoutineHost : engine::Component {
  bool TicksEachFrame() const override { return false; }
};

class UpdateScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiFrameworkTypes();
    support::HarnessOptions options;
    options.resourceRoot = std::filesystem::path(CLIENT_SOURCE_DIR) / "sample" / "app";
    harness = std::make_unique<support::FrameHarness>(options);
    std::ifstream in(options.resourceRoot / "UpdateStringConfigTW.xml");
    std::stringstream text;
    text << in.rdbuf();
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, which
    // therefore has to work with a half-built fixture.
    ASSERT_TRUE(texts.ParseFromXmlString(text.str()));
    UpdateInfoUtil::SetStringSource([this] { return &texts; });
    engine::Resources& resources = harness->Engine().GetResources();
    hot = resources.Instantiate("UI/Panel_HotUpdate");
    box = resources.Instantiate("UI/Panel_MessageBox");
    circle = resources.Instantiate("UI/Panel_Circle");
    ASSERT_TRUE(hot && box && circle);
    owner = &harness->CreateObject("Owner").AddComponent<RoutineHost>();
    UpdateScreenHost& host = UpdateScreenHost::Current();
    host.PanelHotUpdate = [this] { return hot; };
    host.PanelMessageBox = [this] { return box; };
    host.PanelCircle = [this] { return circle; };
    host.RoutineOwner = [this]() -> engine::Component* { return owner; };
    // Both are static and would carry over from the previous test: -1 means no answer yet, and no
    // automatic one.
    WaitForUserClick::RetCode = -1;
    WaitForUserClick::AutoAnswer = -1;
  }

  void TearDown() override {
    // The callbacks capture the fixture and hand out panels that came from the harness, so they go
    // first. Assigning an empty host also drops the video callbacks a test installed.
    UpdateScreenHost::Current() = {};
    UpdateInfoUtil::SetStringSource(nullptr);
    harness.reset();
  }

  static engine::SceneObject* At(engine::SceneObject* root, std::string_view path) {
    engine::Transform* found = root->GetTransform().Find(path);
    return found != nullptr ? &found->GetSceneObject() : nullptr;
  }
  // A missing object or text component yields a marker naming the path, so a comparison fails
  // readably instead of dereferencing null.
  static std::string TextAt(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* object = At(root, path);
    auto* text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<missing " + std::string(path) + ">";
  }
  static bool ShownAt(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* object = At(root, path);
    return object != nullptr && object->ActiveSelf();
  }
  // The name must exist directly under Frame_Message, because neither lookup is checked here.
  GButton& BoxButton(const char* name) { return *At(box, std::string("Frame_Message/") + name)->GetComponent<GButton>(); }
  // A press the way the event system delivers one.
  static void Press(GButton& button) {
    engine::ui::BaseEventData event(nullptr);
    button.OnSubmit(event);
  }

  std::unique_ptr<support::FrameHarness> harness;
  UpdateStringConfigParams texts;
  engine::SceneObject* hot = nullptr;
  engine::SceneObject* box = nullptr;
  engine::SceneObject* circle = nullptr;
  RoutineHost* owner = nullptr;
};

}  // namespace client::test
