// The update server's version list over arbitrary text. A list that reads answers, for each of its
// packs that starts from the base up to below the latest version and leads above the base, a pack
// that starts there, and walks from its base and from every start version to its latest version
// in no more packs than it lists; a size that is not a number throws only the size error. Every
// size a read list holds lies between 0 and the largest pack, and every byte count of a walk
// between -1 and the counted ceiling (the sanitizers catch an overflow on the way).
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "update/TransferLimits.h"
#include "update/VersionMan.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("version list fuzzer", why); }

void CheckSize(std::int64_t bytes) {
  if (bytes < -1 || bytes > client::VersionMan::kMaxCountedBytes) Fail("a walk counts " + std::to_string(bytes) + " bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  client::VersionMan versions;
  try {
    if (!versions.LoadVersions(&in)) return 0;
  } catch (const client::VersionSizeError&) {
    return 0;
  }
  if (!versions.IsLoaded()) Fail("a list read but not marked loaded");
  const auto& pairs = versions.VersionPairs();
  for (const client::VER_PAIR& pair : pairs) {
    if (pair.size < 0 || pair.size > client::TransferLimits::kMaxPackBytes) Fail("a list read with a size out of range");
    client::VER_PAIR found;
    const bool usable = !(pair.VerFrom < versions.VerSeperate()) && pair.VerFrom < versions.VerLastest() &&
                        pair.VerTo > versions.VerSeperate();
    const bool answered = versions.FindVersionPair(pair.VerFrom, found);
    if (answered && found.VerFrom != pair.VerFrom) Fail("the pack answered starts elsewhere");
    if (usable && !answered) Fail("a listed start version finds no pack");
    const std::int32_t count = versions.CalcPackCount(pair.VerFrom, versions.VerLastest());
    if (count > static_cast<std::int32_t>(pairs.size())) Fail("a walk takes more packs than the list holds");
    CheckSize(versions.CalcSize(pair.VerFrom, versions.VerLastest()));
  }
  const std::int32_t fromBase = versions.CalcPackCount(versions.VerSeperate(), versions.VerLastest());
  if (fromBase > static_cast<std::int32_t>(pairs.size())) Fail("the walk from the base takes more packs than the list holds");
  CheckSize(versions.CalcSize(versions.VerSeperate(), versions.VerLastest()));
  return 0;
}
