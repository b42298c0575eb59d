/*
 * Turns the JSON text of a HUD text style into an immutable model. FromText parses the text,
 * decodes it into a record through the data asset types, and builds the model from that record,
 * including its font and motion list.
 */
#include "ui/hud/GBMFontAndMotionTextModel.h"

#include <nlohmann/json.hpp>

#include "core/NiloDebuger.h"
#include "engine/bundles/DataAsset.h"

namespace client {

// An empty name means no font, and callers get null.
std::shared_ptr<const engine::Font> GFontRecord::MakeFont() const {
  if (Name.empty()) return nullptr;
  std::vector<engine::FontRange> ranges;
  ranges.reserve(Ranges.size());
  for (const Range& r : Ranges) {
    // Tested before the casts, since a negative number would turn into a huge char32_t. A range of
    // 65 to 65 is kept and holds one code point.
    if (r.First < 0 || r.Last < r.First) continue;  // no code point lies in it
    ranges.push_back({static_cast<char32_t>(r.First), static_cast<char32_t>(r.Last), r.Advance});
  }
  return std::make_shared<engine::Font>(Name, std::move(ranges), LineHeight, FontSize);
}

GBMFontAndMotionTextModel::GBMFontAndMotionTextModel(const GBMFontAndMotionTextRecord& record)
    : _Offset(record._Offset),
      _XRandomNum(record._XRandomNum),
      _Font(record._Font.MakeFont()),
      _FontScale(record._FontScale),
      _IsOnTopLayer(record._IsOnTopLayer),
      _BGType(record._BGType) {
  _MotionList.reserve(record._MotionList.size());
  for (const GMotionEntry& entry : record._MotionList) _MotionList.push_back(entry.MakeModel());
}

void GBMFontAndMotionTextModel::RegisterAssetType() {
  engine::DataAssetTypes::Register<GBMFontAndMotionTextRecord>(kTypeName);
}

std::shared_ptr<const GBMFontAndMotionTextModel> GBMFontAndMotionTextModel::FromText(const std::string& path,
                                                                                   const std::string& text) {
  // Decode can only build a record whose type is registered, so this comes first.
  RegisterAssetType();
  // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    NiloDebuger::LogError("HUD text style " + path + " is not JSON");
    return nullptr;
  }
  std::string error;
  const auto asset = engine::DataAssetTypes::Decode(path, json, error);
  // Null both when decoding failed and when the asset holds another kind of record; in the second
  // case error may be empty, and the message below then names the expected type.
  const GBMFontAndMotionTextRecord* record = asset ? asset->Record<GBMFontAndMotionTextRecord>() : nullptr;
  if (record == nullptr) {
    NiloDebuger::LogError("HUD text style " + path + " cannot be read: " +
                          (error.empty() ? std::string("it is not a ") + kTypeName : error));
    return nullptr;
  }
  return std::make_shared<const GBMFontAndMotionTextModel>(*record);
}

}  // namespace client
