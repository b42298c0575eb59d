/*
 * Runs FileBilling against real files in a scratch directory and checks the byte layout it saves,
 * the records it keeps and the messages it logs. Small helpers build file images byte by byte,
 * independently of WriteFile, so a change to the layout shows up even when saving and loading
 * still agree with each other. Put places such an image on disk for ReadFile, and Get returns what
 * a save left behind. The replaced global operator new records allocation sizes while a flag is
 * set, which lets one test check that a forged length reserves no memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "LogCapture.h"
#include "session/sdk/FileBilling.h"

// GCC pairs the malloc inside the replaced operator new with the free inside the replaced delete
// only after inlining, and then warns on every delete in the file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The largest single allocation while armed, so a forged length that would make the loader
// reserve gigabytes shows up as a failure instead of passing on a machine with enough memory.
namespace {
std::atomic<bool> gWatchAllocations{false};
std::atomic<std::size_t> gLargestAllocation{0};
}  // namespace

// Replaces the global allocator for the whole test program. malloc may return null for a size of
// zero, which would look like a failed allocation, so zero asks for one byte. A real failure must
// throw, since callers of this form do not check for null.
void* operator new(std::size_t size) {
  if (gWatchAllocations.load() && size > gLargestAllocation.load()) gLargestAllocation.store(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using client::FileBilling;
using Bytes = std::vector<std::uint8_t>;

class FileBillingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the directory unique, so tests running in parallel processes
    // do not touch each other's files.
    dir_ = fs::temp_directory_path() / ("filebilling-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "userbilling.bin";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const Bytes& bytes) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes Get() const {
    std::ifstream in(file_, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  fs::path file_;
};

// Appends four bytes, lowest first: 258 becomes 02 01 00 00. The cast to unsigned comes before the
// shift so that negative values give their two's complement bytes, and -1 becomes FF FF FF FF.
void Int(Bytes& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void Text(Bytes& out, std::string_view text) {
  Int(out, static_cast<std::int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
// Appends one record: two integers, a flag byte and six length-prefixed texts. With all texts
// empty that is 4 + 4 + 1 + 6 * 4 = 33 bytes; with the receipt "x" it is 44.
void Record(Bytes& out, std::int32_t type, std::int32_t role, std::uint8_t succeed, std::string_view receipt) {
  Int(out, type);
  Int(out, role);
  out.push_back(succeed);
  for (std::string_view text : {"o", "p", "t"}) Text(out, text);
  Text(out, receipt);
  Text(out, "CNY");
  Text(out, "6.00");
}

FileBilling::CReceiptInfo Receipt(std::int32_t type, std::string receipt) {
  FileBilling::CReceiptInfo info;
  info.BillingType = type;
  info.Receipt = std::move(receipt);
  return info;
}

TEST_F(FileBillingTest, SavesTheFortyByteRecordPrivatelyAndReadsItBack) {
  FileBilling billing;
  billing.Update(1, Receipt(1, "abc"));
  ASSERT_TRUE(billing.WriteFile(file_));
  // The expected image: 4 bytes of count, 9 of type, role and flag, 12 for three empty texts, 7
  // for the receipt and 8 for two more empty texts make 40.
  Bytes golden;
  Int(golden, 1);
  Int(golden, 1);
  Int(golden, 0);
  golden.push_back(0);
  for (int i = 0; i < 3; ++i) Int(golden, 0);
  Text(golden, "abc");
  Int(golden, 0);
  Int(golden, 0);
  ASSERT_EQ(golden.size(), 40u);
  EXPECT_EQ(Get(), golden);
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));

  FileBilling loaded;
  ASSERT_TRUE(loaded.ReadFile(file_));
  ASSERT_NE(loaded.Get(1), nullptr);
  EXPECT_EQ(*loaded.Get(1), Receipt(1, "abc"));
}

TEST_F(FileBillingTest, StoreKeepsOneRecordPerBillingType) {
  FileBilling billing;
  billing.Update(3, Receipt(3, "first"));
  billing.Update(3, Receipt(3, "second"));
  EXPECT_EQ(billing.Count(), 1u);
  EXPECT_EQ(billing.Get(3)->Receipt, "second");
  billing.Remove(3);
  billing.Remove(4);
  EXPECT_EQ(billing.Get(3), nullptr);
}

TEST_F(FileBillingTest, CountZeroOrBelowIsAnEmptyStoreAndAMissingFileIsFalse) {
  FileBilling billing;
  billing.Update(1, Receipt(1, "stale"));
  // SetUp creates the directory but not the file, so this load fails, and it must still drop the
  // stale record.
  EXPECT_FALSE(billing.ReadFile(file_));
  EXPECT_EQ(billing.Count(), 0u) << "a load always starts from an empty store";
  for (std::int32_t count : {0, -1}) {
    Bytes bytes;
    Int(bytes, count);
    Put(bytes);
    EXPECT_TRUE(billing.ReadFile(file_)) << count;
    EXPECT_EQ(billing.Count(), 0u);
  }
}

TEST_F(FileBillingTest, ADuplicateBillingTypeFailsAndKeepsTheFirst) {
  Bytes bytes;
  Int(bytes, 2);
  Record(bytes, 5, 10, 1, "one");
  Record(bytes, 5, 11, 0, "two");
  Put(bytes);
  client::testing_support::LogCapture log;
  FileBilling billing;
  EXPECT_FALSE(billing.ReadFile(file_));
  ASSERT_NE(billing.Get(5), nullptr);
  EXPECT_EQ(billing.Get(5)->Receipt, "one");
  EXPECT_EQ(billing.Get(5)->RoleId, 10);
  EXPECT_TRUE(billing.Get(5)->IsSucceed);
  EXPECT_TRUE(log.AnyContains("billing type 5 appears twice"));
}

// Both records take 54 bytes here, so the first ends at offset 58 and the full file is 112 bytes
// long. Cuts 0 to 57 must keep nothing and cuts 58 to 111 exactly one record. One store can be
// reused because a load begins by emptying it.
TEST_F(FileBillingTest, AFileCutAtAnyOffsetFailsAndKeepsOnlyWholeRecords) {
  Bytes full;
  Int(full, 2);
  Record(full, 1, 7, 2, "receipt-one");  // any non-zero flag reads as true
  const std::size_t firstEnd = full.size();
  Record(full, 2, 8, 0, "receipt-two");
  Put(full);
  FileBilling billing;
  ASSERT_TRUE(billing.ReadFile(file_));
  EXPECT_EQ(billing.Count(), 2u);
  EXPECT_TRUE(billing.Get(1)->IsSucceed);
  EXPECT_EQ(billing.Get(2)->Currency, "CNY");
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    Put(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_FALSE(billing.ReadFile(file_)) << "cut at " << cut;
    // Wherever the cut falls, the whole first record is kept once it is all there.
    EXPECT_EQ(billing.Count(), cut >= firstEnd ? 1u : 0u) << "cut at " << cut;
    EXPECT_EQ(billing.Get(2), nullptr) << "cut at " << cut;
  }
}

TEST_F(FileBillingTest, ForgedCountsAndLengthsAreRefusedWithoutAllocatingAndKeepTheWholeRecords) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string logged;
    std::size_t kept;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    Int(b, 0x7fffffff);
    Record(b, 1, 1, 1, "x");
    cases.push_back({"huge count", b,
                     "record 2 of the 2147483647 announced cannot be read from " + std::to_string(b.size()) +
                         " bytes; the 1 before it are kept",
                     1});
  }
  {
    Bytes b;  // one record fits the minimum size, two do not
    Int(b, 2);
    // The zero fill reads as one valid record of 33 bytes with type 0 and empty texts; the 5 bytes
    // left of the 42 are too few for a second.
    b.resize(4 + FileBilling::kMinRecordBytes + 5, 0);
    cases.push_back({"count one over", b, "record 2 of the 2 announced cannot be read from 42 bytes; the 1 before it are kept",
                     1});
  }
  // 2147483647 exceeds the 64 bytes that follow, and -5 would turn into a huge size if converted
  // to unsigned. Both must stop at the first text, before any record is whole, so none is kept.
  for (std::int32_t forged : {0x7fffffff, -5}) {
    Bytes b;
    Int(b, 1);
    Int(b, 9);
    Int(b, 0);
    b.push_back(0);
    Int(b, forged);
    b.resize(b.size() + 64, 'a');
    cases.push_back({forged < 0 ? "negative length" : "huge length", b, "the OrderId of billing type 9 claims", 0});
  }
  for (const Case& c : cases) {
    Put(c.bytes);
    client::testing_support::LogCapture log;
    FileBilling billing;
    // Reset for each case, with the log and the store already built, so the peak covers ReadFile
    // alone.
    gLargestAllocation = 0;
    gWatchAllocations = true;
    const bool loaded = billing.ReadFile(file_);
    gWatchAllocations = false;
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(billing.Count(), c.kept) << c.name;
    EXPECT_LT(gLargestAllocation.load(), std::size_t{1} << 16) << c.name;  // the file buffer, no more
    EXPECT_TRUE(log.AnyContains(c.logged)) << c.name;
  }
}

TEST_F(FileBillingTest, AFailedSaveLeavesTheOldFileByteIdentical) {
  Bytes old;
  Int(old, 1);
  Record(old, 1, 3, 1, "kept");
  Put(old);
  // The temporary name taken by a directory makes the save fail before the old file is touched.
  fs::create_directory(file_.string() + ".tmp");
  client::testing_support::LogCapture log;
  FileBilling billing;
  billing.Update(1, Receipt(1, "new"));
  billing.Update(2, Receipt(2, "newer"));
  EXPECT_FALSE(billing.WriteFile(file_));
  EXPECT_EQ(Get(), old);
  EXPECT_TRUE(log.AnyContains("userbilling.bin: cannot create"));
}

TEST_F(FileBillingTest, DefaultFileAndDeleteUseTheConfiguredPath) {
  FileBilling::SetUserBillingFile(file_);
  FileBilling billing;
  billing.Update(4, Receipt(4, "r"));
  ASSERT_TRUE(billing.WriteFile());
  ASSERT_TRUE(billing.ReadFile());
  EXPECT_EQ(billing.Get(4)->Receipt, "r");
  billing.DeleteFile();
  EXPECT_FALSE(fs::exists(file_));
  billing.DeleteFile();  // nothing to delete is no error
  // The path is static and outlives this test, so it is emptied again; an empty path also makes
  // the save fail.
  FileBilling::SetUserBillingFile({});
  EXPECT_FALSE(billing.WriteFile());
}

TEST(FileBillingReceipt, IsDescribedBySizeAndDigestOnly) {
  EXPECT_EQ(FileBilling::DescribeReceipt("abc"), "3 bytes, MD5 900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(FileBilling::DescribeReceipt(""), "0 bytes, MD5 d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
