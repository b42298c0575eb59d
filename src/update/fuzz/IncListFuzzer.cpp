// The update pack's file list over arbitrary text, read as the installer reads it against the
// sample's versions. The answer is one of those the reader documents, and a list that reads leads
// above the installed and the base version.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "update/FileIncList.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("inc list fuzzer", why); }

client::TORVEN_VER Version(const char* text) {
  client::TORVEN_VER v;
  if (!v.Parse(text)) Fail(std::string("the fuzzer's own version does not parse: ") + text);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WorkDir() + "/inc";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write the input");
  }
  const client::TORVEN_VER base = Version("1.0.0.0.0");
  for (const char* installed : {"1.0.0.0.0", "1.0.1.0.0"}) {
    const client::TORVEN_VER current = Version(installed);
    client::FileIncList list;
    client::TORVEN_VER target;
    const client::UpdateRetCode answer = client::ReadIncFileList(path, current, base, list, target);
    using Code = client::UpdateRetCode;
    if (answer != Code::success && answer != Code::fail && answer != Code::patcher_invalid_ver_file &&
        answer != Code::patcher_version_too_new && answer != Code::patcher_version_too_old)
      Fail("an answer the reader does not give: " + std::to_string(static_cast<int>(answer)));
    if (answer != Code::success) continue;
    if (!(current < target) || target < base) Fail("a list that reads does not lead above the installed and base versions");
    if (list.Size() > size) Fail("more names than the list has bytes");
  }
  return 0;
}
