// Click sounds whose names the scripts choose: silent before the names are read, silent on a
// blocked control, and each trigger.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "ui/GButton.h"
#include "ui/GNewUICallBack.h"
#include "ui/GUISound.h"
#include "ui/UiServices.h"

namespace client::test {
namespace {

// Records the clips that the sound component asks for, so each test compares plain names instead
// of hearing audio. UiServices::Play2DAudio is replaced by a lambda that appends to played, and
// the clip names held statically by GUISound are dropped before and after each test. A tap or a
// change of active state on a scene object then ends up as an entry in played.
class UiSoundTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    GUISound::ResetSoundResPath();
    UiServices::Play2DAudio = [this](const std::string& path) { played.push_back(path); };
  }
  void TearDown() override {
    // The recorder captures this, so it is dropped before the fixture it points to goes away.
    UiServices::Reset();
    GUISound::ResetSoundResPath();
    PanelTest::TearDown();
  }
  std::vector<std::string> played;
};

TEST_F(UiSoundTest, StandardNamesComeFromTheScriptsOnce) {
  auto& object = scene.Box("Btn_Bag", {640, 360}, {100, 100});
  auto& button = object.AddComponent<GButton>();
  auto& sound = object.AddComponent<GUISound>();
  sound.effectType = static_cast<int>(GUISound::EffectType::Click);
  // ReadSoundResPath has not run yet, so the tap has no name to play and must not fail either.
  scene.Tap({640, 360});
  EXPECT_TRUE(played.empty());

  // Just two keys get a name here. The nil for the rest is what keeps play type 2 silent in the
  // table below.
  Run(R"(function GetResPath(key) if key == "GUISound_Btn_Press" then return "ui_click" end
         if key == "GUISound_Btn_Back" then return "ui_back" end return nil end)");
  GUISound::ReadSoundResPath();
  // The second read sees a different script answer, yet the tap must still give "ui_click": names
  // once read are kept until ResetSoundResPath.
  Run(R"(function GetResPath(key) return "changed" end)");
  GUISound::ReadSoundResPath();
  scene.Tap({640, 360});
  EXPECT_EQ(played, std::vector<std::string>{"ui_click"});

  // played is not cleared here, so a size still at 1 proves the blocked tap added nothing.
  button.SetInteractable(false);
  scene.Tap({640, 360});
  EXPECT_EQ(played.size(), 1u);

  struct Case { int playType; int effectType; const char* custom; std::vector<std::string> onShowHide; };
  // Type 5 plays the name read for GUISound_Btn_Back, and type 999 plays customClipName, or
  // nothing when that is empty. EnableNDisable with type 5 gives "ui_back" twice, once for the
  // show and once for the hide.
  const Case cases[] = {
      {5, static_cast<int>(GUISound::EffectType::Enable), "", {"ui_back"}},
      {5, static_cast<int>(GUISound::EffectType::Disable), "", {"ui_back"}},
      {5, static_cast<int>(GUISound::EffectType::EnableNDisable), "", {"ui_back", "ui_back"}},
      {999, static_cast<int>(GUISound::EffectType::EnableNDisable), "", {}},
      {999, static_cast<int>(GUISound::EffectType::Enable), "fanfare", {"fanfare"}},
      {2, static_cast<int>(GUISound::EffectType::Enable), "", {}},  // no name read for it
  };
  for (const Case& c : cases) {
    auto& shown = scene.h.CreateObject("Shown");
    // The object is inactive while its fields are filled in, so the show below is the first one to
    // run with them.
    shown.SetActive(false);
    auto& s = shown.AddComponent<GUISound>();
    s.playType = c.playType;
    s.effectType = c.effectType;
    s.customClipName = c.custom;
    played.clear();
    shown.SetActive(true);
    shown.SetActive(false);
    EXPECT_EQ(played, c.onShowHide) << c.playType << " " << c.effectType;
  }
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

// A record is identified by call type, object, owner and function. The data is not part of that
// identity, it is only what the callback receives.
TEST_F(PanelTest, CallbackHolderCallsEachRecordOnceWithItsData) {
  auto& holderObject = scene.h.CreateObject("Callbacks");
  auto& callbacks = holderObject.AddComponent<GNewUICallBack>();
  auto& object = scene.Box("Btn_Shop", {640, 360}, {100, 100});
  object.AddComponent<GButton>();
  Run(R"(Owner = {}
    function OwnerClick(self, go, data) note("owned " .. tostring(self == Owner) .. " " .. go.name .. " " .. data) end
    function LooseClick(go, data) note("loose " .. go.name .. " " .. data) end)");
  lua_getglobal(L, "OwnerClick");
  LuaFunctionPtr owned = LuaScriptMgr::GetLuaFunction(L, -1);
  lua_getglobal(L, "LooseClick");
  LuaFunctionPtr loose = LuaScriptMgr::GetLuaFunction(L, -1);
  lua_pop(L, 2);
  const LuaTablePtr owner = Global("Owner");
  callbacks.RegisterCall(GNewUICallBack::CallType::OnClick, &object, owner, owned, std::string("first"));
  // Same function and same Lua table as the line before, so this replaces the record: "second" is
  // delivered and "first" never is.
  callbacks.RegisterCall(GNewUICallBack::CallType::OnClick, &object, Global("Owner"), owned, std::string("second"));
  callbacks.RegisterCall(GNewUICallBack::CallType::OnClick, &object, nullptr, loose, 7.0);
  // A null function adds no record, which is why four registrations leave a count of 2.
  callbacks.RegisterCall(GNewUICallBack::CallType::OnClick, &object, nullptr, nullptr, 1.0);
  EXPECT_EQ(callbacks.Count(), 2u);
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "owned true Btn_Shop second\nloose Btn_Shop 7");
  // Removal needs no data argument. The loose record on the same object stays and answers the next
  // tap alone.
  callbacks.UnRegisterCall(GNewUICallBack::CallType::OnClick, &object, owner, owned);
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "loose Btn_Shop 7");
}

}  // namespace
}  // namespace client::test
