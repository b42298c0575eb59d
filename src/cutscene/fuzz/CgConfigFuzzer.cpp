// The cut-scene configuration reader over arbitrary text, for the sample's timeline and video
// cut-scenes. A reading leaves nothing behind in the shared XML parser that the next one would
// see, even after a fault: reading the same text twice gives the same lines, names, mask choice
// and logged errors.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "cutscene/CommonCgConfig.h"
#include "engine/Log.h"

namespace {

struct Reading {
  client::CG::CommonCgConfig config;
  int errors = 0;
};

Reading Read(const char* name, std::string_view text) {
  Reading reading;
  const engine::Log::Subscription counting([&reading](const std::string&, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error) ++reading.errors;
  });
  reading.config.ParseSection(name, text);
  return reading;
}

bool SameLines(const client::CG::CommonCgConfig& a, const client::CG::CommonCgConfig& b) {
  if (a.Dialogues.size() != b.Dialogues.size() || a.Names != b.Names || a.IsMaskShown != b.IsMaskShown) return false;
  for (auto i = a.Dialogues.begin(), j = b.Dialogues.begin(); i != a.Dialogues.end(); ++i, ++j) {
    if (i->first != j->first || i->second.Name != j->second.Name || i->second.Content != j->second.Content) return false;
    // Equal unless both are NaN, which a "show" of "nan" reads as.
    if (!(i->second.ShowTime == j->second.ShowTime || (i->second.ShowTime != i->second.ShowTime && j->second.ShowTime != j->second.ShowTime)))
      return false;
    if (!(i->second.HideTime == j->second.HideTime || (i->second.HideTime != i->second.HideTime && j->second.HideTime != j->second.HideTime)))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"CG_SampleIntro", "CG_SampleVideo"}) {
    const Reading first = Read(name, text);
    const Reading second = Read(name, text);
    if (!SameLines(first.config, second.config) || first.errors != second.errors)
      fuzz::Fail("cut-scene config fuzzer", std::string("a second reading of ") + name + " differs from the first");
  }
  return 0;
}
