// A fresh quality setting, an empty shader registry over engine-known pass shaders, and a camera
// object in a stepped engine; the game world is entered by registering the camera as the main one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Log.h"
#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "fx/FxServices.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/ShaderManager.h"
#include "support/FrameHarness.h"

namespace client::test {

// Each pair is a shader name and its pass count, both handed to the Shader constructor in SetUp.
// The names are lookup keys and must match exactly what the effects ask for.
inline const std::vector<std::pair<std::string, int>> kPassShaders = {
    {"Hidden/PostProcessing/Fog", 1},           {"Hidden/PostProcessing/DepthOfField", 5},
    {"Hidden/PostProcessing/HSV", 1},           {"Hidden/PostProcessing/BloomHD", 7},
    {"Hidden/PostProcessing/SpecialVision", 1}, {"Hidden/PostProcessing/MotionBlur", 1},
    {"Hidden/PostProcessing/SimpleRadialBlur", 2}, {"Hidden/PostProcessing/BrightnessContrastGamma", 1},
    {"Hidden/PostProcessing/ShadowsMidtonesHighlights", 2}};

class FxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    // Reset comes before Init so that no level, permission or dirty mark from another test
    // remains. The log handler is added later, so lines written by this Init are not in `logged`.
    GFXConfig::Reset();
    GFXConfig::Instance().Init();
    ShaderManager::Instance().Clear();
    engine::Shader::ClearBuiltins();
    for (const auto& [name, passes] : kPassShaders) {
      engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>(name, passes, 5000));
    }
    engine::RenderTexture::SetScreenSize(1280, 720);
    engine::Graphics::ClearCommandLog();
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) {
      logged.push_back(text);
    });
    // The camera exists but is not registered with Main, so a test starts outside the game until
    // it calls EnterGame.
    cameraObject = &harness.CreateObject("Main Camera");
    camera = &cameraObject->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    // The handler captures `this`, so it must go before the fixture does. Hooks are emptied for
    // the same reason: tests store lambdas there that refer to their own locals.
    engine::Log::RemoveHandler(logs);
    Main::Reset();
    FxHooks() = {};
    engine::Shader::ClearBuiltins();
    engine::Shader::SetGlobalMaximumLOD(600);
    ShaderManager::Instance().Clear();
    GFXConfig::Reset();
    engine::RenderTexture::ReleaseFreeTemporaries();
    NiloDebuger::SetGameLogLevel(LogLevel::None);
  }
  void EnterGame() { Main::Main3DCamera = camera; }
  // Counts the lines that contain the text, so a fragment is enough. A line holding it twice
  // counts once.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logged) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  support::FrameHarness harness;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  engine::Log::HandlerId logs = 0;
  std::vector<std::string> logged;
};

}  // namespace client::test
