/*
 * Builds the update pack and computes the MD5 texts used to check files. One writer, opened by
 * PackInitialize, collects blobs until SaveAndOpenUpdatePack commits them and hands a fresh reader
 * to PackSet, or PackFinalize ends the session. Beside the pack, single files are decoded or
 * compressed and put in place by a rename. Failures come back as false or an empty string, many of
 * them with a log line.
 */
#include "nilo/UpdatePack.h"

#include "PathRules.h"
#include "nilo/Nilo.h"
#include "nilo/PackSet.h"
#include "nilo/PackWriter.h"

#include <nettle/md5.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace nilo {

namespace {

// Guards gWriter, which is null when no session is open.
std::mutex gWriterMutex;
std::unique_ptr<PackWriter> gWriter;

std::string UpdatePackPath() {
  const auto roots = detail::CurrentRoots();
  return roots ? roots->update + "/update.pack" : std::string();
}

std::string DigestText(md5_ctx& ctx) {
  std::uint8_t digest[MD5_DIGEST_SIZE];
  // Ends the running hash: more data fed to ctx afterwards would start a new digest.
  md5_digest(&ctx, sizeof digest, digest);
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : digest) {
    // High half first, so byte 0xAF becomes "af".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::string HexMd5(const std::uint8_t* data, std::size_t size) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, size, data);
  return DigestText(ctx);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Nullopt means the file could not be read; an empty file gives an empty vector.
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool separateFile = false) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An error here is not examined, as a missing directory makes opening the temporary file fail.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".part";
  {
    // Scoped so that the stream is closed and its buffer written out before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // Runs when the new bytes are in the .part file and the target is still untouched.
  if (separateFile && SeparateFileWriteHookForTest != nullptr) SeparateFileWriteHookForTest();
  // The temporary file sits in the target's own directory, so the rename stays on one file system
  // and readers find either the old file or the new one.
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace

bool PackInitialize(bool bCreate) {
  std::lock_guard lock(gWriterMutex);
  // An open writer is kept whatever bCreate says; starting afresh takes a PackFinalize first.
  if (gWriter) return true;
  const std::string path = UpdatePackPath();
  if (path.empty()) {
    NILO_LogString("PackInitialize: NILO_Init has not run");
    return false;
  }
  std::string why;
  gWriter = bCreate ? PackWriter::Create(path, &why) : PackWriter::OpenForAppend(path, &why);
  if (!gWriter) {
    NILO_LogString("PackInitialize failed: " + path + ": " + why);
    return false;
  }
  return true;
}

void PackFinalize(bool bForce) {
  std::lock_guard lock(gWriterMutex);
  // With bForce the writer is dropped without a commit. LastError is read before the reset
  // destroys its owner, and the session ends even when the commit fails.
  if (gWriter && !bForce && !gWriter->Commit()) NILO_LogString("PackFinalize: commit failed: " + gWriter->LastError());
  gWriter.reset();
}

bool FlushWritePack() {
  std::lock_guard lock(gWriterMutex);
  return gWriter && gWriter->Flush();
}

bool SaveAndOpenUpdatePack() {
  std::lock_guard lock(gWriterMutex);
  if (!gWriter) return false;
  // The commit must precede the open, since the reader takes the pack from its path. If either
  // step fails, PackSet keeps what it had.
  if (!gWriter->Commit()) {
    NILO_LogString("SaveAndOpenUpdatePack: " + gWriter->LastError());
    return false;
  }
  std::string why;
  auto reader = PackReader::Open(gWriter->Path(), &why);
  if (!reader) {
    NILO_LogString("SaveAndOpenUpdatePack: reopen refused: " + why);
    return false;
  }
  // The writer remains in gWriter until PackFinalize or UpdatePack_Release drops it.
  PackSet::Instance().SetUpdatePack(std::move(reader));
  return true;
}

bool IsFileInPack(std::string_view filename) {
  const auto name = NormalizePackName(filename);
  if (!name) return false;
  // Published packs are asked first, then the open writer, so a file added but not yet committed
  // also counts.
  if (PackSet::Instance().Find(*name)) return true;
  std::lock_guard lock(gWriterMutex);
  return gWriter && gWriter->Contains(*name);
}

bool AddCompressedDataToPack(std::string_view filename, const void* data, std::int32_t dataSize) {
  // A negative size would turn into a huge one in the cast to size_t.
  if (!data || dataSize < 0) return false;
  std::lock_guard lock(gWriterMutex);
  if (!gWriter) return false;
  if (!gWriter->AddBlob(filename, {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(dataSize)})) {
    NILO_LogString("AddCompressedDataToPack: " + gWriter->LastError());
    return false;
  }
  return true;
}

bool UncompressToSepFile(std::string_view filename, const void* data, std::int32_t dataSize) {
  const auto roots = detail::CurrentRoots();
  const auto name = NormalizePackName(filename);
  if (!roots || !name || !data || dataSize < 0) {
    NILO_LogString("UncompressToSepFile refused: " + std::string(filename));
    return false;
  }
  std::string why;
  // Decoded in full before any file is touched, so a damaged blob leaves the existing file as it
  // was.
  const auto bytes = DecodeBlob({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(dataSize)}, &why);
  if (!bytes) {
    NILO_LogString("UncompressToSepFile: " + *name + ": " + why);
    return false;
  }
  return WriteFileAtomically(roots->update + "/" + *name, *bytes, true);
}

bool MakeCompressedFile(std::string_view srcPath, std::string_view dstPath) {
  const auto src = detail::AllowedPath(srcPath, "MakeCompressedFile");
  const auto dst = detail::AllowedPath(dstPath, "MakeCompressedFile");
  if (!src || !dst) return false;
  const auto bytes = ReadWholeFile(*src);
  if (!bytes) return false;
  return WriteFileAtomically(*dst, EncodeBlob(*bytes, PackMethod::Zstd));
}

std::string CalcPackFileMd5(std::string_view filename) {
  const auto name = NormalizePackName(filename);
  if (!name) return {};
  const auto hit = PackSet::Instance().Find(*name);
  if (!hit) return {};
  // Hashes the blob as the pack gives it, with no DecodeBlob step, so the result differs from the
  // MD5 of the unpacked file when the blob is compressed.
  const auto blob = hit->pack->Blob(*hit->entry);
  return HexMd5(blob.data(), blob.size());
}

std::string CalcFileMd5(std::string_view path) {
  // Packs run to hundreds of megabytes: read in blocks rather than whole.
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return {};
  md5_ctx ctx;
  md5_init(&ctx);
  std::vector<char> block(1 << 20);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The last read normally falls short and sets the fail flag, yet its bytes count. A file of
    // 2.5 MiB is hashed as two full blocks and one of half a MiB.
    const std::streamsize got = in.gcount();
    if (got > 0) md5_update(&ctx, static_cast<std::size_t>(got), reinterpret_cast<const std::uint8_t*>(block.data()));
  }
  // Tests bad rather than fail, because reaching the end of the file sets the fail flag too.
  if (in.bad()) return {};
  return DigestText(ctx);
}

std::string CalcMemMd5(const void* data, std::int32_t dataSize) {
  // Null with size 0 is allowed and gives the MD5 of empty input.
  if (dataSize < 0 || (!data && dataSize > 0)) return {};
  return HexMd5(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(dataSize));
}

void UpdatePack_Release() {
  std::lock_guard lock(gWriterMutex);
  // Drops the session without calling Commit, as PackFinalize does when forced.
  gWriter.reset();
}

}  // namespace nilo
