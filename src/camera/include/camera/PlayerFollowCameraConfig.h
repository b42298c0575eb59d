// The tuning values of the game follow camera, with the boss camera's return durations and the
// pinch and model-drag sensitivities, read once at start-up from "PlayerFollowCameraConfig.xml".
// One table of field names drives the defaults, the parse and the error texts, so a field cannot be
// known to one and missing from another.
#pragma once

#include <span>
#include <string_view>

namespace client {

class PlayerFollowCameraConfig {
 public:
  float CamMinOffsetDist = 3.0f;
  float CamMaxOffsetDist = 20.0f;
  float CamDefaultOffsetDist = 6.0f;
  float CamDistSpeedOffset = 10.0f;
  float DefaultPitchDegDest = -14.25f;
  float DefaultPitchDegDestOffset = 15.0f;
  float DefaultYawDegDest = 180.0f;
  float CamMaxYawSpeed = 60.0f;
  float CamMinYawSpeed = 0.0f;
  float CamMaxPitchSpeed = 40.0f;
  float CamMinPitchSpeed = 0.0f;
  float CamYawRecoverSpeed = 450.0f;
  float CamYawRecoverSpeedSlow = 200.0f;
  float CamPitchRecoverSpeed = 250.0f;
  float CamDefOffsetDist25D = 16.0f;
  float CamDefPitchDegDest25D = -30.0f;
  float CamRollSensitivity = 1.0f;
  float UIModelRotateSensitivity = 1.0f;
  float FightLogkLookAtPointRate = 0.3f;
  float FightLockYawSpeed = 400.0f;
  float UnLockDistRate = 2.0f;
  float BossCamPosRecoverDuration = 1.5f;
  float BossCamLookAtPosRecoverDuration = 1.0f;
  float BossCamFOVRecoverDuration = 0.5f;

  struct Field {
    std::string_view name;
    float PlayerFollowCameraConfig::*member;
    float defaultValue;
  };
  static std::span<const Field> Fields();

  void DefaultValue();
  // Applies the children of the root over the current values; false when a child has an unknown
  // name or the text is not XML. Values applied before a failure stay.
  bool ParseFromXmlString(std::string_view content);
  static void WriteErrorLog(std::string_view field);

  float GetMaxPitch() const { return DefaultPitchDegDest + DefaultPitchDegDestOffset; }
  float GetMinPitch() const { return DefaultPitchDegDest - DefaultPitchDegDestOffset; }
  // The horizontal reach of the nearest distance at the upper pitch limit.
  float GetCamToPlayerMinDist() const;
};

}  // namespace client
