#include "sound/VoiceManager.h"

#include <filesystem>
#include <system_error>

#include "core/NiloDebuger.h"
#include "engine/Log.h"

namespace client {

void VoiceManager::Init(const std::string& voiceDir) {
  IsEnabled_ = false;
  VoiceDir_ = voiceDir;
  TempVoiceFile_ = (std::filesystem::path(voiceDir) / "tmp.wav").generic_string();
  TempVoiceLength_ = 0.0f;
  std::error_code error;
  if (!voiceDir.empty() && !std::filesystem::exists(voiceDir, error)) {
    std::filesystem::create_directories(voiceDir, error);
    // The log facade drops warnings; lost or refused input still leaves a trace here.
    if (error) engine::Log::Warning(NiloText::FormatLocal("VoiceManager: cannot make {0}: {1}", voiceDir, error.message()));
  }
}

void VoiceManager::Tick(float dt) {
  if (IsEnabled_ && m_ActiveModule != nullptr) m_ActiveModule->Tick(dt);
}

}  // namespace client
