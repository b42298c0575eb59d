/*
 * Encodes and decodes the byte-level pieces of a pack: blobs, index slots and entry names. A blob
 * is a small header with method, original size and checksum, followed by the payload; EncodeBlob
 * writes it, and DecodeBlob checks the header before it decompresses and verifies the content.
 * Slots are fixed records that carry their own checksum. Numbers are stored little-endian, and the
 * functions share no state.
 */
#include "nilo/PackFormat.h"

#include <zlib.h>
#include <zstd.h>

#include <cstring>
#include <new>

#include "engine/LittleEndian.h"

namespace nilo {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // zlib takes the length as a 32-bit uInt, so large input is fed in pieces of at most 1 GiB
    // with the running value carried over. 2.5 GiB goes in as 1, 1 and 0.5 GiB, with the same
    // result as a single pass.
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    crc = crc32(crc, bytes.data() + done, static_cast<uInt>(chunk));
    done += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

// Low byte first: 0x1234 is appended as 0x34, 0x12. The wider variants follow the same order,
// which the Get functions rely on.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The Get functions do no bounds check; the caller must have made sure that 2, 4 or 8 bytes are
// there.
std::uint16_t GetU16(const std::uint8_t* p) { return client::LoadLittleEndian<std::uint16_t>(p); }
std::uint32_t GetU32(const std::uint8_t* p) { return client::LoadLittleEndian<std::uint32_t>(p); }
std::uint64_t GetU64(const std::uint8_t* p) { return client::LoadLittleEndian<std::uint64_t>(p); }

namespace {

// Layout: magic at 0 and 1, method at 2, zero at 3, original size at 4, checksum at 8. Size and
// checksum describe the uncompressed bytes, whichever method is used, and ReadBlobInfo depends on
// these offsets.
std::vector<std::uint8_t> BlobHeader(PackMethod method, std::span<const std::uint8_t> original) {
  std::vector<std::uint8_t> out;
  out.reserve(PackFormat::kBlobHeaderSize);
  out.push_back(static_cast<std::uint8_t>(PackFormat::kBlobMagic[0]));
  out.push_back(static_cast<std::uint8_t>(PackFormat::kBlobMagic[1]));
  out.push_back(static_cast<std::uint8_t>(method));
  out.push_back(0);
  PutU32(out, static_cast<std::uint32_t>(original.size()));
  PutU32(out, Crc32(original));
  return out;
}

// A level of zero or below selects the default, 9 for zlib and 19 for zstd. A method other than
// Zlib is handled as zstd, so EncodeBlob must not pass Stored.
std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> in, PackMethod method, int level) {
  if (method == PackMethod::Zlib) {
    // bound goes in as the buffer capacity and comes back as the compressed length, which is why
    // the vector is cut to it afterwards.
    uLongf bound = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> out(bound);
    if (compress2(out.data(), &bound, in.data(), static_cast<uLong>(in.size()), level > 0 ? level : 9) != Z_OK)
      return std::nullopt;
    out.resize(bound);
    return out;
  }
  std::vector<std::uint8_t> out(ZSTD_compressBound(in.size()));
  const std::size_t n = ZSTD_compress(out.data(), out.size(), in.data(), in.size(), level > 0 ? level : 19);
  if (ZSTD_isError(n)) return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace

static std::optional<std::vector<std::uint8_t>> DecodeChecked(std::span<const std::uint8_t> blob,
                                                              const BlobInfo& info, std::string* error);

std::vector<std::uint8_t> EncodeBlob(std::span<const std::uint8_t> original, PackMethod method, int level) {
  // Header and content together must fit a 32-bit size. An empty vector signals refusal and cannot
  // be mistaken for an empty file, which still yields a header.
  if (original.size() > 0xFFFFFFFFull - PackFormat::kBlobHeaderSize) return {};
  if (method != PackMethod::Stored && !original.empty()) {
    // Compression is kept only when it saves bytes. If 1000 bytes pack to 1000 or more, or the
    // compressor fails, the content is written as Stored, so the method in the header may differ
    // from the one requested.
    if (auto packed = Compress(original, method, level); packed && packed->size() < original.size()) {
      std::vector<std::uint8_t> out = BlobHeader(method, original);
      out.insert(out.end(), packed->begin(), packed->end());
      return out;
    }
  }
  std::vector<std::uint8_t> out = BlobHeader(PackMethod::Stored, original);
  out.insert(out.end(), original.begin(), original.end());
  return out;
}

// Checks the header alone; the payload may still be damaged. The method byte is tested before the
// cast, so the switch in DecodeChecked meets just the known methods.
std::optional<BlobInfo> ReadBlobInfo(std::span<const std::uint8_t> blob) {
  if (blob.size() < PackFormat::kBlobHeaderSize) return std::nullopt;
  if (blob[0] != PackFormat::kBlobMagic[0] || blob[1] != PackFormat::kBlobMagic[1]) return std::nullopt;
  if (blob[2] > static_cast<std::uint8_t>(PackMethod::Zstd)) return std::nullopt;
  return BlobInfo{static_cast<PackMethod>(blob[2]), GetU32(blob.data() + 4), GetU32(blob.data() + 8)};
}

std::optional<std::vector<std::uint8_t>> DecodeBlob(std::span<const std::uint8_t> blob, std::string* error) {
  // The error pointer is optional, so the reason is written only when the caller asked for it.
  auto fail = [error](const char* why) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::optional<BlobInfo> info = ReadBlobInfo(blob);
  if (!info) return fail("bad blob header");
  // A damaged or hostile header may claim gigabytes; the reader answers a failure, never throws.
  try {
    return DecodeChecked(blob, *info, error);
  } catch (const std::bad_alloc&) {
    return fail("original size too large to hold");
  }
}

// Expects info0 to come from ReadBlobInfo on the same blob, which guarantees that a full header is
// present. As an example of the ratio limit, a zlib blob claiming 1032000 bytes needs at least
// 1000 bytes: 1032000 / 1032 is 1000, so 999 is refused and 1000 goes on to decompression.
static std::optional<std::vector<std::uint8_t>> DecodeChecked(std::span<const std::uint8_t> blob,
                                                              const BlobInfo& info0, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  const BlobInfo* info = &info0;
  // zlib cannot expand beyond about 1032:1. A zstd block yields at most 128 KiB and costs at least
  // 4 bytes (a run-length block), so a frame cannot expand beyond 32768:1. No entry the game reads
  // is above 2 GiB. Sizes past these are refused before anything is allocated for them.
  if (info->originalSize > 0x7FFFFFFFu ||
      (info->method == PackMethod::Zlib && info->originalSize / 1032 > blob.size()) ||
      (info->method == PackMethod::Zstd && info->originalSize / 32768 > blob.size()))
    return fail("original size not credible");
  const std::span<const std::uint8_t> payload = blob.subspan(PackFormat::kBlobHeaderSize);
  std::vector<std::uint8_t> out;
  switch (info->method) {
    case PackMethod::Stored:
      if (payload.size() != info->originalSize) return fail("stored size mismatch");
      out.assign(payload.begin(), payload.end());
      break;
    case PackMethod::Zlib: {
      out.resize(info->originalSize);
      // size enters as the capacity and returns as the bytes produced. A stream that ends cleanly
      // but short still reports Z_OK, so the length is compared as well.
      uLongf size = info->originalSize;
      if (uncompress(out.data(), &size, payload.data(), static_cast<uLong>(payload.size())) != Z_OK ||
          size != info->originalSize)
        return fail("zlib stream damaged");
      break;
    }
    case PackMethod::Zstd: {
      // zstd reports an unknown size or a bad frame as values near the top of 64 bits. No 32-bit
      // originalSize can equal them, so this one comparison refuses those cases too.
      const unsigned long long content = ZSTD_getFrameContentSize(payload.data(), payload.size());
      if (content != info->originalSize) return fail("zstd frame size mismatch");
      out.resize(info->originalSize);
      const std::size_t n = ZSTD_decompress(out.data(), out.size(), payload.data(), payload.size());
      if (ZSTD_isError(n) || n != info->originalSize) return fail("zstd stream damaged");
      break;
    }
  }
  // Runs on the decoded bytes for the three methods alike; for Stored it is the one check that
  // notices a changed byte.
  if (Crc32(out) != info->crc) return fail("content checksum mismatch");
  return out;
}

std::optional<std::string> NormalizePackName(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  while (s.size() >= 2 && s[0] == '.' && s[1] == '/') s.erase(0, 2);
  if (s.empty() || s.front() == '/' || s.back() == '/') return std::nullopt;
  if (s.size() >= 2 && s[1] == ':') return std::nullopt;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('/', start), s.size());
    const std::string_view part(s.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    // After the last part, end equals the string size, so start moves one past it and ends the
    // loop. For "a//b" the second part begins and ends at 2, is empty, and refuses the name.
    start = end + 1;
  }
  if (s.size() > PackFormat::kMaxNameLength) return std::nullopt;
  return s;
}

std::vector<std::uint8_t> EncodeSlot(const PackSlot& slot) {
  std::vector<std::uint8_t> out;
  out.reserve(PackFormat::kSlotSize);
  PutU64(out, slot.generation);
  PutU64(out, slot.indexOffset);
  PutU64(out, slot.indexSize);
  PutU32(out, slot.indexCrc);
  PutU32(out, slot.entryCount);
  PutU32(out, 0);
  // The checksum is computed before its own bytes are appended, so it covers the first 36 bytes,
  // including the zero field at 32. DecodeSlot checks the same range.
  PutU32(out, Crc32(out));
  return out;
}

// The caller must supply 40 readable bytes. Generation 0 is refused even when the checksum
// matches, so a committed slot has to count from 1.
std::optional<PackSlot> DecodeSlot(const std::uint8_t* bytes) {
  if (Crc32({bytes, 36}) != GetU32(bytes + 36)) return std::nullopt;
  PackSlot slot{GetU64(bytes), GetU64(bytes + 8), GetU64(bytes + 16), GetU32(bytes + 24), GetU32(bytes + 28)};
  if (slot.generation == 0) return std::nullopt;
  return slot;
}

}  // namespace nilo
