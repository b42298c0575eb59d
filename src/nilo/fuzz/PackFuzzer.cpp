// The pack reader and its append path over arbitrary files. A file the reader refuses must say
// why; a file it opens keeps every entry it could read whole through one more append and commit,
// and the appended entry reads back. The bytes are also tried as one stored blob, whose decoding
// must survive an encode-decode round.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "nilo/PackFormat.h"
#include "nilo/PackReader.h"
#include "nilo/PackWriter.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("pack fuzzer", why); }

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) Fail("cannot write " + path);
}

void CheckBlob(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto decoded = nilo::DecodeBlob({data, size}, &why);
  if (!decoded) {
    if (why.empty()) Fail("a refused blob without a reason");
    return;
  }
  const auto info = nilo::ReadBlobInfo({data, size});
  if (!info || info->originalSize != decoded->size()) Fail("decoded size differs from the header");
  const std::vector<std::uint8_t> again = nilo::EncodeBlob(*decoded, info->method);
  if (nilo::DecodeBlob(again, &why) != decoded) Fail("blob round trip changed the bytes: " + why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckBlob(data, size);
  const std::string path = fuzz::WorkDir() + "/input.pack";
  unlink((path + ".new").c_str());
  WriteFile(path, data, size);

  std::string why;
  std::map<std::string, std::vector<std::uint8_t>> whole;
  {
    const auto reader = nilo::PackReader::Open(path, &why);
    if (!reader) {
      if (why.empty()) Fail("a refused pack without a reason");
    } else {
      for (const nilo::PackEntry& e : reader->Entries()) {
        if (auto bytes = reader->Read(e)) whole[e.name] = std::move(*bytes);
      }
    }
  }
  auto writer = nilo::PackWriter::OpenForAppend(path, &why);
  if (!writer) {
    if (why.empty()) Fail("a refused append without a reason");
    if (!whole.empty()) Fail("a pack that reads cannot be appended to: " + why);
    return 0;
  }
  const std::vector<std::uint8_t> appended = {'f', 'u', 'z', 'z'};
  if (!writer->AddFile("Fuzz/appended.txt", appended, nilo::PackMethod::Stored)) Fail(writer->LastError());
  if (!writer->Commit()) {
    if (writer->LastError().empty()) Fail("a refused commit without a reason");
    return 0;
  }
  writer.reset();
  whole["Fuzz/appended.txt"] = appended;

  const auto reread = nilo::PackReader::Open(path, &why);
  if (!reread) Fail("the committed pack does not open: " + why);
  for (const auto& [name, bytes] : whole) {
    const nilo::PackEntry* e = reread->Find(name);
    if (e == nullptr) Fail("entry lost by the append: " + name);
    if (reread->Read(*e) != bytes) Fail("entry changed by the append: " + name);
  }
  return 0;
}
