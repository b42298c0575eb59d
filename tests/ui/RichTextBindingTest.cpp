// The rich text as the scripts reach it: a panel's link taps through "OnGTextClick", the text's
// bound class, and the GameUtil emoji functions.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaStack.h"
#include "ui/GameUtilText.h"
#include "ui/GameUtilUi.h"
#include "ui/text/CEmojiManager.h"
#include "ui/text/GText.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// System emoji come first and user emoji after them, one 8-texel cell each in a single row. The
// texture is 512 wide, so 64 entries fit; the 43 used here end at 344.
std::shared_ptr<GTextEmotionAssets> Atlas(int system, int user) {
  auto set = std::make_shared<GTextEmotionAssets>();
  set->SetSysEmojiCount(system);
  std::vector<GEmotionAsset> entries(static_cast<std::size_t>(system + user));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The name carries the list position, so a sprite's name proves which entry was picked.
    entries[i].IconName = "emoji_" + std::to_string(i);
    entries[i].IconRect = {static_cast<float>(i) * 8.0f, 0.0f, 8.0f, 8.0f};
  }
  set->SetEmotionAssets(std::move(entries));
  set->Bind(std::make_shared<engine::Texture2D>("EmojiAtlas", engine::TextureFormat::RGBA32, 512, 8,
                                                std::vector<uint8_t>(512 * 8 * 4, 255)));
  return set;
}

