// The purchase receipts kept across runs in "userbilling.bin" below the document folder, one
// record per billing type, so a purchase the server has not confirmed yet survives a restart.
//
// File layout (little-endian, no header): int32 count, then per record int32 BillingType,
// int32 RoleId, one byte IsSucceed, and the texts OrderId, ProductId, TransactionId, Receipt,
// Currency, Amount, each an int32 byte length and that many UTF-8 bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace client {

class FileBilling {
 public:
  struct CReceiptInfo {
    std::int32_t BillingType = 0;
    std::int32_t RoleId = 0;
    bool IsSucceed = false;
    std::string OrderId;
    std::string ProductId;
    std::string TransactionId;
    std::string Receipt;
    std::string Currency;
    std::string Amount;
    bool operator==(const CReceiptInfo&) const = default;
  };

  // The smallest record the file can hold: two int32, the flag and six empty texts.
  static constexpr std::size_t kMinRecordBytes = 4 + 4 + 1 + 6 * 4;

  static FileBilling& Instance();

  // The file the variants without a name use (start-up sets it to EntryPoint.UserBillingFile).
  static void SetUserBillingFile(std::filesystem::path file);
  static const std::filesystem::path& UserBillingFile();

  void Update(std::int32_t billingType, CReceiptInfo entry);
  void Remove(std::int32_t billingType);
  const CReceiptInfo* Get(std::int32_t billingType) const;
  std::size_t Count() const { return _DicEntries.size(); }

  // Empties the store, then loads `filename`. False when it is missing or malformed; the whole
  // records read before a fault stay (also under a count the file cannot hold), and a length the
  // file cannot hold is refused before anything is allocated for it.
  bool ReadFile();
  bool ReadFile(const std::filesystem::path& filename);
  // Writes a private temporary file beside `filename`, flushes it to disk and renames it over the
  // old one, so a failed save leaves the previous receipts intact.
  bool WriteFile() const;
  bool WriteFile(const std::filesystem::path& filename) const;
  void DeleteFile();

  // What the debug read shows of a receipt: its size and MD5, never the receipt itself, which
  // proves a purchase to the server.
  static std::string DescribeReceipt(std::string_view receipt);

 private:
  std::map<std::int32_t, CReceiptInfo> _DicEntries;
};

}  // namespace client
