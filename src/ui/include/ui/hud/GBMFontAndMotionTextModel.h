// A style of floating combat text (damage, a critical hit, healing, coins, ...): the font and
// scale, where it stands beside the hit point and how far it jitters, whether it rides the top
// HUD layer, its background picture and the motions it runs. Styles are data assets packaged
// with the application ("MotionConfig/attack_normal", ...), read once and kept by HUDTextMan.
//
//   {"type": "GBMFontAndMotionTextModel",
//    "record": {"_Offset": [0, 40], "_XRandomNum": 0.3, "_FontScale": 3, "_BGType": -1,
//               "_Font": {"Name": "Damage", "FontSize": 24, "Ranges": [{"First": 48, "Last": 57, "Advance": 0.6}]},
//               "_MotionList": [{"Type": "GMotionAlphaModel", "_Duration": 0.5, "_Delay": 1.2, "_Alpha": 0}]}}
//
// A data asset refers to nothing outside itself, so the font travels as its metrics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Font.h"
#include "ui/hud/GMotionModel.h"

namespace client {

// The authored metrics of a style's font; no name means no font.
struct GFontRecord {
  struct Range {
    int First = 0;
    int Last = 0;
    float Advance = 0.5f;
    static void DeclareFields(engine::RecordFieldList<Range>& fields) {
      fields.Add("First", &Range::First).Add("Last", &Range::Last).Add("Advance", &Range::Advance);
    }
  };
  std::string Name;
  int FontSize = 14;
  float LineHeight = 1.2f;
  std::vector<Range> Ranges;

  std::shared_ptr<const engine::Font> MakeFont() const;

  static void DeclareFields(engine::RecordFieldList<GFontRecord>& fields) {
    fields.Add("Name", &GFontRecord::Name)
        .Add("FontSize", &GFontRecord::FontSize)
        .Add("LineHeight", &GFontRecord::LineHeight)
        .Add("Ranges", &GFontRecord::Ranges);
  }
};

// The record of the packaged asset, as authored.
struct GBMFontAndMotionTextRecord {
  glm::vec2 _Offset{0.0f};
  float _XRandomNum = 0.0f;
  GFontRecord _Font;
  float _FontScale = 3.0f;
  bool _IsOnTopLayer = false;
  int _BGType = -1;
  std::vector<GMotionEntry> _MotionList;

  static void DeclareFields(engine::RecordFieldList<GBMFontAndMotionTextRecord>& fields) {
    fields.Add("_Offset", &GBMFontAndMotionTextRecord::_Offset)
        .Add("_XRandomNum", &GBMFontAndMotionTextRecord::_XRandomNum)
        .Add("_Font", &GBMFontAndMotionTextRecord::_Font)
        .Add("_FontScale", &GBMFontAndMotionTextRecord::_FontScale)
        .Add("_IsOnTopLayer", &GBMFontAndMotionTextRecord::_IsOnTopLayer)
        .Add("_BGType", &GBMFontAndMotionTextRecord::_BGType)
        .Add("_MotionList", &GBMFontAndMotionTextRecord::_MotionList);
  }
};

// The style as the texts use it: the font made and the motions built (an entry of an unknown
// kind stays in the list as null, so the others still run).
class GBMFontAndMotionTextModel {
 public:
  static constexpr const char* kTypeName = "GBMFontAndMotionTextModel";

  explicit GBMFontAndMotionTextModel(const GBMFontAndMotionTextRecord& record);
  GBMFontAndMotionTextModel() = default;

  glm::vec2 _Offset{0.0f};
  float _XRandomNum = 0.0f;
  std::shared_ptr<const engine::Font> _Font;
  float _FontScale = 3.0f;
  bool _IsOnTopLayer = false;
  int _BGType = -1;
  std::vector<std::unique_ptr<GMotionModel>> _MotionList;

  // Registers the data-asset type of the packaged styles.
  static void RegisterAssetType();
  // The style in a packaged text, or null (logged) when it does not decode as one.
  static std::shared_ptr<const GBMFontAndMotionTextModel> FromText(const std::string& path, const std::string& text);
};

}  // namespace client
