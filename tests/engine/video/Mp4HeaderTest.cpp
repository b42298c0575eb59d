/*
 * Builds small MP4 files in memory, box by box, and feeds them to the movie header reader. Box
 * nests payloads, Mvhd0 makes the header box and Concat joins siblings; Read then turns the bytes
 * into a stream. Valid files must give back their time scale and duration, and damaged ones must
 * give no header together with a reason in the error string.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/video/Mp4Header.h"

namespace {

using engine::video::Mp4MovieHeader;
using Bytes = std::vector<uint8_t>;

// The string is built from an iterator range, so zero bytes inside the file do not cut it short.
std::optional<Mp4MovieHeader> Read(const Bytes& bytes, std::string& error) {
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  error.clear();
  return engine::video::ReadMp4MovieHeader(in, error);
}

// Most significant byte first, the byte order of MP4 fields.
void Put32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

Bytes Box(const std::string& type, const Bytes& payload) {
  Bytes out;
  // A box's size counts its own 8 header bytes, so an empty box has size 8.
  Put32(out, static_cast<uint32_t>(8 + payload.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Lays out five 32-bit words: the version in the top byte of the first, two zero times, then time
// scale and duration. That is 20 bytes of payload and a box of 28.
Bytes Mvhd0(uint32_t timescale, uint32_t duration, uint8_t version = 0) {
  Bytes p;
  Put32(p, static_cast<uint32_t>(version) << 24);
  Put32(p, 0);
  Put32(p, 0);
  Put32(p, timescale);
  Put32(p, duration);
  return Box("mvhd", p);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Mp4Header, WrittenHeadersReadBackInBothForms) {
  // The second duration needs 33 bits, so it cannot be held in a 32-bit field and takes the 64-bit
  // form.
  for (const Mp4MovieHeader written : {Mp4MovieHeader{1000, 1500}, Mp4MovieHeader{90000, 0x1'0000'0000ull}}) {
    std::string error;
    const auto header = Read(engine::video::WriteMp4MovieHeader(written), error);
    ASSERT_TRUE(header.has_value()) << error;
    EXPECT_EQ(header->timescale, written.timescale);
    EXPECT_EQ(header->duration, written.duration);
  }
  std::string error;
  EXPECT_DOUBLE_EQ(Read(engine::video::WriteMp4MovieHeader({1000, 1500}), error)->Seconds(), 1.5);
}

// Real files put their media data first and other boxes beside the header; those are stepped over.
TEST(Mp4Header, OtherBoxesAreSteppedOverAtBothLevels) {
  const Bytes file = Concat({Box("ftyp", Bytes(16, 'x')), Box("mdat", Bytes(300, 0)),
                             Box("moov", Concat({Box("iods", Bytes(5, 1)), Mvhd0(600, 1200)}))});
  std::string error;
  const auto header = Read(file, error);
  ASSERT_TRUE(header.has_value()) << error;
  EXPECT_DOUBLE_EQ(header->Seconds(), 2.0);

  // A last box of size 0 runs to the end of the file.
  Bytes tail = Concat({Box("free", {}), Box("moov", Mvhd0(10, 25))});
  // The empty free box fills bytes 0 to 7, so this is the low byte of the moov size. That size is
  // 8 + 28 = 36, which fits in one byte, so clearing it makes the whole size 0.
  tail[8 + 3] = 0;
  ASSERT_TRUE(Read(tail, error).has_value()) << error;
}

TEST(Mp4Header, ForgedHeadersAreRefusedWithAReason) {
  Bytes tooLong = Box("moov", Mvhd0(1000, 1500));
  tooLong[3] = 0xF0;  // claims more than the file holds
  Bytes tooShort = Box("moov", Mvhd0(1000, 1500));
  tooShort[3] = 4;  // less than its own header
  // A 32-bit size of 1 means the real size follows the type as 64 bits, here the largest value
  // there is.
  Bytes huge64 = {0, 0, 0, 1, 'm', 'o', 'o', 'v', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Bytes childTooLong = Box("moov", Mvhd0(1000, 1500));
  childTooLong[8 + 3] = 0x7F;  // mvhd larger than its moov
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  };
  // Each reason is a fragment looked for in the error text. The cut header has 12 payload bytes,
  // fewer than the 20 that Mvhd0 writes.
  const Case cases[] = {
      {"empty", {}, "no moov"},
      {"no movie box", Box("ftyp", Bytes(8, 'i')), "no moov"},
      {"box larger than the file", tooLong, "claims"},
      {"box smaller than its header", tooShort, "claims"},
      {"64-bit size beyond the file", huge64, "claims"},
      {"child larger than its movie box", childTooLong, "claims"},
      {"movie box without a header", Box("moov", Box("trak", Bytes(4, 0))), "no mvhd"},
      {"time scale 0", Box("moov", Mvhd0(0, 100)), "time scale of 0"},
      {"unknown length", Box("moov", Mvhd0(1000, 0xFFFFFFFFu)), "no movie length"},
      {"unknown version", Box("moov", Mvhd0(1000, 100, 2)), "version 2"},
      {"header cut", Box("moov", Box("mvhd", Bytes(12, 0))), "cut"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Read(c.file, error).has_value()) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Mp4Header, ACutFileIsRefusedAtEveryLength) {
  const Bytes file = engine::video::WriteMp4MovieHeader({1000, 1500});
  // Stops one byte short of the full size, because the whole file is valid and would be accepted.
  for (size_t keep = 0; keep < file.size(); ++keep) {
    std::string error;
    EXPECT_FALSE(Read(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep)), error).has_value())
        << keep;
    EXPECT_FALSE(error.empty()) << keep;
  }
}

}  // namespace
