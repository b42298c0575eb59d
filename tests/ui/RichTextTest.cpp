// Rich text: the markup translation, where emoji and links land in the generated mesh, link taps
// through the event system, measuring, the emoji board, the emoji atlas numbering and its loading.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/containers/GLayout.h"
#include "ui/text/CEmojiManager.h"
#include "ui/text/GText.h"

namespace {

using client::CEmojiManager;
using client::GEmotionAsset;
using client::GText;
using client::GTextEmotionAssets;
namespace ui = engine::ui;

// An atlas of `system` game emoji and `user` player emoji, 16 x 16 texels each in one row.
std::shared_ptr<GTextEmotionAssets> MakeAtlas(int system, int user) {
  auto set = std::make_shared<GTextEmotionAssets>();
  set->SetSysEmojiCount(system);
  std::vector<GEmotionAsset> entries;
  for (int i = 0; i < system + user; ++i) {
    GEmotionAsset e;
    e.IconName = "emoji_" + std::to_string(i);
    e.IconRect = {static_cast<float>(i * 16), 0.0f, 16.0f, 16.0f};
    entries.push_back(e);
  }
  set->SetEmotionAssets(std::move(entries));
  set->Bind(std::make_shared<engine::Texture2D>("EmojiAtlas", engine::TextureFormat::RGBA32, 1024, 32,
                                                std::vector<uint8_t>(1024 * 32 * 4, 255)));
  return set;
}

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::RegisterUiFrameworkTypes();
    CEmojiManager::Instance().Cleanup();
    CEmojiManager::Instance().SetLoader([this] {
      ++loads;
      return atlas;
    });
  }
  void TearDown() override {
    CEmojiManager::Instance().SetLoader(&CEmojiManager::LoadFromBundle);
    CEmojiManager::Instance().Cleanup();
  }

  // A text of font size 20 (ASCII advances 10 px) centred at (640, 360), drawn at once.
  GText& Make(const std::string& text, glm::vec2 size = {400, 100}) {
    auto& object = scene.h.CreateObject("Chat", &scene.canvas->GetTransform());
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetPosition({640.0f, 360.0f, 0.0f});
    GText& t = object.AddComponent<GText>();
    t.SetFontSize(20);
    t.SetText(text);
    t.Rebuild();
    return t;
  }
  static glm::vec2 OnScreen(const GText& t, glm::vec2 local) {
    return ui::RectTransformUtility::WorldToScreenPoint(nullptr, t.GetTransform().TransformPoint({local, 0.0f}));
  }
  int TapAt(GText& t, glm::vec2 local) {
    int got = -99;
    t.OnClick = [&](int textId, int linkId) {
      EXPECT_EQ(textId, 7);
      got = linkId;
    };
    scene.Tap(OnScreen(t, local));
    return got;
  }

  std::shared_ptr<GTextEmotionAssets> atlas = MakeAtlas(40, 3);
  int loads = 0;
  uitest::UiScene scene;
};

