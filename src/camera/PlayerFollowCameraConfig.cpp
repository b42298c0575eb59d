/*
 * Keeps the follow camera's tuning values in step with one table that ties an XML element name to
 * a float member and its default. DefaultValue writes the defaults, and ParseFromXmlString then
 * overwrites the members whose elements appear in the text. Parsing resets nothing itself, so
 * DefaultValue has to run first if absent elements are to end up at their defaults. The document
 * passes through the shared Main::XMLParser.
 */
#include "camera/PlayerFollowCameraConfig.h"

#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "core/scene/ConfigValueParse.h"

namespace client {
namespace {

using C = PlayerFollowCameraConfig;

// A new setting needs a row here to get a default and be read from XML. The size must follow the
// rows: too many do not compile, while too few leave a blank entry that DefaultValue would still
// walk through.
constexpr std::array<C::Field, 24> kFields{{
    {"CamMinOffsetDist", &C::CamMinOffsetDist, 3.0f},
    {"CamMaxOffsetDist", &C::CamMaxOffsetDist, 20.0f},
    {"CamDefaultOffsetDist", &C::CamDefaultOffsetDist, 6.0f},
    {"CamDistSpeedOffset", &C::CamDistSpeedOffset, 10.0f},
    {"DefaultPitchDegDest", &C::DefaultPitchDegDest, -14.25f},
    {"DefaultPitchDegDestOffset", &C::DefaultPitchDegDestOffset, 15.0f},
    {"DefaultYawDegDest", &C::DefaultYawDegDest, 180.0f},
    {"CamMaxYawSpeed", &C::CamMaxYawSpeed, 60.0f},
    {"CamMinYawSpeed", &C::CamMinYawSpeed, 0.0f},
    {"CamMaxPitchSpeed", &C::CamMaxPitchSpeed, 40.0f},
    {"CamMinPitchSpeed", &C::CamMinPitchSpeed, 0.0f},
    {"CamYawRecoverSpeed", &C::CamYawRecoverSpeed, 450.0f},
    {"CamYawRecoverSpeedSlow", &C::CamYawRecoverSpeedSlow, 200.0f},
    {"CamPitchRecoverSpeed", &C::CamPitchRecoverSpeed, 250.0f},
    {"CamDefOffsetDist25D", &C::CamDefOffsetDist25D, 16.0f},
    {"CamDefPitchDegDest25D", &C::CamDefPitchDegDest25D, -30.0f},
    {"CamRollSensitivity", &C::CamRollSensitivity, 1.0f},
    {"UIModelRotateSensitivity", &C::UIModelRotateSensitivity, 1.0f},
    {"FightLogkLookAtPointRate", &C::FightLogkLookAtPointRate, 0.3f},
    {"FightLockYawSpeed", &C::FightLockYawSpeed, 400.0f},
    {"UnLockDistRate", &C::UnLockDistRate, 2.0f},
    {"BossCamPosRecoverDuration", &C::BossCamPosRecoverDuration, 1.5f},
    {"BossCamLookAtPosRecoverDuration", &C::BossCamLookAtPosRecoverDuration, 1.0f},
    {"BossCamFOVRecoverDuration", &C::BossCamFOVRecoverDuration, 0.5f},
}};

}  // namespace

std::span<const C::Field> PlayerFollowCameraConfig::Fields() { return kFields; }

void PlayerFollowCameraConfig::DefaultValue() {
  for (const Field& field : kFields) this->*field.member = field.defaultValue;
}

void PlayerFollowCameraConfig::WriteErrorLog(std::string_view field) {
  NiloDebuger::LogErrorFormat("PlayerFollowCameraConfig Parse Exception: {0}", field);
}

float PlayerFollowCameraConfig::GetCamToPlayerMinDist() const {
  // Horizontal part of the shortest camera distance at the steepest pitch: a distance of 3 and a
  // pitch of 60 degrees give 3 * 0.5 = 1.5.
  return CamMinOffsetDist * std::cos(GetMaxPitch() * 3.14159265358979f / 180.0f);
}

bool PlayerFollowCameraConfig::ParseFromXmlString(std::string_view content) {
  const XmlParserClearGuard guard;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(content, error)) {
      NiloDebuger::LogErrorFormat("PlayerFollowCameraConfig Read Exception: {0}", error);
      return false;
    }
    bool result = true;
    for (const pugi::xml_node child : Main::XMLParser.ToXml().children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view tag = child.name();
      const Field* known = nullptr;
      for (const Field& field : kFields) {
        if (field.name == tag) known = &field;
      }
      if (known == nullptr) {
        NiloDebuger::LogErrorFormat("PlayerFollowCameraConfig Unknow Field: {0}", tag);
        // An unknown element makes the final result false, yet the loop goes on, so the remaining
        // known fields are still applied.
        result = false;
        continue;
      }
      const pugi::xml_attribute value = child.attribute("value");
      const std::optional<float> parsed = value.empty() ? std::nullopt : ConfigValueParse::Float(value.value());
      if (parsed) {
        // Written at once, so a repeated element overrides the earlier one, and values already
        // stored stay if a later step throws.
        this->*known->member = *parsed;
      } else {
        // A missing or unreadable value keeps what the member held and is logged, but does not
        // turn the result false.
        WriteErrorLog(known->name);
      }
    }
    return result;
  } catch (const std::exception& exception) {
    NiloDebuger::LogErrorFormat("PlayerFollowCameraConfig Read Exception: {0}", exception.what());
    return false;
  }
}

}  // namespace client
