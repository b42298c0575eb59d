// `GNewUI.GUIScene` from Lua: the scripts' handlers for sequence ends and events of its channels.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Camera.h"
#include "ui/scene/GUIAnim.h"
#include "ui/scene/GUIScene.h"

namespace client::test {
namespace {

using GNewUI::GUIAnim;
using GNewUI::GUIScene;

// Plays clips from Lua on a small stage and compares what the scripts noted with how far the clock
// has run. Stage() builds the stage and publishes it as the Lua global `stage`, so a test calls it
// before a Run() that uses that name. StepSeconds then carries the channels past an event or an
// end. Reading Calls() also empties it, so a check covers just what came since the one before.
class SceneBindingTest : public PanelTest {
 protected:
  // A stage of three channels, each with a one-second clip "show" whose event at 0.5 s raises a
  // message named after the channel.
  GUIScene& Stage() {
    auto& object = scene.h.CreateObject("Stage_Show");
    auto& stage = object.AddComponent<GUIScene>();
    stage.MainCamera = &scene.h.CreateObject("Camera", &object.GetTransform()).AddComponent<engine::Camera>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Channel" + std::to_string(i);
      auto& channel = scene.h.CreateObject(name, &object.GetTransform());
      auto& anim = channel.AddComponent<engine::Animation>();
      // Half-way through the clip, so a test can stop the clock between the event and the end;
      // channel 1 sends "Hit1".
      anim.AddClip("show", 1.0f).events.push_back({0.5f, "Event_RaiseMsg", "Hit" + std::to_string(i)});
      stage.UiAinm.emplace_back(&channel.AddComponent<GUIAnim>());
    }
    LuaStack<engine::Component*>::Push(L, &stage);
    lua_setglobal(L, "stage");
    return stage;
  }
};

TEST_F(SceneBindingTest, EachEventCallsTheLuaFunctionOnceAndTheEndOnce) {
  Stage();
  Run(R"(Show = {tag = "show"}
    stage:SetLuaHandler(Show, function(self, channel, seq) note("finish " .. self.tag .. " " .. channel .. " " .. seq) end,
                              function(self, event) note("event " .. self.tag .. " " .. event) end)
    -- Set twice: the handlers are replaced, not added.
    stage:SetLuaHandler(Show, function(self, channel, seq) note("finish " .. self.tag .. " " .. channel .. " " .. seq) end,
                              function(self, event) note("event " .. self.tag .. " " .. event) end)
    note("length " .. stage:PlaySequence(1, "show"))
    note("missing " .. stage:PlaySequence(1, "nothing"))
    note("outside " .. stage:PlaySequence(5, "show"))
    note("length " .. stage:PlaySequence(1, "show"))
    stage.EnvEffectID = 12
    note("env " .. stage.EnvEffectID))");
  // Channels run from 0 to 2, so 5 is refused with -1 just as the unknown clip is. No event or end
  // is noted yet, because no frame has run.
  EXPECT_EQ(Calls(), "length 1\nmissing -1\noutside -1\nlength 1\nenv 12");
  scene.h.StepSeconds(0.6f);
  EXPECT_EQ(Calls(), "event show Hit1");
  // 1.1 s in all, past the one-second end; the event seen at 0.6 s does not come again.
  scene.h.StepSeconds(0.5f);
  EXPECT_EQ(Calls(), "finish show Channel1 show");
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(Calls(), "");
}

TEST_F(SceneBindingTest, AScriptErrorInAHandlerIsLoggedAndTheFrameGoesOn) {
  GUIScene& stage = Stage();
  Run(R"(stage:SetLuaHandler({}, function() error("finish broke") end, function() error("event broke") end)
    stage:PlaySequence(0, "show"))");
  // Emptied so that the texts found below were logged while the frames ran.
  logged.clear();
  scene.h.StepSeconds(1.2f);
  EXPECT_NE(logged.find("event broke"), std::string::npos) << logged;
  EXPECT_NE(logged.find("finish broke"), std::string::npos) << logged;
  // The error in the end handler did not keep the channel from finishing.
  EXPECT_FALSE(stage.GetAnim(0)->IsPlaying());
  // Gone with the stage: the channels' later events reach no script.
  Run("stage:SetLuaHandler({}, nil, function(self, e) note(e) end) stage:PlaySequence(2, 'show')");
  // Destroys the component alone; the channel objects live on, and channel 2 still runs past its
  // event and its end.
  engine::Object::DestroyImmediate(&stage);
  scene.h.StepSeconds(1.2f);
  EXPECT_EQ(Calls(), "");
}

}  // namespace
}  // namespace client::test