TEST_F(RichTextTest, MarkupTranslation) {
  struct Case {
    const char* text;
    const char* built;
    std::vector<std::string> sprites;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"hi [e]1001[-] x", "hi <quad name=1001 size=20 width=1.25 /> x", {"1001"}, {}},
      {"[e]E_5[-]", "<quad name=E_5 size=20 width=1.25 />", {"5"}, {}},
      {"[l]#00FF00 shop[-]", "<color=#00FF00>shop</color>", {}, {"shop"}},
      {"[l]#00ff00shop[-]", "<color=yellow>#00ff00shop</color>", {}, {"#00ff00shop"}},
      {"[l]#GG0000 x[-]", "<color=yellow>#GG0000 x</color>", {}, {"#GG0000 x"}},
      {"[l]plain[-] and [l]a\nb[-]", "<color=yellow>plain</color> and <color=yellow>a\nb</color>", {}, {"plain", "a\nb"}},
      {"[x]abc[-] [e][-]", "[x]abc[-] [e][-]", {}, {}},
      {"no markup", "no markup", {}, {}},
      // The shortest run holds at least one character, so an empty emoji swallows up to the next end.
      {"[e][-]7[-]", "<quad name= size=20 width=1.25 />", {""}, {}},
      // A name that is not an id cannot add attributes to the tag: the space stays empty.
      {"[e]1 size=99 width=40[-]", "<quad name= size=20 width=1.25 />", {""}, {}},
      // Markup does not nest: the first closer ends the outer opener and the rest is text.
      {"[l][l]a[-][-]", "<color=yellow>[l]a</color>[-]", {}, {"[l]a"}},
      {"[l]a[e]1[-]b[-]", "<color=yellow>a[e]1</color>b[-]", {}, {"a[e]1"}},
      {"[e]1[l]x[-]", "<quad name= size=20 width=1.25 />", {""}, {}},
      {"[l]a[-][e]2[-][l]#112233 b[-]", "<color=yellow>a</color><quad name=2 size=20 width=1.25 /><color=#112233>b</color>",
       {"2"}, {"a", "b"}},
      // Openers no closer follows are plain text, before or after a match.
      {"[e][l][e]ab", "[e][l][e]ab", {}, {}},
      {"[l]a[-][e]1[l]", "<color=yellow>a</color>[e]1[l]", {}, {"a"}},
      {"[e][e][l]x[-", "[e][e][l]x[-", {}, {}},
      {"[e]", "[e]", {}, {}},
      {"[l]x", "[l]x", {}, {}},
  };
  GText& t = Make("");
  for (const Case& c : cases) {
    t.SetText(c.text);
    EXPECT_EQ(t.BuildText(), c.built) << c.text;
    EXPECT_EQ(t.OriginText(), c.text);
    EXPECT_EQ(t.GetText(), c.text) << "the widget keeps the text it was given";
    std::vector<std::string> sprites, links;
    for (const auto& m : t.GraphicItemModels()) sprites.push_back(m._SpriteName);
    for (const auto& l : t.TextLinkModels()) links.push_back(l._LinkText);
    EXPECT_EQ(sprites, c.sprites) << c.text;
    EXPECT_EQ(links, c.links) << c.text;
  }
  // Deep nesting and a long run of unclosed openers behind a match.
  const auto repeat = [](const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
  };
  t.SetText(repeat("[l]", 2000) + "x" + repeat("[-]", 2000));
  EXPECT_EQ(t.BuildText(), "<color=yellow>" + repeat("[l]", 1999) + "x</color>" + repeat("[-]", 1999));
  ASSERT_EQ(t.TextLinkModels().size(), 1u);
  EXPECT_TRUE(t.GraphicItemModels().empty());
  const std::string openers = repeat("[e][l]", 5000);
  t.SetText("[e]3[-]" + openers);
  EXPECT_EQ(t.BuildText(), "<quad name=3 size=20 width=1.25 />" + openers);
  EXPECT_EQ(t.GraphicItemModels().size(), 1u);
  EXPECT_TRUE(t.TextLinkModels().empty());
  // Indices count UTF-16 code units: the two-unit character before the emoji moves it by two.
  t.SetText("\xF0\x9F\x98\x80[e]1[-][l]ab[-]");
  ASSERT_EQ(t.GraphicItemModels().size(), 1u);
  EXPECT_EQ(t.GraphicItemModels()[0]._TextIndex, 2);
  EXPECT_EQ(t.GraphicItemModels()[0]._Size, 25);
  const int quadLength = static_cast<int>(std::string("<quad name=1 size=20 width=1.25 />").size());
  const int colorLength = static_cast<int>(std::string("<color=yellow>").size());
  EXPECT_EQ(t.TextLinkModels()[0]._StartIndex, 2 + quadLength + colorLength - 1);
  EXPECT_EQ(t.TextLinkModels()[0]._EndIndex, 2 + quadLength + colorLength + 1);
}

TEST_F(RichTextTest, EmojiSpacesAndBoardQuads) {
  GText& t = Make("a[e]1001[-]b[e]E_99[-]");
  t.GraphicOffset = {4.0f, 6.0f, 0.0f};
  t.SetVerticesDirty();
  t.Rebuild();
  const auto& verts = t.LastMesh().vertices;
  const auto& models = t.GraphicItemModels();
  ASSERT_EQ(models.size(), 2u);
  const auto& first = models[0];
  ASSERT_LT(first._TextIndex * 4 + 3, static_cast<int>(verts.size()));
  const ui::UIVertex& tl = verts[static_cast<std::size_t>(first._TextIndex * 4)];
  const ui::UIVertex& br = verts[static_cast<std::size_t>(first._TextIndex * 4 + 2)];
  // The space is 1.25 font sizes wide and one high; the picture gets 1.25 x 1.25, moved by the
  // offset (its y counting half).
  EXPECT_NEAR(br.position.x - tl.position.x, 25.0f, 1e-3f);
  EXPECT_NEAR(tl.position.x, verts[0].position.x + 10.0f + 4.0f, 1e-3f) << "the space follows the 'a', moved by the offset";
  EXPECT_NEAR(tl.position.y - br.position.y, 20.0f, 1e-3f);
  EXPECT_EQ(tl.uv0, glm::vec2(0.0f));
  EXPECT_EQ(tl.uv1, glm::vec2(0.0f));
  EXPECT_NEAR(first.PosMin.y - first.PosMax.y, 25.0f, 1e-3f);
  EXPECT_NEAR(first.PosMin.x, tl.position.x, 1e-3f);

  // The board draws only the emoji the atlas has: 1001 is user entry 0, list position 40.
  const client::GTextGraphicBoard* board = t.GraphicBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetSceneObject().Name(), "_GraphicBoard");
  const auto& quad = board->LastMesh();
  ASSERT_EQ(quad.vertices.size(), 4u);
  EXPECT_EQ(quad.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_NEAR(quad.vertices[0].position.x, first.PosMin.x, 1e-4f);
  EXPECT_NEAR(quad.vertices[0].position.y, first.PosMin.y, 1e-4f);
  EXPECT_NEAR(quad.vertices[2].position.x, first.PosMax.x, 1e-4f);
  EXPECT_NEAR(quad.vertices[2].position.y, first.PosMax.y, 1e-4f);
  EXPECT_NEAR(quad.vertices[0].uv0.x, 640.0f / 1024.0f, 1e-5f);  // left, top
  EXPECT_NEAR(quad.vertices[0].uv0.y, 0.5f, 1e-5f);
  EXPECT_NEAR(quad.vertices[2].uv0.x, 656.0f / 1024.0f, 1e-5f);  // right, bottom
  EXPECT_NEAR(quad.vertices[2].uv0.y, 0.0f, 1e-5f);
  EXPECT_EQ(board->MainTexture()->Name(), "EmojiAtlas");

  // Without an atlas the spaces stay and nothing is drawn over them.
  atlas = nullptr;
  CEmojiManager::Instance().Cleanup();
  t.SetText("a[e]1001[-]");
  t.Rebuild();
  EXPECT_TRUE(board->LastMesh().vertices.empty());
  EXPECT_NE(board->MainTexture(), nullptr) << "the white texture stands in";
}

