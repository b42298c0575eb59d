#include "diagnostics/WorldObjectStatisticsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace client {
namespace {

constexpr int kRightControl = 305;
constexpr int kLeftControl = 306;

// The panel on its UI object with a hidden container, a label and the scroll-mode button, keys
// pressed through the engine's input state as a keyboard would between frames.
class StatisticsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& ui = engine_.CreateObject("StatisticsUI");
    auto& container = engine_.CreateObject("Container", &ui.GetTransform());
    info_ = &engine_.CreateObject("Info", &container.GetTransform()).AddComponent<engine::ui::Text>();
    auto& buttonObject = engine_.CreateObject("MauBtn", &container.GetTransform());
    buttonLabel_ = &engine_.CreateObject("Label", &buttonObject.GetTransform()).AddComponent<engine::ui::Text>();
    button_ = &buttonObject.AddComponent<GButtonColorElastic>();
    container.SetActive(false);
    panel_ = &ui.AddComponent<WorldObjectStatisticsPanel>();
    panel_->_Container = engine::Handle<engine::SceneObject>(&container);
    panel_->_Info = engine::Handle<engine::ui::Text>(info_);
    panel_->_MauBtn = engine::Handle<GButtonColorElastic>(button_);
    container_ = &container;
    engine_.Step();
  }

  // One frame with these keys held; keys held the frame before and still listed stay down.
  void Press(std::set<int> keys) {
    engine_.GetInput().Next().keys = std::move(keys);
    engine_.Step();
    engine_.GetInput().Next().keys.clear();
    engine_.Step();
  }
  void CtrlF1(int control = kLeftControl) { Press({control, engine::KeyCode::F1}); }
  void F1() { Press({engine::KeyCode::F1}); }

  // World01(Clone) > Units > {Hero (animator, particles), Sleeper (inactive, animator)}, a legacy
  // animation on the root, and an animator outside the world.
  void MakeWorld() {
    auto& world = engine_.CreateObject("World01(Clone)");
    world.AddComponent<engine::Animation>();
    auto& units = engine_.CreateObject("Units", &world.GetTransform());
    auto& hero = engine_.CreateObject("Hero", &units.GetTransform());
    hero.AddComponent<engine::Animator>();
    hero.AddComponent<engine::ParticleSystem>();
    auto& sleeper = engine_.CreateObject("Sleeper", &units.GetTransform());
    sleeper.AddComponent<engine::Animator>();
    sleeper.SetActive(false);
    auto& off = engine_.CreateObject("Off", &units.GetTransform());
    off.AddComponent<engine::Animator>().SetEnabled(false);
    engine_.CreateObject("Elsewhere").AddComponent<engine::Animator>();
  }

  engine::Engine engine_;
  engine::SceneObject* container_ = nullptr;
  engine::ui::Text* info_ = nullptr;
  engine::ui::Text* buttonLabel_ = nullptr;
  GButtonColorElastic* button_ = nullptr;
  WorldObjectStatisticsPanel* panel_ = nullptr;
};

TEST_F(StatisticsPanelTest, CtrlF1OpensOnTheAnimationPageAndHidesWithoutTurning) {
  CtrlF1();
  EXPECT_TRUE(container_->ActiveSelf());
  EXPECT_EQ(panel_->_Index, 0);
  EXPECT_TRUE(info_->GetText().starts_with("==========动画相关信息==========\n")) << info_->GetText();
  CtrlF1(kRightControl);
  EXPECT_FALSE(container_->ActiveSelf());
  EXPECT_EQ(panel_->_Index, 0) << "hiding keeps the page";
  CtrlF1();
  EXPECT_TRUE(container_->ActiveSelf());
  EXPECT_EQ(panel_->_Index, 0) << "a second opening turns no page";
}

TEST_F(StatisticsPanelTest, F1TurnsThePagesEvenWhileHidden) {
  MakeWorld();
  const struct {
    int index;
    const char* starts;
  } pages[] = {
      {0, "==========动画相关信息=========="},
      {1, "==========粒子相关信息=========="},
      {2, ""},
      {0, "==========动画相关信息=========="},
  };
  for (const auto& page : pages) {
    F1();
    EXPECT_FALSE(container_->ActiveSelf());
    EXPECT_EQ(panel_->_Index, page.index);
    EXPECT_TRUE(info_->GetText().starts_with(page.starts)) << page.index << ": " << info_->GetText();
    if (page.index == 2) {
      EXPECT_EQ(info_->GetText(), "") << "nothing was logged";
    }
  }
  // Holding the key is one press: no page turns on the frames it stays down.
  engine_.GetInput().Next().keys = {engine::KeyCode::F1};
  engine_.Step();
  engine_.Step();
  engine_.Step();
  EXPECT_EQ(panel_->_Index, 1);
}