// Adds to the panel fixture a GameUtil table and an emoji set made in memory. The emoji manager is
// a singleton that keeps its set, so it is emptied both before and after each test.
class RichTextBindingTest : public PanelTest {
 protected:
  void SetUp() override {
    // The base goes first because it fills in `L`, which the lines below use.
    PanelTest::SetUp();
    lua_newtable(L);
    // Both row lists go into one table. lua_setfield pops the function and leaves the table on
    // top, ready for the next row and finally for lua_setglobal.
    for (auto rows : {GameUtilUi::Rows(), GameUtilText::Rows()}) {
      for (const LuaMethod& row : rows) {
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
    }
    lua_setglobal(L, "GameUtil");
    CEmojiManager::Instance().Cleanup();
    CEmojiManager::Instance().SetLoader([this] {
      ++loads;
      return atlas;
    });
    Run(R"(function Panel:OnGTextClick(textId, linkId) note("OnGTextClick " .. textId .. " " .. linkId) end)");
  }
  void TearDown() override {
    // The test's loader holds a pointer to this fixture and has to be replaced before the fixture
    // goes away.
    CEmojiManager::Instance().SetLoader(&CEmojiManager::LoadFromBundle);
    CEmojiManager::Instance().Cleanup();
    PanelTest::TearDown();
  }
  // These overloads hide the base's one-argument Global inside this class; Panel() still uses that
  // one. For a scene object this version wins over the template below, while components go through
  // the template and are pushed as engine::Component.
  void Global(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }
  template <class T>
  void Global(const char* name, T* component) {
    LuaStack<engine::Component*>::Push(L, component);
    lua_setglobal(L, name);
  }

  std::shared_ptr<GTextEmotionAssets> atlas = Atlas(40, 3);
  int loads = 0;
};

TEST_F(RichTextBindingTest, LinkTapsReachThePanel) {
  UIEventListener& panel = Panel();
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  // The text is made after RegisterHandler, so the wiring tested here can come only from the
  // GameUtil call below.
  auto& holder = scene.h.CreateObject("Chat", &panel.GetTransform());
  ui::EnsureRectTransform(holder);
  auto& line = scene.h.CreateObject("Txt_Line", &holder.GetTransform());
  auto& rect = ui::EnsureRectTransform(line);
  rect.SetSizeDelta({400, 40});
  rect.SetPosition({640, 360, 0});
  GText& text = line.AddComponent<GText>();
  text.SetFontSize(20);
  text.SetText("hi [e]1001[-] [l]#00FF00 shop[-]");
  // The link rectangles come from the generated mesh, so the text is rebuilt before they are read
  // and tapped.
  text.Rebuild();
  Global("panelObject", &panel.GetSceneObject());
  Global("holder", &holder);
  Global("line", &text);
  // The holder has no GText itself: the text on its child is wired even though no recursion
  // argument is given.
  Run("line.TextID = 7 GameUtil.RegisterUIEventHandler(panelObject, holder, " +
      std::to_string(WrapClassID::GetClassId(BoundClasses::Get("GText"))) + ")");
  EXPECT_EQ(text.TextID(), 7);
  const auto values = mgr->DoString("return line.OriginText");
  ASSERT_TRUE(values && !values->empty());
  EXPECT_EQ(std::get<std::string>(values->front()), "hi [e]1001[-] [l]#00FF00 shop[-]");

  // The rectangles are in the text's local space and are turned into screen positions through its
  // transform before tapping.
  const ui::Rect link = text.TextLinkModels().at(0)._Rects.at(0);
  const auto screen = [&](glm::vec2 local) { return glm::vec2(text.GetTransform().TransformPoint({local, 0.0f})); };
  scene.Tap(screen(link.Center()));
  EXPECT_EQ(Calls(), "OnGTextClick 7 1");
  // The text is 400 by 40 around its centre, so this point lies 5 inside its lower left corner,
  // away from the link. A tap beside the links reports link 0, as links count from 1.
  scene.Tap(screen({-195.0f, -15.0f}));
  EXPECT_EQ(Calls(), "OnGTextClick 7 0");
  panel.EnableUIEvent(false);
  // The wiring is unchanged; the gate is consulted when the tap arrives, not when the text is
  // registered.
  scene.Tap(screen(link.Center()));
  EXPECT_EQ(Calls(), "") << "a panel with its events off hears nothing";
}

TEST_F(RichTextBindingTest, RecursionWiresTextsUnderInactiveObjects) {
  UIEventListener& panel = Panel();
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  auto& holder = scene.h.CreateObject("Chat", &panel.GetTransform());
  ui::EnsureRectTransform(holder);
  // One line shown, one on a page that is closed when the panel registers, as a tab page would be.
  auto& page = scene.h.CreateObject("Page_Hidden", &holder.GetTransform());
  ui::EnsureRectTransform(page);
  struct Line {
    engine::SceneObject* parent;
    const char* name;
    float y;
    int id;
  };
  // The lines stand 300 apart so that a tap meets one of them, and their different ids tell which
  // text answered.
  const Line lines[] = {{&holder, "Txt_Shown", 200.0f, 3}, {&page, "Txt_Hidden", 500.0f, 9}};
  std::vector<GText*> texts;
  for (const Line& l : lines) {
    auto& object = scene.h.CreateObject(l.name, &l.parent->GetTransform());
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta({400, 40});
    rect.SetPosition({640, l.y, 0});
    GText& text = object.AddComponent<GText>();
    text.SetFontSize(20);
    text.SetTextID(l.id);
    text.SetText("see [l]#00FF00 shop[-]");
    text.Rebuild();
    texts.push_back(&text);
  }
  // The page is closed before the registration and opened after it, with no second registration.
  // The hidden text can answer only if the search took in inactive objects.
  page.SetActive(false);
  Global("panelObject", &panel.GetSceneObject());
  Global("holder", &holder);
  Run("GameUtil.RegisterUIEventHandler(panelObject, holder, " +
      std::to_string(WrapClassID::GetClassId(BoundClasses::Get("GText"))) + ", true)");
  page.SetActive(true);

  for (std::size_t i = 0; i < texts.size(); ++i) {
    GText& text = *texts[i];
    const ui::Rect link = text.TextLinkModels().at(0)._Rects.at(0);
    scene.Tap(glm::vec2(text.GetTransform().TransformPoint({link.Center(), 0.0f})));
    EXPECT_EQ(Calls(), "OnGTextClick " + std::to_string(lines[i].id) + " 1") << lines[i].name;
  }
}

TEST_F(RichTextBindingTest, EmojiFunctions) {
  auto& input = scene.Box("Input_Chat", {300, 300}, {200, 40});
  auto& field = input.AddComponent<ui::InputField>();
  field.SetText("hi");
  auto& picture = scene.Box("Img_Emoji", {500, 300}, {40, 40});
  auto* image = picture.GetComponent<ui::Image>();
  Global("input", &input);
  Global("img", &picture);

  // Index 0 is the first user emoji, whose id is 1001, so "hi" gains "[e]1001[-]". The count
  // covers the 3 user emoji and leaves out the 40 system ones.
  auto values = mgr->DoString("GameUtil.InputEmoji(input, 0) return GameUtil.GetEmojiCount()");
  ASSERT_TRUE(values && !values->empty());
  EXPECT_EQ(std::get<double>(values->front()), 3.0);
  EXPECT_EQ(field.GetText(), "hi[e]1001[-]");

  // Index 2 counts from the first user emoji, so the list position is 40 + 2 = 42.
  Run("GameUtil.SetEmojiSprite(img, 2)");
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->Name(), "emoji_42");
  Run("GameUtil.SetEmojiSprite(img, 999) GameUtil.SetEmojiSprite(nil, 0) GameUtil.InputEmoji(nil, 0)");
  EXPECT_EQ(image->GetSprite()->Name(), "emoji_42") << "no such emoji leaves the picture";

  // Emptied so that the message found below can only stem from the call with the surplus argument,
  // which answers 0 and logs.
  logged.clear();
  values = mgr->DoString("return GameUtil.GetEmojiCount(1)");
  ASSERT_TRUE(values && !values->empty());
  EXPECT_EQ(std::get<double>(values->front()), 0.0);
  EXPECT_NE(logged.find("GameUtilWrap.GetEmotionCount"), std::string::npos) << logged;

  // Comparing with the earlier count shows that exactly one load follows the clearing, however
  // many the lines above caused.
  const int before = loads;
  values = mgr->DoString("GameUtil.ClearAllEmoji() return GameUtil.GetEmojiCount()");
  EXPECT_EQ(std::get<double>(values->front()), 3.0);
  EXPECT_EQ(loads, before + 1) << "the set is loaded again after it was dropped";
}

}  // namespace
}  // namespace client::test
