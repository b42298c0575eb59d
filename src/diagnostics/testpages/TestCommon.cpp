#include "diagnostics/testpages/TestCommon.h"

#include "ButtonPage.h"

#include "core/NiloDebuger.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ExceptionProbe.h"
#include "diagnostics/testpages/ProbeExceptions.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace client::Test {

TestCommon::TestCommon() { RegisterType(); }

void TestCommon::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<TestCommon>("Test.TestCommon");
    return true;
  }();
  (void)registered;
}

void TestCommon::Awake() {
  const ButtonPage page = ButtonPage::Measure(GetEngine().GetSystemInfo());
  _TextStyle = page.textStyle;
  _MaxWidth = page.maxWidth;
  _ShowRect = page.showRect;
  _BtnLayoutOption = page.buttonOptions;
  // Listening before the first button is pressed, so the error it raises is recorded.
  CrashReporter::Instance();
  engine::Log::Warning("TestCommon Awake");
}

void TestCommon::OnGUI() {
  engine::Gui& gui = GetEngine().GetGui();
  gui.BeginArea(_ShowRect);
  gui.Space(20.0f);
  if (gui.Button("ThrowException", _BtnLayoutOption, _TextStyle)) ThrowException();
  if (gui.Button("LogError", _BtnLayoutOption, _TextStyle)) LogError();
  if (gui.Button("LogWarning", _BtnLayoutOption, _TextStyle)) LogWarning();
  if (gui.Button("CauseCrash", _BtnLayoutOption, _TextStyle)) CauseCrash();
  gui.EndArea();
}

void TestCommon::ThrowException() { throw InvalidOperationException("Uncaught exception created from UI."); }

void TestCommon::LogError() { NiloDebuger::LogError("OnClick LogError"); }

void TestCommon::LogWarning() { NiloDebuger::LogWarning("OnClick LogWarning"); }

void TestCommon::CauseCrash() {
  NiloDebuger::LogWarning("OnClick CauseCrash");
  CrashReportTest::ExceptionProbe::StackOverflow();
}

}  // namespace client::Test
