/*
 * Draws text with inline emoji and tappable links. Translate turns the source text into the drawn
 * form plus lists of emoji and links; OnPopulateMesh then lays out the text, blanks the quads
 * reserved for emoji, hands their places to a child board that draws the pictures, and measures
 * the link boxes. OnPointerClick tests the tap against those boxes, so it answers from the last
 * mesh built.
 */
#include "ui/text/GText.h"

#include <charconv>
#include <memory>

#include "core/NiloText.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/text/CEmojiManager.h"

namespace client {
namespace ui = engine::ui;

namespace {

const std::shared_ptr<const engine::Texture2D>& WhiteTexture() {
  // Built once and shared: 4 by 4 pixels of 4 bytes each, 64 bytes in all.
  static const std::shared_ptr<const engine::Texture2D> white = std::make_shared<engine::Texture2D>(
      "white", engine::TextureFormat::RGBA32, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
  return white;
}

}  // namespace

const GEmotionAsset* GTextEmotionModel::GetEmotionAsset() const {
  int id = 0;
  const char* end = _SpriteName.data() + _SpriteName.size();
  const auto r = std::from_chars(_SpriteName.data(), end, id);
  // The whole name must be a number that fits an int: "12" is looked up as id 12, while "", "12a"
  // and an overflowing number give null.
  if (_SpriteName.empty() || r.ec != std::errc() || r.ptr != end) return nullptr;
  return CEmojiManager::Instance().GetEmotionAssetById(id);
}

// ---- GTextGraphicBoard ----

void GTextGraphicBoard::SetVertexData(const std::vector<GTextEmotionModel>& models) {
  _Models = models;
  SetVerticesDirty();
  // Rebuilt at once, because the call comes from the text's own mesh pass and the pictures must
  // match that layout.
  Rebuild();
}

std::shared_ptr<const engine::Texture2D> GTextGraphicBoard::MainTexture() const {
  const GTextEmotionAssets* set = CEmojiManager::Instance().EmotionAssets();
  if (set != nullptr && set->MainTexture()) return set->MainTexture();
  return WhiteTexture();
}

void GTextGraphicBoard::OnPopulateMesh(ui::VertexHelper& vh) {
  vh.Clear();
  const ui::Rect rect = GetPixelAdjustedRect();
  if (rect.width < 0.0f || rect.height < 0.0f) return;
  for (const GTextEmotionModel& model : _Models) {
    const GEmotionAsset* entry = model.GetEmotionAsset();
    // An unknown emoji draws nothing; its gap in the text remains.
    if (entry == nullptr) continue;
    const glm::vec4 uv = entry->GetOuterUV();  // left, bottom, right, top
    const glm::vec4 color = Color();
    // PosMin is the top left corner and PosMax the bottom right, as the texture coordinates show:
    // PosMin takes uv.w, the top. PosMin.y is therefore normally the larger y.
    const ui::UIVertex quad[4] = {
        {{model.PosMin.x, model.PosMin.y, 0.0f}, color, {uv.x, uv.w}, {}},
        {{model.PosMin.x, model.PosMax.y, 0.0f}, color, {uv.x, uv.y}, {}},
        {{model.PosMax.x, model.PosMax.y, 0.0f}, color, {uv.z, uv.y}, {}},
        {{model.PosMax.x, model.PosMin.y, 0.0f}, color, {uv.z, uv.w}, {}},
    };
    vh.AddUIVertexQuad(quad);
  }
}

// ---- GText ----

void GText::DeclareFields(engine::FieldList<GText>& fields) {
  fields.Add("GraphicOffset", &GText::GraphicOffset).Add("GraphicScale", &GText::GraphicScale).Add("_TextID", &GText::_TextID);
}

void GText::Awake() {
  ui::Text::Awake();
  SetAlignByGeometry(false);
  engine::Transform& own = GetTransform();
  // A board is made only when the text has no children. Otherwise the first one found under an
  // active child is reused, and failing that the first child receives one.
  if (own.ChildCount() == 0) {
    engine::SceneObject& child = GetEngine().CreateObject("_GraphicBoard");
    ui::EnsureRectTransform(child);
    child.GetTransform().SetParent(&own, false);
    _GraphicBoard = &child.AddComponent<GTextGraphicBoard>();
  } else {
    GTextGraphicBoard* found = nullptr;
    for (std::size_t i = 0; i < own.ChildCount() && found == nullptr; ++i) {
      engine::SceneObject& child = own.GetChild(i)->GetSceneObject();
      if (child.ActiveSelf()) found = child.GetComponentInChildren<GTextGraphicBoard>();
    }
    if (found == nullptr) {
      engine::SceneObject& first = own.GetChild(0)->GetSceneObject();
      ui::EnsureRectTransform(first);
      found = &first.AddComponent<GTextGraphicBoard>();
    }
    _GraphicBoard = found;
  }
  FormatBoard();
}

// Stretches the board over the text's rectangle with the same pivot. The emoji corners are in the
// text's local space and the board draws them unchanged, so a different rectangle or pivot would
// shift the pictures.
void GText::FormatBoard() {
  GTextGraphicBoard* board = _GraphicBoard.Get();
  if (board == nullptr) return;
  ui::RectTransform* rect = board->GetRectTransform();
  if (rect == nullptr) return;
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
  if (const ui::RectTransform* own = GetRectTransform()) rect->SetPivot(own->Pivot());
}

const std::string& GText::BuildText() const {
  Translate();
  return _BuildText;
}

const std::vector<GTextEmotionModel>& GText::GraphicItemModels() const {
  Translate();
  return _GraphicItemModels;
}

const std::vector<GTextLinkModel>& GText::TextLinkModels() const {
  Translate();
  return _TextLinkModels;
}

// Refreshes the cached results only when the text, font size or scale changed. The const getters
// call it, so they may rewrite the lists, and a new translation drops the measured corners and
// link boxes until the next mesh pass.
void GText::Translate() const {
  const std::string& text = GetText();
  // The flag is needed besides the comparison, since an empty text could equal the initial cache
  // before anything was translated.
  if (translated_ && text == _OriginText && translatedSize_ == FontSize() && translatedScale_ == GraphicScale) return;
  translated_ = true;
  translatedSize_ = FontSize();
  translatedScale_ = GraphicScale;
  _OriginText = text;
  std::string& out = NiloText::GetStringBuilder();
  GTextMarkup markup;
  markup.Translate(text, FontSize(), GraphicScale, out);
  _GraphicItemModels = std::move(markup.emoji);
  _TextLinkModels = std::move(markup.links);
  // Taken, not copied: the drawn form of a long line of emoji is several times the line.
  _BuildText.swap(out);
}

void GText::OnPopulateMesh(ui::VertexHelper& vh) {
  Translate();
  ui::Text::OnPopulateMesh(vh);
  // Runs before MeasureLinks, so a link's box includes the emoji at their moved places.
  const std::size_t placed = PlaceEmoji(vh);
  // The board draws the emoji the text laid out; the rest fell outside the box and show nothing.
  if (GTextGraphicBoard* board = _GraphicBoard.Get()) {
    board->SetVertexData({_GraphicItemModels.begin(), _GraphicItemModels.begin() + static_cast<std::ptrdiff_t>(placed)});
  }
  MeasureLinks(vh);
}

std::size_t GText::PlaceEmoji(ui::VertexHelper& vh) {
  const glm::vec3 move(GraphicOffset.x, GraphicOffset.y * 0.5f, GraphicOffset.z);
  // Grows the picture upwards and downwards about its middle: scale 1.5 at font size 20 gives 5 at
  // each end, so a quad 20 high becomes 30. The width stays that of the laid-out quad.
  const glm::vec3 inset(0.0f, (GraphicScale - 1.0f) * 0.5f * static_cast<float>(FontSize()), 0.0f);
  const int count = vh.CurrentVertCount();
  std::size_t placed = 0;
  for (GTextEmotionModel& model : _GraphicItemModels) {
    // Each character has four vertices: index 3 owns vertices 12 to 15 and needs at least 16 in
    // the mesh.
    const int first = model._TextIndex * 4;
    // The models follow the text, and the text's quads stop where its box ends.
    if (first + 3 >= count) break;
    ++placed;
    for (int k = 0; k < 4; ++k) {
      ui::UIVertex v;
      vh.PopulateUIVertex(v, first + k);
      // With all four corners on one texture point, the placeholder's glyph shape does not show
      // under the picture.
      v.uv0 = glm::vec2(0.0f);
      v.uv1 = glm::vec2(0.0f);
      v.position += move;
      vh.SetUIVertex(v, first + k);
      if (k == 0) model.PosMin = v.position + inset;
      if (k == 2) model.PosMax = v.position - inset;
    }
  }
  return placed;
}

void GText::MeasureLinks(const ui::VertexHelper& vh) {
  const int count = vh.CurrentVertCount();
  for (GTextLinkModel& link : _TextLinkModels) {
    link._Rects.clear();
    const int first = link._StartIndex * 4;
    if (first < 0 || first >= count) continue;  // clipped: nothing to tap
    ui::UIVertex v;
    vh.PopulateUIVertex(v, first);
    glm::vec2 lo(v.position), hi(v.position);
    float lastStartX = v.position.x;
    const auto close = [&] {
      if (hi.x - lo.x > 0.0f) link.AddRect(ui::Rect::MinMax(lo, hi));
    };
    // Steps over corners 2 and 0 of each quad, as two opposite corners suffice for a box.
    // _EndIndex is the last character itself: a link from 2 to 3 starts at vertex 8 and visits 10,
    // 12 and 14.
    for (int i = first + 2; i < link._EndIndex * 4 + 3 && i < count; i += 2) {
      vh.PopulateUIVertex(v, i);
      const glm::vec2 p(v.position);
      // A character that starts left of the one before marks a new line: starts at 80, 90 and then
      // 0 close the first box and open another at 0.
      if (i % 4 == 0 && p.x < lastStartX) {
        // The text wrapped: the link goes on in a new box on the next line.
        close();
        lo = hi = p;
      } else {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      if (i % 4 == 0) lastStartX = p.x;
    }
    close();
  }
}

void GText::OnPointerClick(ui::PointerEventData& eventData) {
  if (!OnClick) return;
  const ui::RectTransform* rect = GetRectTransform();
  glm::vec2 local(0.0f);
  if (rect == nullptr || !ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                                        eventData.PressEventCamera(), local)) {
    // A position that cannot be brought into the rectangle's space counts as a tap outside the
    // links.
    OnClick(_TextID, 0);
    return;
  }
  int hit = -1;
  for (std::size_t i = 0; i < _TextLinkModels.size(); ++i) {
    for (const ui::Rect& r : _TextLinkModels[i]._Rects) {
      // The search goes on after a match, so the later link wins where boxes overlap.
      if (r.Contains(local)) hit = static_cast<int>(i);
    }
  }
  // Links are reported from 1, with 0 for none: a tap on the second link sends 2.
  OnClick(_TextID, hit + 1);
}

}  // namespace client
