#include "ui/text/GText.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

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

// UTF-16 code units of UTF-8 text: the generator lays out one quad per unit.
int Utf16Units(std::string_view text) {
  int units = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) == 0x80) continue;  // continuation byte
    units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "#RRGGBB <text>": the colour and the text, else the whole content in yellow.
void SplitLink(std::string_view content, std::string& color, std::string_view& text) {
  color = "yellow";
  text = content;
  if (content.size() < 9 || content[0] != '#' || content[7] != ' ') return;
  if (!std::all_of(content.begin() + 1, content.begin() + 7, IsHex)) return;
  std::string_view rest = content.substr(8);
  // The shortest text that still reaches the end: a final line break is not part of it.
  if (rest.size() > 1 && rest.back() == '\n') rest.remove_suffix(1);
  color = std::string(content.substr(0, 7));
  text = rest;
}

// The emoji id a name stands for: decimal digits, optionally after "E_". Anything else would be
// written into the quad tag as it stands, and a chat line could then add attributes to the tag.
bool IsEmojiName(std::string_view name) {
  if (name.rfind("E_", 0) == 0) name.remove_prefix(2);
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutPrefix(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "E_") == 0) {
      ++i;
      continue;
    }
    out.push_back(name[i]);
  }
  return out;
}

const std::shared_ptr<const engine::Texture2D>& WhiteTexture() {
  static const std::shared_ptr<const engine::Texture2D> white = std::make_shared<engine::Texture2D>(
      "white", engine::TextureFormat::RGBA32, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
  return white;
}

}  // namespace

const GEmotionAsset* GTextEmotionModel::GetEmotionAsset() const {
  int id = 0;
  const char* end = _SpriteName.data() + _SpriteName.size();
  const auto r = std::from_chars(_SpriteName.data(), end, id);
  if (_SpriteName.empty() || r.ec != std::errc() || r.ptr != end) return nullptr;
  return CEmojiManager::Instance().GetEmotionAssetById(id);
}

// ---- GTextGraphicBoard ----

void GTextGraphicBoard::SetVertexData(const std::vector<GTextEmotionModel>& models) {
  _Models = models;
  SetVerticesDirty();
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
    if (entry == nullptr) continue;
    const glm::vec4 uv = entry->GetOuterUV();  // left, bottom, right, top
    const glm::vec4 color = Color();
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

void GText::Translate() const {
  const std::string& text = GetText();
  if (translated_ && text == _OriginText && translatedSize_ == FontSize() && translatedScale_ == GraphicScale) return;
  translated_ = true;
  translatedSize_ = FontSize();
  translatedScale_ = GraphicScale;
  _OriginText = text;
  _GraphicItemModels.clear();
  _TextLinkModels.clear();
  std::string& out = NiloText::GetStringBuilder();
  int units = 0;  // the builder's length in UTF-16 code units
  const auto append = [&](std::string_view part) {
    out.append(part);
    units += Utf16Units(part);
  };
  const std::string_view all = text;
  std::size_t copied = 0;
  std::size_t at = 0;
  while ((at = all.find('[', at)) != std::string_view::npos) {
    const bool emoji = all.compare(at, 3, "[e]") == 0;
    if (!emoji && all.compare(at, 3, "[l]") != 0) {
      ++at;
      continue;
    }
    // The shortest run of at least one character up to the next "[-]", across line breaks.
    const std::size_t content = at + 3;
    const std::size_t close = content < all.size() ? all.find("[-]", content + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      ++at;
      continue;
    }
    append(all.substr(copied, at - copied));
    const std::string_view inner = all.substr(content, close - content);
    if (emoji) {
      const bool valid = IsEmojiName(inner);
      GTextEmotionModel model;
      model._TextIndex = units;
      model._Size = static_cast<int>(GraphicScale * static_cast<float>(FontSize()));
      model._SpriteName = valid ? WithoutPrefix(inner) : std::string();
      append(NiloText::Format(TEXT_QUAD, valid ? std::string(inner) : std::string(), FontSize(), GraphicScale));
      _GraphicItemModels.push_back(std::move(model));
    } else {
      std::string color;
      std::string_view linkText;
      SplitLink(inner, color, linkText);
      GTextLinkModel link;
      append("<color=" + color + ">");
      link._StartIndex = units - 1;
      append(linkText);
      link._EndIndex = units - 1;
      link._LinkText = std::string(linkText);
      append("</color>");
      _TextLinkModels.push_back(std::move(link));
    }
    at = copied = close + 3;
  }
  append(all.substr(copied));
  _BuildText = out;
}

void GText::OnPopulateMesh(ui::VertexHelper& vh) {
  Translate();
  ui::Text::OnPopulateMesh(vh);
  PlaceEmoji(vh);
  if (GTextGraphicBoard* board = _GraphicBoard.Get()) board->SetVertexData(_GraphicItemModels);
  MeasureLinks(vh);
}

void GText::PlaceEmoji(ui::VertexHelper& vh) {
  const glm::vec3 move(GraphicOffset.x, GraphicOffset.y * 0.5f, GraphicOffset.z);
  const glm::vec3 inset(0.0f, (GraphicScale - 1.0f) * 0.5f * static_cast<float>(FontSize()), 0.0f);
  const int count = vh.CurrentVertCount();
  for (GTextEmotionModel& model : _GraphicItemModels) {
    const int first = model._TextIndex * 4;
    for (int k = 0; k < 4 && first + k < count; ++k) {
      ui::UIVertex v;
      vh.PopulateUIVertex(v, first + k);
      v.uv0 = glm::vec2(0.0f);
      v.uv1 = glm::vec2(0.0f);
      v.position += move;
      vh.SetUIVertex(v, first + k);
      if (k == 0) model.PosMin = v.position + inset;
      if (k == 2) model.PosMax = v.position - inset;
    }
  }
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
    for (int i = first + 2; i < link._EndIndex * 4 + 3 && i < count; i += 2) {
      vh.PopulateUIVertex(v, i);
      const glm::vec2 p(v.position);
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
    OnClick(_TextID, 0);
    return;
  }
  int hit = -1;
  for (std::size_t i = 0; i < _TextLinkModels.size(); ++i) {
    for (const ui::Rect& r : _TextLinkModels[i]._Rects) {
      if (r.Contains(local)) hit = static_cast<int>(i);
    }
  }
  OnClick(_TextID, hit + 1);
}

}  // namespace client
