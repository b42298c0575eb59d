// The GameUtil functions for effects on UI panels, called from a real Lua state: their argument
// counts and defaults, their own errors, and the sorting functions.
#include <gtest/gtest.h>

#include <string>

#include "UISfxFixture.h"
#include "engine/render/LineRenderer.h"
#include "fx/GameUtilUISfx.h"
#include "fx/uisfx/UISFxAreaClip.h"
#include "fx/uisfx/UISfxLayer.h"
#include "scripting/LuaStack.h"

namespace client::test {
namespace {

// Registers the functions in a Lua table named GameUtil and publishes the fixture's objects as
// globals, so that the tests call everything as a script would, with argument checks and return
// values included.
class GameUtilUISfxTest : public UISfxTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the lines below use its Lua state and its objects.
    UISfxTest::SetUp();
    lua_newtable(L);
    for (const LuaMethod& row : GameUtilUISfx::Rows()) {
      // The table lies just below each pushed function, hence index -2. lua_setfield pops the
      // function and lua_setglobal the table, so the stack ends as it began.
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
    SetGlobal("button", button);
    SetGlobal("hook", hook);
    // The path is pasted between single quotes, so it must not contain a quote or a backslash.
    Run("ring = '" + kRing + "'");
  }
  void SetGlobal(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }
  // Looks the effect up by the name Play gives its objects, and returns null while there is none.
  // With several effects on the hook the name could not tell them apart.
  UISfxBehaviour* Effect() const {
    engine::Transform* found = hook->GetTransform().Find("FXObj");
    return found != nullptr ? found->GetSceneObject().GetComponent<UISfxBehaviour>() : nullptr;
  }
};

TEST_F(GameUtilUISfxTest, PlayUISfxTakesFourToSevenArguments) {
  // Path, target and hook are followed by duration, stay, order offset and callback. Left out, the
  // stay is 20 s and the offset 1, as the first two rows show.
  const struct {
    const char* call;
    float duration;
    float stay;
    int offset;
  } cases[] = {
      {"GameUtil.PlayUISfx(ring, button, hook, 2)", 2.0f, 20.0f, 1},
      {"GameUtil.PlayUISfx(ring, button, hook, 2, 8)", 2.0f, 8.0f, 1},
      {"GameUtil.PlayUISfx(ring, button, hook, 0, 8, 4)", 0.0f, 8.0f, 4},
      {"GameUtil.PlayUISfx(ring, button, hook, 3, 9, 5, function(go) loaded = go.name end)", 3.0f, 9.0f, 5},
  };
  // All rows play the same path on the same target, so they share one object and each call
  // overwrites the values of the one before.
  for (const auto& c : cases) {
    Run(std::string("fx = ") + c.call);
    ASSERT_EQ(Text("fx and fx.name"), "FXObj") << c.call;
    Complete(kRing);
    UISfxBehaviour* fx = Effect();
    ASSERT_NE(fx, nullptr) << c.call;
    EXPECT_FLOAT_EQ(fx->TimeToBeDestroy(), c.stay) << c.call;
    EXPECT_EQ(fx->OrderOffset(), c.offset) << c.call;
    EXPECT_FLOAT_EQ(fx->Duration(), c.duration) << c.call;
    EXPECT_EQ(fx->GetComponent<UISFxAreaClip>(), nullptr) << c.call;
    // The order stays at 41 (40 of the canvas and the first offset of 1) even in the rows that ask
    // for offsets 4 and 5: a replay stores the offset without sorting again.
    EXPECT_EQ(RendererOf(*fx, "Ring").SortingOrder(), 41) << c.call << ": sorted once, one above the panel, when made";
  }
  EXPECT_EQ(Text("loaded"), "FXObj");
  EXPECT_EQ(UISfxBehaviour::CreatedCount(), 1u);

  const struct {
    const char* call;
    const char* error;
  } refused[] = {
      {"GameUtil.PlayUISfx(ring, button, hook)", "invalid arguments to method: GameUtilWrap.PlayUISfx count: 3"},
      {"GameUtil.PlayUISfx(ring, button, hook, 'x')", "invalid arguments to method: GameUtilWrap.PlayUISfx count: 4"},
      {"GameUtil.PlayUISfxClipped(ring, button, hook, hook, 1)",
       "invalid arguments to method: GameUtilWrap.PlayUISfxClipped count: 5"},
  };
  // The call is made twice in one expression: select counts its results and tostring shows the
  // first. "1:nil" means one explicit nil, not an empty result. Because of the two calls the error
  // may be logged more than once.
  for (const auto& r : refused) {
    EXPECT_EQ(Text(std::string("select('#', ") + r.call + ") .. ':' .. tostring((" + r.call + "))"), "1:nil") << r.call;
    EXPECT_GE(Count(r.error), 1) << r.call;
  }
  // An empty path or a nil target gives nil even when the argument count is accepted.
  EXPECT_EQ(Text("GameUtil.PlayUISfx('', button, hook, 1)"), "nil");
  EXPECT_EQ(Text("GameUtil.PlayUISfx(ring, nil, hook, 1)"), "nil");
}

TEST_F(GameUtilUISfxTest, PlayUISfxClippedWithFourArgumentsHasNoTimeLimit) {
  engine::SceneObject& view = RectObject("Viewport", panel);
  SetGlobal("view", &view);
  Run("fx = GameUtil.PlayUISfxClipped(ring, button, hook, view)");
  Complete(kRing);
  UISfxBehaviour* fx = Effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_FLOAT_EQ(fx->Duration(), -1.0f);
  EXPECT_FLOAT_EQ(fx->TimeToBeDestroy(), 20.0f);
  EXPECT_EQ(fx->OrderOffset(), 1);
  ASSERT_NE(fx->GetComponent<UISFxAreaClip>(), nullptr);
  EXPECT_EQ(fx->GetComponent<UISFxAreaClip>()->ClippingRect(), &view.GetTransform());
  // 30 s is longer than the stay of 20 s, which does not end an effect that is still playing.
  harness.StepSeconds(30.0f);
  EXPECT_TRUE(fx->IsPlayingNow());

  // The instance is already there, so the callback has run by the time the call returns, and the
  // pointer held in fx sees the new duration and stay.
  Run("GameUtil.PlayUISfxClipped(ring, button, hook, view, 1.5, 6, 2, function(go) clippedCb = go.name end)");
  EXPECT_EQ(Text("clippedCb"), "FXObj");
  EXPECT_FLOAT_EQ(fx->Duration(), 1.5f);
  EXPECT_FLOAT_EQ(fx->TimeToBeDestroy(), 6.0f);
  harness.StepSeconds(2.0f);
  EXPECT_FALSE(fx->IsPlayingNow());
}

TEST_F(GameUtilUISfxTest, StopQueryAndPreloadCheckTheirArguments) {
  // Duration 0 asks for the template's own length; this one has none, so the effect plays on
  // through the checks below.
  Run("GameUtil.PlayUISfx(ring, button, hook, 0)");
  Complete(kRing);
  EXPECT_EQ(Text("GameUtil.IsPlayingUISfx(ring, button, hook)"), "true");
  EXPECT_EQ(Text("GameUtil.IsPlayingUISfx(ring, button)"), "false");
  EXPECT_GE(Count("invalid arguments to method: GameUtilWrap.IsPlayingUISfx count: 2"), 1);

  const struct {
    const char* call;
    const char* error;
  } nullTargets[] = {
      {"GameUtil.StopUISfx(ring, nil)", "StopUISfx: param 1 must be SceneObject"},
      {"GameUtil.StopUISfx(ring, nil, true)", "StopUISfx2: param 1 must be SceneObject"},
  };
  // The log is emptied before each call, so the count of one belongs to that call alone. The form
  // with three arguments reports under its own name, StopUISfx2.
  for (const auto& n : nullTargets) {
    logged.clear();
    Run(n.call);
    EXPECT_EQ(Count(n.error), 1) << n.call;
  }
  EXPECT_EQ(Text("GameUtil.IsPlayingUISfx(ring, button, hook)"), "true");

  // The handle turns false once the object is destroyed, which a plain pointer could not tell.
  const engine::Handle<engine::SceneObject> object(&Effect()->GetSceneObject());
  Run("GameUtil.StopUISfx(ring, button)");
  EXPECT_EQ(Text("GameUtil.IsPlayingUISfx(ring, button, hook)"), "false");
  // Destruction takes effect at the end of the frame, so only after it does a living object prove
  // that Stop kept it.
  EndFrame();
  EXPECT_TRUE(object);
  // The effect is already stopped here; asking for destruction still finds it and removes it.
  Run("GameUtil.StopUISfx(ring, button, true)");
  EndFrame();
  EXPECT_FALSE(object);

  logged.clear();
  Run("GameUtil.PreLoadUIFX(3)");
  Run("GameUtil.PreLoadUIFX(ring, 1)");
  Run("GameUtil.PreLoadUIFX()");
  EXPECT_TRUE(pending.empty());
  EXPECT_TRUE(logged.empty()) << "ignored without an error";
  UISfxBehaviour::Tick(1.0f);  // drops the cached template
  // With the template still cached from the Play above, this preload would start no load.
  Run("GameUtil.PreLoadUIFX(ring)");
  EXPECT_EQ(Loads(kRing), 1);
}

TEST_F(GameUtilUISfxTest, SortingFunctionsReachTheRenderersAsAsked) {
  engine::SceneObject& root = harness.CreateObject("FxRoot");
  engine::SceneObject& child = harness.CreateObject("Child", &root.GetTransform());
  engine::SceneObject& hidden = harness.CreateObject("Hidden", &child.GetTransform());
  auto& childMesh = child.AddComponent<engine::MeshRenderer>();
  auto& hiddenLine = hidden.AddComponent<engine::LineRenderer>();
  hidden.SetActive(false);
  SetGlobal("root", &root);
  SetGlobal("child", &child);

  // The arguments after the object are sorting layer, order and whether to include the children.
  Run("GameUtil.SetFxSorting(root, 2, 5, false)");
  EXPECT_EQ(childMesh.SortingOrder(), 0) << "only the object's own renderer, and it has none";
  Run("GameUtil.SetFxSorting(child, 2, 6, false)");
  EXPECT_EQ(childMesh.SortingOrder(), 6);
  EXPECT_EQ(childMesh.SortingLayerID(), 2);
  EXPECT_EQ(hiddenLine.SortingOrder(), 0);
  // Including the children reaches every depth and inactive objects too, so the hidden grandchild
  // changes along with the child.
  Run("GameUtil.SetFxSorting(root, 4, 9, true)");
  for (const auto& [order, layer] : {std::pair{childMesh.SortingOrder(), childMesh.SortingLayerID()},
                                     std::pair{hiddenLine.SortingOrder(), hiddenLine.SortingLayerID()}}) {
    EXPECT_EQ(order, 9);
    EXPECT_EQ(layer, 4);
  }
  Run("GameUtil.SetFxSorting(nil, 4, 9, true)");
  EXPECT_EQ(Count("the SceneObject param to method SetFxSorting is null. "), 1);

  // Unlike SetFxSorting this works through a UISfxLayer component put on the object, sets the
  // order only on active renderers, and takes nil without logging.
  Run("GameUtil.SetUISfxLayer(root, 12)");
  ASSERT_NE(root.GetComponent<UISfxLayer>(), nullptr);
  EXPECT_EQ(childMesh.SortingOrder(), 12);
  EXPECT_EQ(hiddenLine.SortingOrder(), 9) << "inactive renderers keep theirs";
  logged.clear();
  Run("GameUtil.SetUISfxLayer(nil, 3)");
  EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace client::test
