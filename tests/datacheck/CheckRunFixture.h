// A data-check run in a frame harness over a scratch tree: the checker component on its object,
// templates made from JSON (destroyed after the test), and the checks' routines run to their end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataCheckFixture.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "support/FrameHarness.h"

namespace datachecktest {

class CheckRun : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.Engine().GetApplication().SetDataPath(tree_.DataPath());
    client::GameDataCheck::RegisterType();
    harness_.CreateObject("Checker").AddComponent<client::GameDataCheck>().SetEnabled(false);
  }
  void TearDown() override {
    for (engine::SceneObject* object : made_) engine::Object::DestroyImmediate(object);
    ClearChecks();
    client::GameDataCheckMan::ClearInstance();
  }
  // The checks a test used keep their findings in process-wide instances; each test starts anew.
  virtual void ClearChecks() = 0;

  engine::SceneObject& Make(const std::string& json) {
    std::string error;
    const std::optional<engine::ObjectTemplate> parsed = engine::ObjectTemplate::Parse(json, error);
    EXPECT_TRUE(parsed.has_value()) << error;
    engine::SceneObject& object = parsed->Instantiate(harness_.Engine());
    made_.push_back(&object);
    return object;
  }
  // Runs a routine of the checks to its end (`frames` is more than it takes).
  void Run(engine::Routine routine, int frames) {
    client::GameDataCheck::_Instance->StartRoutine(std::move(routine));
    harness_.Step(frames);
  }

  ScratchTree tree_;
  support::FrameHarness harness_;
  std::vector<engine::SceneObject*> made_;
};

}  // namespace datachecktest
