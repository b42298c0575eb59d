// The stand-in sound engine's bank reader over arbitrary text, and loading it as a bank file: a
// refusal says why, and a bank that does not read is refused by the load too.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/SoundEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto bank = platform::StandInSoundEngine::ParseBank(text, error);
  if (!bank && error.empty()) fuzz::Fail("sound bank fuzzer", "a bank refused without a reason");
  platform::StandInSoundEngine engine;
  engine.SetRecording(false);
  engine.SetClock([] { return 0.0; });
  engine.SetFileReader([&text](const std::string&) { return std::optional<std::string>(text); });
  platform::AkBankID id = 0;
  const platform::AkResult loaded = engine.LoadBank("Fuzz.bnk", 0, id);
  if ((loaded == platform::AkResult::Success) != bank.has_value()) fuzz::Fail("sound bank fuzzer", "the load disagrees with the reader");
  if (bank) {
    for (const auto& [name, info] : bank->events) engine.PostEvent(name, 1, 0, nullptr, nullptr);
    engine.RenderAudio();
  }
  return 0;
}