TEST_F(StatisticsPanelTest, TheLogPageShowsTheLatestMessagesOfTheMainThread) {
  const auto toLogPage = [this] {
    while (panel_->_Index != 1) F1();
    F1();
    ASSERT_EQ(panel_->_Index, 2);
  };
  engine::Log::Info("first");
  engine::Log::Warning("careful");
  std::thread worker([] { engine::Log::Error("from a worker"); });
  worker.join();
  toLogPage();
  EXPECT_EQ(info_->GetText(), "[Log] first\n[Warning] careful");

  // Past the capacity the oldest lines go; a page is computed when it is turned to.
  for (int i = 0; i < WorldObjectStatisticsPanel::MaxMemLog + 10; ++i) engine::Log::Info("line " + std::to_string(i));
  EXPECT_EQ(info_->GetText(), "[Log] first\n[Warning] careful");
  toLogPage();
  const std::string text = info_->GetText();
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1, WorldObjectStatisticsPanel::MaxMemLog);
  EXPECT_TRUE(text.starts_with("[Log] line 10\n")) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with("\n[Log] line 159")) << text.substr(text.size() - 40);

  // A destroyed panel stops listening.
  engine::Object::Destroy(&panel_->GetSceneObject());
  engine_.Step();
  engine::Log::Info("after the panel");
}

TEST_F(StatisticsPanelTest, PagesListTheActiveComponentsOfTheWorldByPath) {
  MakeWorld();
  panel_->ChangeView();
  EXPECT_EQ(info_->GetText(),
            "==========动画相关信息==========\n"
            "\n"
            "Animator组件 : 1\n"
            "Animation组件 : 1\n"
            "==========animators==========\n"
            "\\World01(Clone)\\\\Units\\Hero\n"
            "\n"
            "==========animations==========\n"
            "World01(Clone)\n"
            "\n"
            "\n"
            "==========over==========\n");
  panel_->ChangeView();
  EXPECT_EQ(info_->GetText(),
            "==========粒子相关信息==========\n"
            "\n"
            "粒子组件数 : 1\n"
            "\n"
            "\\World01(Clone)\\\\Units\\Hero\n"
            "\n"
            "\n"
            "统计完成\n");
  panel_->StatisticsTex();
  EXPECT_EQ(panel_->tex_info,
            (std::vector<std::string>{"==========贴图信息==========", "Renderer组件 : 0", "", "", "统计完成"}));
}

TEST_F(StatisticsPanelTest, PathPutsEachAncestorBetweenBackslashes) {
  auto& a = engine_.CreateObject("A");
  auto& b = engine_.CreateObject("B", &a.GetTransform());
  auto& c = engine_.CreateObject("C", &b.GetTransform());
  EXPECT_EQ(WorldObjectStatisticsPanel::ObjectPath(c), "\\A\\\\B\\C");
  EXPECT_EQ(WorldObjectStatisticsPanel::ObjectPath(a), "A");
}

TEST_F(StatisticsPanelTest, AMissingRootGivesTheTitleAndTheMissingLine) {
  panel_->ChangeView();
  EXPECT_EQ(info_->GetText(), "==========动画相关信息==========\n\n找不到根节点！\n");
  panel_->ChangeView();
  EXPECT_EQ(info_->GetText(), "==========粒子相关信息==========\n\n找不到根节点！\n");
  // An inactive root is no root.
  engine_.CreateObject("World01(Clone)").SetActive(false);
  panel_->_Index = -1;
  panel_->ChangeView();
  EXPECT_EQ(info_->GetText(), "==========动画相关信息==========\n\n找不到根节点！\n");
}

TEST_F(StatisticsPanelTest, ADisabledPanelTurnsNoPage) {
  panel_->SetEnabled(false);
  panel_->ChangeView();
  EXPECT_EQ(panel_->_Index, -1);
  panel_->OpenOrColosePanel();
  EXPECT_TRUE(container_->ActiveSelf()) << "the container still toggles";
  EXPECT_EQ(panel_->_Index, -1);
}

TEST_F(StatisticsPanelTest, TheScrollButtonSwitchesPointerInputAndNamesTheMode) {
  ASSERT_TRUE(info_->RaycastTarget());
  button_->OnClick(&button_->GetSceneObject());
  EXPECT_FALSE(info_->RaycastTarget());
  EXPECT_EQ(buttonLabel_->GetText(), "手动拖拽");
  button_->OnClick(&button_->GetSceneObject());
  EXPECT_TRUE(info_->RaycastTarget());
  EXPECT_EQ(buttonLabel_->GetText(), "自动滚屏");
}

TEST(StatisticsPanelColourTest, BothTagForms) {
  EXPECT_EQ(WorldObjectStatisticsPanel::GetHtmlColorString(glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), "hot"),
            "<color=\"#ff8000\">hot</color>");
  EXPECT_EQ(WorldObjectStatisticsPanel::GetHtmlColorString(glm::vec4(0.0f, 0.0f, 1.0f, 0.2f), ""),
            "<color=\"#0000ff\"></color>");
  EXPECT_EQ(WorldObjectStatisticsPanel::GetHtmlColorString("red", "x"), "<color=red>x</color>");
}

}  // namespace
}  // namespace client
