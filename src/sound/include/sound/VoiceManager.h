// The host of the player's voice messages: owns the voice folder and the temporary recording,
// and would drive one voice module; none exists in this client, so the mode stays None.
#pragma once

#include <string>

#include "core/Singleton.h"

namespace client {

enum class VoiceMode : int { None = 0, OffLine = 1, RealTimeVoiceTeam = 2, RealTimeVoiceNational = 3, Translation = 4 };

class IVoiceModule {
 public:
  virtual ~IVoiceModule() = default;
  virtual bool IsStarted() const = 0;
  virtual client::VoiceMode VoiceMode() const = 0;
  virtual bool Start() = 0;
  virtual void Tick(float dt) = 0;
  virtual void Stop() = 0;
};

class VoiceManager : public Singleton<VoiceManager> {
 public:
  // `voiceDir` is the "Voice" folder under the temporary directory; it is made when missing.
  void Init(const std::string& voiceDir);
  client::VoiceMode VoiceMode() const { return m_ActiveModule != nullptr ? m_ActiveModule->VoiceMode() : VoiceMode::None; }
  void Tick(float dt);
  bool InitVoice() { return false; }
  bool SwitchToVoiceMode(client::VoiceMode /*mode*/) { return false; }
  void TestPlayVoice() {}

  bool IsEnabled() const { return IsEnabled_; }
  const std::string& VoiceDir() const { return VoiceDir_; }
  const std::string& TempVoiceFile() const { return TempVoiceFile_; }
  float TempVoiceLength() const { return TempVoiceLength_; }

 private:
  IVoiceModule* m_ActiveModule = nullptr;
  bool IsEnabled_ = false;
  std::string VoiceDir_;
  std::string TempVoiceFile_;
  float TempVoiceLength_ = 0.0f;
};

}  // namespace client
