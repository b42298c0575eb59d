// The two sound configuration files the start-up component reads: which banks load when
// ("WwiseBankConfig.xml"), and which game parameters carry the volumes and which events play for
// the weather and for each creature's footsteps ("WwiseSoundConfig.xml").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// One bank named by a configuration list. A default-made entry has both names empty and is not
// localized, so whoever builds one has to set at least its Name.
struct CBankConfigEntry {
  std::string Name;
  std::string NavmeshName;
  bool Localized = false;
};

// The four lists start empty, so a newly made object names no bank by itself. They are vectors and
// therefore keep order and repeated entries; the sound manager relies on insertion order for
// loading and keeps its own map of names already chosen.
class WwiseBankConfigParams {
 public:
  bool UseAsyncLoad = true;
  std::vector<CBankConfigEntry> AlwaysLoadingBankList;
  std::vector<CBankConfigEntry> NonMapBankList;
  std::vector<CBankConfigEntry> MapBankList;
  std::vector<CBankConfigEntry> DungeonBankList;

  void DefaultValue();
  bool ParseFromXmlString(std::string_view content);
};

// The numbers double as keys of Dic_WeatherAudioMap, because GetWeatherAudio casts the enum
// straight to its integer: Rain looks up key 3. Renumbering a value would silently redirect its
// lookup.
enum class WeatherAudioType : std::int32_t { None = 0, Day = 1, Night = 2, Rain = 3, Snow = 4 };

class WwiseSoundConfigParams {
 public:
  using AudioMap = std::map<std::int32_t, std::string>;

  std::int32_t WwiseDefaultPoolSize = 4096;
  std::int32_t WwiseLowerPoolSize = 2048;
  std::int32_t WwiseStreamingPoolSize = 1024;
  std::uint32_t WwiseMaxNumPools = 20;
  std::uint32_t WwiseNumSamplePerFrame = 512;
  std::uint32_t WwiseBGMVolume = 341651998u;
  std::uint32_t WwiseSFXVolume = 1564184899u;
  std::uint32_t WwiseCutsceneVolume = 1766603218u;
  std::uint32_t WwiseUIVolume = 1719345792u;
  std::uint32_t WwiseTimeOfDay = 207908541u;
  // This value is above 2147483647, the largest signed 32-bit number, so the ids have to stay
  // unsigned.
  std::uint32_t WwiseBGEffect = 2706344916u;
  std::string WwiseBGEffectSound = "Tuto_BG_Effect";
  AudioMap Dic_WeatherAudioMap;
  AudioMap Dic_FootStepAudioMap_Male, Dic_FootStepAudioMap_Female, Dic_FootStepAudioMap_Hoofed,
      Dic_FootStepAudioMap_Dragon, Dic_FootStepAudioMap_Felidae, Dic_FootStepAudioMap_Dunk, Dic_FootStepAudioMap_Pig,
      Dic_FootStepAudioMap_Lion, Dic_FootStepAudioMap_Wolf, Dic_FootStepAudioMap_BDragon;
  // Items keyed by their lower-case "audio" text; no key of the file fills it.
  std::map<std::string, std::string> Dic_AudioItemMap;

  void DefaultValue();
  bool ParseFromXmlString(std::string_view content);

  std::string GetWeatherAudio(WeatherAudioType type) const { return Find(Dic_WeatherAudioMap, static_cast<std::int32_t>(type)); }
  // This getter and the nine below differ only in the map they read. A type missing from one
  // creature's map yields an empty string and does not fall back to another creature.
  std::string GetMaleFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Male, type); }
  std::string GetFemaleFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Female, type); }
  std::string GetHoofedFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Hoofed, type); }
  std::string GetDragonFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Dragon, type); }
  std::string GetFelidaeFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Felidae, type); }
  std::string GetdunkFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Dunk, type); }
  std::string GetpigFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Pig, type); }
  std::string GetlionFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Lion, type); }
  std::string GetwolfFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_Wolf, type); }
  std::string GetBDragonFootStepAudio(std::int32_t type) const { return Find(Dic_FootStepAudioMap_BDragon, type); }

 private:
  // Uses find because operator[] would insert a missing key and cannot be called on a const map.
  // With only key 1 stored, key 2 gives an empty string, which a caller cannot tell from an entry
  // stored empty. The result is a copy, so it outlives later changes to the map.
  static std::string Find(const AudioMap& map, std::int32_t key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : std::string();
  }
};

}  // namespace client