TEST_F(RichTextTest, LinkRectanglesAndTaps) {
  GText& t = Make("ab[l]cd[-][l]#00FF00 ef[-] gh");
  t.SetTextID(7);
  const auto& links = t.TextLinkModels();
  ASSERT_EQ(links.size(), 2u);
  ASSERT_EQ(links[0]._Rects.size(), 1u);
  ASSERT_EQ(links[1]._Rects.size(), 1u);
  const ui::Rect a = links[0]._Rects[0];
  const ui::Rect b = links[1]._Rects[0];
  // The text starts at the rectangle's left edge (-200); each letter is 10 px.
  EXPECT_NEAR(a.x, -180.0f, 1e-3f);
  EXPECT_NEAR(a.width, 20.0f, 1e-3f);
  EXPECT_NEAR(b.x, -160.0f, 1e-3f);
  EXPECT_NEAR(b.width, 20.0f, 1e-3f);
  EXPECT_GT(a.height, 10.0f);

  EXPECT_EQ(TapAt(t, a.Center()), 1);
  EXPECT_EQ(TapAt(t, b.Center()), 2);
  // The two rectangles share an edge: the later link takes the tap.
  EXPECT_EQ(TapAt(t, {b.x, b.Center().y}), 2);
  EXPECT_EQ(TapAt(t, {-195.0f, a.Center().y}), 0);
  EXPECT_EQ(TapAt(t, {150.0f, -40.0f}), 0);

  t.SetText("plain text only");
  t.Rebuild();
  EXPECT_TRUE(t.TextLinkModels().empty());
  EXPECT_EQ(TapAt(t, {-190.0f, 40.0f}), 0);
}

TEST_F(RichTextTest, WrappedAndClippedLinks) {
  // Six letters a line: the link wraps after its blank, giving one rectangle per line.
  GText& t = Make("[l]aaaa bbbb[-]", {60, 200});
  const auto& wrapped = t.TextLinkModels();
  ASSERT_EQ(wrapped.size(), 1u);
  ASSERT_EQ(wrapped[0]._Rects.size(), 2u);
  EXPECT_GT(wrapped[0]._Rects[0].y, wrapped[0]._Rects[1].y) << "the second rectangle is on the line below";
  EXPECT_NEAR(wrapped[0]._Rects[1].x, -30.0f, 1e-3f);
  EXPECT_NEAR(wrapped[0]._Rects[1].width, 40.0f, 1e-3f);

  // A rectangle one line high drops the second line, and the link on it with its first character.
  GText& clipped = Make("first\n[l]gone[-]", {200, 24});
  clipped.SetTextID(7);
  ASSERT_EQ(clipped.TextLinkModels().size(), 1u);
  EXPECT_TRUE(clipped.TextLinkModels()[0]._Rects.empty());
  EXPECT_EQ(TapAt(clipped, {0.0f, 0.0f}), 0);
}

