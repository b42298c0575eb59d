/*
 * Keeps one receipt record per billing type in memory and saves them all to, or loads them from, a
 * binary file. The file holds a count and then the records, whose field order WriteFile and
 * ReadRecord must share. Update and Remove change memory only, so a caller must call WriteFile
 * afterwards for the change to last. The overloads without a path use the one given to
 * SetUserBillingFile, and with none set they return false.
 */
#include "session/sdk/FileBilling.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"

namespace client {
namespace {

std::filesystem::path& DefaultFile() {
  static std::filesystem::path file;
  return file;
}

// A text field; its length is checked against the bytes left before anything is allocated.
bool ReadText(BinaryReader& reader, std::string& out, const char* field, std::int32_t billingType) {
  const std::int32_t length = reader.ReadInt32();
  if (!reader.Ok()) return false;
  // The sign is tested before the cast, which would turn -1 into a huge size. A length of 50 with
  // 20 bytes left is refused here.
  if (length < 0 || static_cast<std::size_t>(length) > reader.Remaining()) {
    NiloDebuger::LogErrorFormat("userbilling.bin: the {0} of billing type {1} claims {2} bytes, {3} are left", field,
                                billingType, length, reader.Remaining());
    return false;
  }
  out.assign(static_cast<std::size_t>(length), '\0');
  return reader.ReadBytes(out.data(), out.size());
}

bool ReadRecord(BinaryReader& reader, FileBilling::CReceiptInfo& record) {
  record.BillingType = reader.ReadInt32();
  record.RoleId = reader.ReadInt32();
  record.IsSucceed = reader.ReadByte() != 0;
  if (!reader.Ok()) return false;
  const std::int32_t type = record.BillingType;
  // && works from left to right, so the fields are read in file order and the first bad one stops
  // the record.
  return ReadText(reader, record.OrderId, "OrderId", type) && ReadText(reader, record.ProductId, "ProductId", type) &&
         ReadText(reader, record.TransactionId, "TransactionId", type) &&
         ReadText(reader, record.Receipt, "Receipt", type) && ReadText(reader, record.Currency, "Currency", type) &&
         ReadText(reader, record.Amount, "Amount", type);
}

// write may take fewer bytes than asked: if 60 of 100 went out, the next round starts at byte 60.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileBilling& FileBilling::Instance() {
  static FileBilling instance;
  return instance;
}

void FileBilling::SetUserBillingFile(std::filesystem::path file) { DefaultFile() = std::move(file); }

const std::filesystem::path& FileBilling::UserBillingFile() { return DefaultFile(); }

void FileBilling::Update(std::int32_t billingType, CReceiptInfo entry) {
  _DicEntries.insert_or_assign(billingType, std::move(entry));
}

void FileBilling::Remove(std::int32_t billingType) { _DicEntries.erase(billingType); }

// Null when the type has no record. The pointer leads into the map, so it must not be kept across
// Remove of that type or a ReadFile.
const FileBilling::CReceiptInfo* FileBilling::Get(std::int32_t billingType) const {
  const auto found = _DicEntries.find(billingType);
  return found == _DicEntries.end() ? nullptr : &found->second;
}

bool FileBilling::ReadFile() { return ReadFile(UserBillingFile()); }

// Memory is emptied first, so a failed read never leaves older entries behind. False does not mean
// empty, though: records read before a bad one stay.
bool FileBilling::ReadFile(const std::filesystem::path& filename) {
  _DicEntries.clear();
  std::error_code ec;
  if (filename.empty() || !std::filesystem::is_regular_file(filename, ec)) return false;
  std::ifstream in(filename, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    NiloDebuger::LogErrorFormat("userbilling.bin: cannot read {0}", filename.string());
    return false;
  }
  BinaryReader reader(bytes);
  const std::int32_t count = reader.ReadInt32();
  if (!reader.Ok()) return false;
  // A count of zero or less is a valid empty file, not a failure.
  if (count <= 0) return true;
  // A count the file cannot hold still lets the whole records before the end be read: each takes
  // at least kMinRecordBytes, so the loop ends with the bytes, and only read records are stored.
  for (std::int32_t i = 0; i < count; ++i) {
    CReceiptInfo record;
    if (!ReadRecord(reader, record)) {
      NiloDebuger::LogErrorFormat("userbilling.bin: record {0} of the {1} announced cannot be read from {2} bytes; "
                                  "the {3} before it are kept",
                                  i + 1, count, bytes.size(), i);
      return false;
    }
    if (_DicEntries.contains(record.BillingType)) {
      NiloDebuger::LogErrorFormat("userbilling.bin: billing type {0} appears twice; the first record is kept",
                                  record.BillingType);
      return false;
    }
    // The key is copied out first, so it does not depend on a record that is being moved in the
    // same call.
    const std::int32_t type = record.BillingType;
    _DicEntries.emplace(type, std::move(record));
  }
  return true;
}

bool FileBilling::WriteFile() const { return WriteFile(UserBillingFile()); }

// The map key is not written; ReadFile takes the key from the record's BillingType. The two must
// therefore agree: an entry stored under 3 with BillingType 5 would come back under 5.
bool FileBilling::WriteFile(const std::filesystem::path& filename) const {
  if (filename.empty()) return false;
  BinaryWriter writer;
  writer.Write(static_cast<std::int32_t>(_DicEntries.size()));
  for (const auto& [type, record] : _DicEntries) {
    writer.Write(record.BillingType);
    writer.Write(record.RoleId);
    writer.Write(record.IsSucceed);
    for (const std::string* text : {&record.OrderId, &record.ProductId, &record.TransactionId, &record.Receipt,
                                    &record.Currency, &record.Amount}) {
      Util::WriteString(writer, *text);
    }
  }
  // Receipts prove purchases: the file is the user's alone, and it is replaced whole or not at all.
  const std::filesystem::path temporary = filename.string() + ".tmp";
  // O_TRUNC empties a temporary file left by an earlier attempt, so no old bytes can follow the
  // new ones.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    NiloDebuger::LogErrorFormat("userbilling.bin: cannot create {0}: {1}", temporary.string(), std::strerror(errno));
    return false;
  }
  // The data is forced to disk before the rename; otherwise a power loss could leave the real name
  // on a file whose contents never arrived.
  const bool written = WriteAll(fd, writer.Bytes()) && ::fsync(fd) == 0;
  // Saved at once because close may overwrite errno before the message is built.
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  std::error_code ec;
  if (!written || !closed) {
    NiloDebuger::LogErrorFormat("userbilling.bin: cannot write {0}: {1}", temporary.string(), std::strerror(error));
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The temporary file lies beside the real one, so this is a swap within one directory, and until
  // it succeeds the previous file stays as it was.
  std::filesystem::rename(temporary, filename, ec);
  if (ec) {
    NiloDebuger::LogErrorFormat("userbilling.bin: cannot replace {0}: {1}", filename.string(), ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// Deletes the file only: the entries stay in memory, and a later WriteFile creates it again. A
// file that is already gone is no error.
void FileBilling::DeleteFile() {
  std::error_code ec;
  if (!UserBillingFile().empty()) std::filesystem::remove(UserBillingFile(), ec);
}

// Gives the length and MD5 of a receipt, so two can be told apart without showing their text.
std::string FileBilling::DescribeReceipt(std::string_view receipt) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, receipt.size(), reinterpret_cast<const std::uint8_t*>(receipt.data()));
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = std::to_string(receipt.size()) + " bytes, MD5 ";
  for (const std::uint8_t byte : digest) {
    // High half first, so that each byte gives two digits: 0x3f becomes "3f" and 0x05 becomes
    // "05".
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0f];
  }
  return text;
}

}  // namespace client
