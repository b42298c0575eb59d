// How the close-up camera frames the host player's character, per profession: a default yaw,
// pitch and distance and, for each of three framing stages, a field of view with distance, pitch
// and look-at height limits, once for riding and once on the ground. Filled on demand from
// "PlayerNearCameraConfig.xml" over built-in defaults.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

// A higher stage is a closer view.
enum class NearCamStage : std::int32_t { Body = 0, HalfBody = 1, Chest = 2 };

class PlayerNearCameraConfig {
 public:
  struct NearCamStageCfg {
    NearCamStage _Stage = NearCamStage::Body;
    float _FOV = 0.0f;
    glm::vec2 _HPDivide{0.0f};           // x height offset, y pitch: the pivot of the height curve
    glm::vec2 _PitchLimit{0.0f};         // min, max (positive looks down)
    glm::vec2 _DistanceLimit{0.0f};      // min, max
    glm::vec2 _HeightOffsetLimit{0.0f};  // the height offset at the minimum and at the maximum pitch
  };
  using StageCfgPtr = std::shared_ptr<NearCamStageCfg>;

  class NearCamProfCfg {
   public:
    // The three stage entries with only their stage set.
    NearCamProfCfg(int prof, bool bOnRide);
    static std::shared_ptr<NearCamProfCfg> GetDefaultProfData(int prof, bool bOnRide);

    void SetDefaultParams(float fYaw, float fPitch, float fDist) { _DefaultParams = {fYaw, fPitch, fDist}; }
    // Replaces the entry of the same stage; false for null or a stage no entry has.
    bool SetStageData(const StageCfgPtr& data);
    // Null for a stage outside Body..Chest.
    StageCfgPtr GetCurStageData(NearCamStage stage) const;

    int Prof() const { return _Prof; }
    bool IsOnRide() const { return _IsOnRide; }
    const glm::vec3& DefaultParams() const { return _DefaultParams; }
    const std::array<StageCfgPtr, 3>& StageDatas() const { return _StageDatas; }

   private:
    int _Prof = 0;
    bool _IsOnRide = false;
    glm::vec3 _DefaultParams{0.0f};  // yaw from the character's facing, pitch (positive looks down), distance
    std::array<StageCfgPtr, 3> _StageDatas;
  };
  using ProfCfgPtr = std::shared_ptr<NearCamProfCfg>;

  // Both sets become fresh defaults for prof; sets handed out earlier keep their values.
  void DefaultValue(int prof);
  // Null before the first DefaultValue.
  ProfCfgPtr GetProfCfg(bool bOnRide) const { return bOnRide ? _ProfCfgOnRide : _ProfCfgNotOnRide; }
  // Applies the file's entries for prof; false when a "Prof" or "IsOnRide" attribute or the XML
  // itself could not be read. What was applied before a failure stays.
  bool ParseFromXmlString(std::string_view content, int prof);

  static void WriteErrorLog(std::string_view element_name, std::string_view attribute);
  static void WriteUnknowLog(std::string_view root_name, std::string_view element_name);

 private:
  ProfCfgPtr _ProfCfgOnRide;
  ProfCfgPtr _ProfCfgNotOnRide;
};

}  // namespace client
