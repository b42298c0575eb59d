// The sound manager every caller talks to (start-up, the scripts, panels, footsteps), and the
// hooks through which it reaches what the layers above own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Routine.h"

namespace engine {
// Separates the callers of sound from the manager behind it. Calls go out through the pure
// interface ISoundMan, while SoundServices carries std::function hooks the other way, so this
// header includes nothing from the layers that own the manager and the configurations. The
// accessors at the end turn an empty hook into null. The types behind the pointers are merely
// declared, so code that reads into them must include their definitions.
class Transform;
}

namespace client {

class WwiseBankConfigParams;
class WwiseSoundConfigParams;

class ISoundMan {
 public:
  // Virtual so that deleting through an ISoundMan pointer runs the implementation's own
  // destructor.
  virtual ~ISoundMan() = default;

  virtual float Volume() const = 0;
  // Music has two separate factors, this one and the one set by SetBGMVolume; CSoundMan multiplies
  // them in BGMFinal.
  virtual void SetBGMSysVolume(float v) = 0;
  virtual float BGMSysVolume() const = 0;
  virtual float BGMVolume() const = 0;
  virtual void SetBGMVolume(float v) = 0;
  virtual bool IsBGMEnabled() const = 0;
  virtual void SetEffectSysVolume(float v) = 0;
  virtual float EffectSysVolume() const = 0;
  virtual void SetEffectVolume(float v) = 0;
  virtual float EffectVolume() const = 0;
  virtual bool IsEffectAudioEnabled() const = 0;
  virtual float CutsceneSysVolume() const = 0;
  virtual void SetCutsceneSysVolume(float v) = 0;
  virtual float CutsceneVolume() const = 0;
  virtual void SetCutsceneVolume(float v) = 0;
  virtual float UISysVolume() const = 0;
  virtual void SetUISysVolume(float v) = 0;
  virtual float UIVolume() const = 0;
  virtual void SetUIVolume(float v) = 0;
  virtual bool CanPlayEffect() const = 0;
  virtual engine::Routine Init() = 0;
  virtual void SetLanguage(const std::string& language) = 0;
  virtual void EnableBackgroundMusic(bool bOn) = 0;
  virtual void EnableEffectAudio(bool bOn) = 0;
  virtual void Reset() = 0;
  virtual void ChangeBGMVolume(bool immediately) = 0;
  virtual void ChangeEffectVolume() = 0;
  virtual void ChangeCutSceneVolume() = 0;
  virtual void ChangeUIVolume() = 0;
  virtual bool PlayBackgroundMusic(const std::string& bgmName, float fadeInTime) = 0;
  virtual bool PlayEnvironmentMusic(const std::string& envName, float fadeInTime) = 0;
  virtual std::string Play3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) = 0;
  virtual std::string PlayAttached3DAudio(const std::string& audioName, engine::Transform* trans, int sortId,
                                          bool isLoop) = 0;
  virtual std::string Play3DNpcVoice(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) = 0;
  virtual std::string Play3DNpcShout(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) = 0;
  virtual std::string Play2DAudio(const std::string& audioName, int sortId, bool isLoop) = 0;
  // Both arguments are strings, so swapping them still compiles: the sound's name comes first, the
  // audio source second.
  virtual void Stop3DAudio(const std::string& audioName, const std::string& audio_source) = 0;
  virtual void Stop2DAudio(const std::string& audioName, const std::string& audio_source) = 0;
  virtual std::string Play2DHeartBeat(const std::string& audioName, int sortId, bool isLoop) = 0;
  // May answer with an empty string, as CSoundMan does for every call, so callers must not count
  // on a name.
  virtual std::string PlayFootStepAudio(const std::string& audioName, const glm::vec3& pos, int sortId,
                                        bool isLoop) = 0;
  virtual void OnEnterGameWorld() = 0;
  virtual void OnLeaveGameWorld() = 0;
  virtual void OnFinishEnterWorld(const std::string& navmeshName) = 0;
  virtual void OnWorldRelease() = 0;
  virtual void OnLoadingShow(bool show) = 0;
  virtual void Tick(float dt) = 0;
};

// What the sound layer asks of the start-up component; every hook may be empty.
struct SoundServices {
  std::function<ISoundMan*()> soundMan;  // EntryPoint.SoundMan, null while sound is off
  std::function<const WwiseBankConfigParams*()> bankConfig;
  std::function<const WwiseSoundConfigParams*()> soundConfig;
  // Has no guarded accessor, and neither has voiceDir below: test it before calling, because
  // calling an empty std::function throws std::bad_function_call.
  std::function<bool()> isUseDetailFootStepSound;  // the graphics setting
  std::function<std::string()> voiceDir;           // EntryPoint.VoiceDir

  static SoundServices& Current();
  // Null has two causes, no hook or a hook that answers null, and one check covers both. The hook
  // runs on each call, so ask again rather than keep the pointer: the answer turns null when sound
  // goes off.
  ISoundMan* SoundMan() const { return soundMan ? soundMan() : nullptr; }
  const WwiseBankConfigParams* BankConfig() const { return bankConfig ? bankConfig() : nullptr; }
  const WwiseSoundConfigParams* SoundConfig() const { return soundConfig ? soundConfig() : nullptr; }
};

}  // namespace client