TEST_F(RichTextTest, PreferredSizesMeasureTheDrawnText) {
  GText& t = Make("[l]#00FF00 ab[-]");
  EXPECT_NEAR(t.PreferredWidth(), 20.0f, 1e-3f) << "the colour tags and the markup take no room";
  t.SetText("[e]1001[-]");
  EXPECT_NEAR(t.PreferredWidth(), 25.0f, 1e-3f) << "an emoji is 1.25 font sizes wide";
  t.SetText("[x]ab[-]");
  EXPECT_NEAR(t.PreferredWidth(), 80.0f, 1e-3f);
  t.SetFontSize(40);
  t.SetText("[e]1[-]");
  EXPECT_NEAR(t.PreferredWidth(), 50.0f, 1e-3f) << "the quad follows the font size";
}

TEST_F(RichTextTest, LayoutStretchesTheBoardAgain) {
  GText& t = Make("x[e]1[-]");
  auto& layout = t.GetSceneObject().AddComponent<client::GLayout>();
  ui::RectTransform* board = t.GraphicBoard()->GetRectTransform();
  board->SetAnchorMin({0.3f, 0.3f});
  board->SetAnchorMax({0.4f, 0.4f});
  board->SetOffsetMax({5.0f, 5.0f});
  t.GetRectTransform()->SetPivot({0.0f, 1.0f});
  layout.Layout();
  EXPECT_EQ(board->AnchorMin(), glm::vec2(0.0f));
  EXPECT_EQ(board->AnchorMax(), glm::vec2(1.0f));
  EXPECT_EQ(board->OffsetMax(), glm::vec2(0.0f));
  EXPECT_EQ(board->Pivot(), glm::vec2(0.0f, 1.0f));
}

TEST_F(RichTextTest, ExistingBoardIsReused) {
  auto& object = scene.h.CreateObject("Mail", &scene.canvas->GetTransform());
  ui::EnsureRectTransform(object);
  auto& hidden = scene.h.CreateObject("Hidden", &object.GetTransform());
  ui::EnsureRectTransform(hidden);
  hidden.SetActive(false);
  auto& holder = scene.h.CreateObject("Holder", &object.GetTransform());
  auto& inner = scene.h.CreateObject("Inner", &holder.GetTransform());
  ui::EnsureRectTransform(inner);
  auto& own = inner.AddComponent<client::GTextGraphicBoard>();
  GText& t = object.AddComponent<GText>();
  EXPECT_EQ(t.GraphicBoard(), &own);
  EXPECT_EQ(object.GetTransform().ChildCount(), 2u) << "no board of its own is made";
}

TEST(EmojiAtlasTest, NumberingAndLookups) {
  const auto set = MakeAtlas(40, 3);
  EXPECT_EQ(set->Count(), 43);
  EXPECT_EQ(set->EmojiCount(), 3);
  struct Case {
    int id;
    int index;
  };
  for (const Case c : {Case{0, 0}, Case{39, 39}, Case{40, -1}, Case{1000, -1}, Case{1001, 40}, Case{1003, 42}}) {
    EXPECT_EQ(set->Id2Index(c.id), c.index) << c.id;
  }
  EXPECT_EQ(set->Index2Id(39), 39);
  EXPECT_EQ(set->Index2Id(40), 1001);
  EXPECT_EQ(GTextEmotionAssets::EmojiIndex2EmojiID(0), 1001);
  EXPECT_EQ(set->GetEmotionAssetById(1001)->Name(), "emoji_40");
  EXPECT_EQ(set->GetEmotionAssetById(1004), nullptr) << "past the end";
  EXPECT_EQ(set->GetEmotionAssetById(40), nullptr);
  EXPECT_EQ(set->GetEmotionAssetAt(-1), nullptr);
  EXPECT_EQ(set->GetEmotionAssetByName("emoji_2"), set->GetEmotionAssetAt(2));
  EXPECT_EQ(set->GetEmotionAssetByName("nope"), nullptr);
}

TEST(EmojiAtlasTest, LoadsOnUseAgainAfterCleanupAndRetriesWhenMissing) {
  CEmojiManager& manager = CEmojiManager::Instance();
  std::shared_ptr<GTextEmotionAssets> atlas;  // missing at first
  int loads = 0;
  manager.Cleanup();
  manager.SetLoader([&] {
    ++loads;
    return atlas;
  });
  EXPECT_EQ(manager.EmojiCount(), 0);
  EXPECT_EQ(manager.GetEmotionAssetById(1001), nullptr);
  EXPECT_EQ(loads, 2) << "every use tries the load again";

  atlas = MakeAtlas(40, 3);
  EXPECT_EQ(manager.EmojiCount(), 3);
  EXPECT_EQ(manager.SysEmojiCount(), 40);
  EXPECT_NE(manager.GetEmotionAssetById(1001), nullptr);
  EXPECT_EQ(loads, 3) << "a loaded set is kept";
  manager.Cleanup();
  EXPECT_EQ(manager.EmojiCount(), 3);
  EXPECT_EQ(loads, 4);
  manager.SetLoader(&CEmojiManager::LoadFromBundle);
  manager.Cleanup();
}

}  // namespace
