/*
 * Writes packs through PackWriter, damages or cuts the raw bytes, and checks what PackReader and a
 * reopened writer make of the result. Most tests follow one path: build a pack in run_, load the
 * whole file into a vector, change or shorten it, write it out and open that file. Each commit has
 * a generation number and is named by a slot in the header, so the tests tell commits apart by
 * generation and by the text of a.txt. The last two tests touch no files and call the name and
 * blob functions directly.
 */
#include "NiloTestRoots.h"

#include "nilo/PackReader.h"
#include "nilo/PackWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace fs = std::filesystem;
using nilo::PackMethod;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The seed is fixed, so each run gets the same bytes, and whether they shrink under a compressor
// cannot change from one run to the next.
std::vector<std::uint8_t> Noise(std::size_t n) {
  std::mt19937 gen(7);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

std::vector<std::uint8_t> FileBytes(const fs::path& p) {
  const std::string s = nilotest::ReadText(p);
  return {s.begin(), s.end()};
}

// Writes the first n bytes, so n must not exceed bytes.size(); 0 leaves an empty file. Truncation
// drops what an earlier, longer write left at the path. The stream is a temporary that closes at
// the end of the statement, so the file is complete when the next line opens it.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes, std::size_t n) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(n));
}

// Each test gets a new run_, so file names may repeat between tests, as damaged.pack does.
class PackTest : public nilotest::RootsTest {};

TEST_F(PackTest, EveryMethodReadsBackWhatWasStored) {
  const std::string text(3000, 'a');
  struct Row {
    const char* name;
    std::vector<std::uint8_t> content;
    PackMethod asked;
    // The method expected in the blob's header, which differs from the one asked for when
    // compressing does not pay.
    PackMethod stored;
  };
  // The 4 MiB of zeros shrink to very little, so that row also proves that reading does not refuse
  // an honest but extreme ratio as a forged size.
  const std::vector<Row> rows = {
      {"Lua/a.lua", Bytes(text), PackMethod::Zstd, PackMethod::Zstd},
      {"Configs/b.xml", Bytes(text), PackMethod::Zlib, PackMethod::Zlib},
      {"Data/c.data", Bytes(text), PackMethod::Stored, PackMethod::Stored},
      {"Data/noise.bin", Noise(512), PackMethod::Zstd, PackMethod::Stored},  // does not shrink
      {"empty.txt", {}, PackMethod::Zstd, PackMethod::Stored},
      {"Data/zeros.data", std::vector<std::uint8_t>(4 << 20, 0), PackMethod::Zstd, PackMethod::Zstd},
  };
  const std::string path = (run_ / "all.pack").string();
  std::string why;
  {
    // The writer is gone at the end of this block, so the reader below opens the pack with no
    // writer left on it.
    auto w = nilo::PackWriter::Create(path, &why);
    ASSERT_TRUE(w) << why;
    for (const Row& r : rows) ASSERT_TRUE(w->AddFile(r.name, r.content, r.asked)) << w->LastError();
    ASSERT_TRUE(w->Commit());
  }
  const auto pack = nilo::PackReader::Open(path, &why);
  ASSERT_TRUE(pack) << why;
  EXPECT_EQ(pack->Entries().size(), rows.size());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const nilo::PackEntry* e = pack->Find(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(nilo::ReadBlobInfo(pack->Blob(*e))->method, r.stored);
    // A refused read holds no value and compares unequal even to empty content, so the empty.txt
    // row tells an empty file from a failed one.
    EXPECT_EQ(pack->Read(*e), r.content);
  }
  EXPECT_EQ(pack->Find("Lua/missing.lua"), nullptr);
}

// The pack has a single commit, so there is no older index to fall back to and each kind of damage
// here must make Open fail. InterruptedAppendLeavesTheLastCommittedIndex shows the other outcome.
TEST_F(PackTest, PackCutAnywhereInItsIndexOrHeaderIsRefused) {
  const fs::path path = run_ / "cut.pack";
  nilotest::MakePack(path, {{"Lua/init.lua", "print(1)"}, {"Configs/x.xml", "<x/>"}, {"Data/y.data", "yy"}});
  const std::vector<std::uint8_t> whole = FileBytes(path);
  std::string why;
  // Opening the untouched file first proves that later refusals come from the damage, and gives
  // the offset where the index starts; it runs from there to the end of the file.
  const auto intact = nilo::PackReader::Open(path.string(), &why);
  ASSERT_TRUE(intact) << why;
  const std::uint64_t indexOffset = intact->LiveSlot().indexOffset;
  const fs::path cut = run_ / "cut-copy.pack";
  // n is the number of bytes kept: 0 is an empty file and whole.size() - 1 lacks just the last
  // byte.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    if (n >= nilo::PackFormat::kHeaderSize && n < indexOffset) continue;  // data cuts are covered below
    WriteBytes(cut, whole, n);
    EXPECT_FALSE(nilo::PackReader::Open(cut.string(), &why)) << "cut at " << n;
  }
  // A flipped byte anywhere in the index fails its checksum.
  for (std::size_t i = indexOffset; i < whole.size(); ++i) {
    // A new copy for each position keeps the flips from adding up, so each open sees exactly one
    // changed byte.
    std::vector<std::uint8_t> damaged = whole;
    damaged[i] ^= 0x20;
    WriteBytes(cut, damaged, damaged.size());
    EXPECT_FALSE(nilo::PackReader::Open(cut.string(), &why)) << "flip at " << i;
  }
}

// Open succeeds although the content is damaged, and Read is what fails. One bad file therefore
// does not cost the rest of the pack, but callers must check the result of Read.
TEST_F(PackTest, DamagedEntryIsRefusedWhenRead) {
  const fs::path path = run_ / "damaged.pack";
  nilotest::MakePack(path, {{"a.txt", std::string(200, 'q')}});
  std::vector<std::uint8_t> bytes = FileBytes(path);
  std::string why;
  const auto pack = nilo::PackReader::Open(path.string(), &why);
  const nilo::PackEntry entry = *pack->Find("a.txt");
  // Skips the blob header and hits the second byte of the payload, so the header and the index
  // stay as they were.
  bytes[entry.blobOffset + nilo::PackFormat::kBlobHeaderSize + 1] ^= 0x55;
  WriteBytes(path, bytes, bytes.size());
  const auto reopened = nilo::PackReader::Open(path.string(), &why);
  ASSERT_TRUE(reopened) << "the index is intact";
  EXPECT_FALSE(reopened->Read(*reopened->Find("a.txt")));
}

// An append writes its data and index after the bytes of the earlier commit and leaves those in
// place. That is what lets a reader go back to generation 1 when generation 2 is incomplete.
TEST_F(PackTest, InterruptedAppendLeavesTheLastCommittedIndex) {
  const fs::path path = run_ / "append.pack";
  nilotest::MakePack(path, {{"a.txt", "first a"}});
  // The end of the first commit. A cut exactly here keeps all of generation 1 and nothing of the
  // appended data, while the header already names generation 2.
  const std::uint64_t firstSize = fs::file_size(path);
  std::string why;
  {
    auto w = nilo::PackWriter::OpenForAppend(path.string(), &why);
    ASSERT_TRUE(w) << why;
    ASSERT_TRUE(w->AddFile("a.txt", Bytes("second a"), PackMethod::Stored));
    ASSERT_TRUE(w->AddFile("b.txt", Bytes("new b"), PackMethod::Stored));
    ASSERT_TRUE(w->Commit());
  }
  const std::vector<std::uint8_t> whole = FileBytes(path);
  const fs::path copy = run_ / "append-copy.pack";
  // The header of the finished file with the file cut anywhere after the first commit: the new
  // slot then names bytes that are not there, and the reader falls back to the first index.
  for (std::size_t n = firstSize; n < whole.size(); ++n) {
    WriteBytes(copy, whole, n);
    const auto pack = nilo::PackReader::Open(copy.string(), &why);
    ASSERT_TRUE(pack) << "cut at " << n << ": " << why;
    EXPECT_EQ(pack->LiveSlot().generation, 1u);
    EXPECT_EQ(pack->Read(*pack->Find("a.txt")), Bytes("first a"));
    // b.txt exists only in the second commit; finding it here would mean that entries of both
    // indexes were mixed.
    EXPECT_EQ(pack->Find("b.txt"), nullptr);
  }
  // A torn write of the new slot itself.
  std::vector<std::uint8_t> torn = whole;
  // The second commit went to slot 1. Changing a byte inside it breaks the slot's checksum, while
  // the index it names is still whole.
  torn[nilo::PackFormat::kSlotOffset[1] + 3] ^= 0xFF;
  WriteBytes(copy, torn, torn.size());
  const auto fallback = nilo::PackReader::Open(copy.string(), &why);
  ASSERT_TRUE(fallback) << why;
  EXPECT_EQ(fallback->Read(*fallback->Find("a.txt")), Bytes("first a"));

  // The damage above went to the copy, so this file still has both commits and the higher
  // generation must win.
  const auto finished = nilo::PackReader::Open(path.string(), &why);
  ASSERT_TRUE(finished) << why;
  EXPECT_EQ(finished->LiveSlot().generation, 2u);
  EXPECT_EQ(finished->Read(*finished->Find("a.txt")), Bytes("second a"));
  EXPECT_EQ(finished->Read(*finished->Find("b.txt")), Bytes("new b"));
}

TEST_F(PackTest, ADamagedNewestIndexIsLoggedWithItsReasonWhenTheOlderOneIsRead) {
  const fs::path path = run_ / "two-commits.pack";
  nilotest::MakePack(path, {{"a.txt", "first a"}});
  std::string why;
  {
    auto w = nilo::PackWriter::OpenForAppend(path.string(), &why);
    ASSERT_TRUE(w) << why;
    ASSERT_TRUE(w->AddFile("a.txt", Bytes("second a"), PackMethod::Stored));
    ASSERT_TRUE(w->Commit());
  }
  const std::vector<std::uint8_t> whole = FileBytes(path);
  const auto newest = nilo::PackReader::Open(path.string(), &why);
  ASSERT_TRUE(newest) << why;
  ASSERT_EQ(newest->LiveSlot().generation, 2u);
  // Where slot 1 starts in the file. The next check makes sure the newest commit is there, since
  // damage to the older slot would leave generation 2 readable and prove nothing.
  const std::uint32_t at = nilo::PackFormat::kSlotOffset[1];
  ASSERT_EQ(nilo::DecodeSlot(whole.data() + at)->generation, 2u) << "the second commit went to slot 1";
  const std::uint64_t indexOffset = newest->LiveSlot().indexOffset;

  // Each damage rewrites the newest slot's fields (with a checksum that holds), or bytes of the
  // slot or of the index it names.
  struct Case {
    const char* name;
    // Gets the decoded newest slot and the bytes of the whole file, and changes one of the two.
    std::function<void(nilo::PackSlot&, std::vector<std::uint8_t>&)> spoil;
    // Text the log must contain. It stops before numbers that depend on the layout of the file,
    // such as the offset in the first case.
    const char* logged;
    // True when spoil changed the slot, which is then encoded over the file with a new checksum.
    // The torn slot needs false: writing the decoded slot back would undo the damage.
    bool fields = true;
  };
  // UINT64_MAX - 4 is 18446744073709551611. Adding an index size above 4 wraps to a small number,
  // so a bounds check that just adds offset and size would accept it. The forged count is compared
  // with the one in the index itself, which is 1 because the second commit replaced a.txt rather
  // than adding a name.
  const Case cases[] = {
      {"a size past the end", [](nilo::PackSlot& s, auto&) { s.indexSize += 1000; },
       "index of generation 2 refused (index outside the file: offset "},
      {"an offset that wraps", [](nilo::PackSlot& s, auto&) { s.indexOffset = UINT64_MAX - 4; },
       "index of generation 2 refused (index outside the file: offset 18446744073709551611"},
      {"a count of 0xFFFFFFFF", [](nilo::PackSlot& s, auto&) { s.entryCount = 0xFFFFFFFF; },
       "index of generation 2 refused (bad index header: 1 entries where the slot says 4294967295)"},
      {"a flipped index byte", [indexOffset](nilo::PackSlot&, std::vector<std::uint8_t>& b) { b[indexOffset + 9] ^= 1; },
       "index of generation 2 refused (index checksum mismatch)", false},
      {"a torn slot",
       [](nilo::PackSlot&, std::vector<std::uint8_t>& b) { b[nilo::PackFormat::kSlotOffset[1] + 3] ^= 0xFF; },
       "index slot 1 unreadable (slot checksum mismatch)", false},
  };
  const fs::path copy = run_ / "two-commits-damaged.pack";
  const fs::path log = tmp_ / "nilo.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = whole;
    // Decoded before spoil runs, while the slot still has a valid checksum.
    nilo::PackSlot slot = *nilo::DecodeSlot(bytes.data() + at);
    c.spoil(slot, bytes);
    if (c.fields) {
      const std::vector<std::uint8_t> encoded = nilo::EncodeSlot(slot);
      std::copy(encoded.begin(), encoded.end(), bytes.begin() + at);
    }
    WriteBytes(copy, bytes, bytes.size());
    // The log grows from case to case, so its length is noted before the open and only the text
    // added after it is searched. Otherwise a line from an earlier case could satisfy the checks.
    const std::size_t logged = nilotest::ReadText(log).size();
    const auto pack = nilo::PackReader::Open(copy.string(), &why);
    ASSERT_TRUE(pack) << why;
    EXPECT_EQ(pack->LiveSlot().generation, 1u);
    EXPECT_EQ(pack->Read(*pack->Find("a.txt")), Bytes("first a"));
    const std::string line = nilotest::ReadText(log).substr(logged);
    EXPECT_NE(line.find("pack " + copy.string() + ": "), std::string::npos) << line;
    EXPECT_NE(line.find(c.logged), std::string::npos) << line;
    EXPECT_NE(line.find("; reading the index of generation 1"), std::string::npos) << line;
  }
  // An intact pack, whose other slot holds the older commit, says nothing.
  const std::size_t logged = nilotest::ReadText(log).size();
  ASSERT_TRUE(nilo::PackReader::Open(path.string(), &why)) << why;
  EXPECT_EQ(nilotest::ReadText(log).substr(logged), "");
}

TEST_F(PackTest, NewPackStoppedBeforeItsFirstCommitStaysAppendable) {
  const fs::path path = run_ / "killed.pack";
  // A writer killed outright after writing data but before it ever committed.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    auto w = nilo::PackWriter::Create(path.string(), &why);
    // SIGKILL cannot be caught, so no destructor runs and the file stays as the writer left it. If
    // the writer fails earlier, the child leaves through _exit with 1 instead of returning into
    // the test runner, and the parent sees that no signal ended it.
    if (w && w->AddFile("lost.txt", Bytes("never committed"), PackMethod::Stored)) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  // The child must have ended before its file is opened below.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer did not get as far as its data";

  // Stopped earlier still: in the middle of the header, or before it.
  const fs::path bare = run_ / "bare.pack";
  const fs::path empty = run_ / "empty.pack";
  std::vector<std::uint8_t> header(nilo::PackFormat::kHeaderSize, 0);
  std::memcpy(header.data(), nilo::PackFormat::kMagic, 8);
  header[8] = nilo::PackFormat::kVersion;
  header[12] = nilo::PackFormat::kHeaderSize;
  // 20 bytes keep the magic and the values set at 8 and 12, then stop inside the header. The next
  // line writes 0 bytes, which makes an empty file.
  WriteBytes(bare, header, 20);
  WriteBytes(empty, header, 0);

  for (const fs::path& p : {path, bare, empty}) {
    SCOPED_TRACE(p.filename().string());
    std::string why;
    {
      auto w = nilo::PackWriter::OpenForAppend(p.string(), &why);
      ASSERT_TRUE(w) << why;
      // The killed writer added this name but never committed an index naming it, so it must not
      // come back.
      EXPECT_FALSE(w->Contains("lost.txt"));
      ASSERT_TRUE(w->AddFile("a.txt", Bytes("kept"), PackMethod::Zstd));
      ASSERT_TRUE(w->Commit()) << w->LastError();
    }
    const auto reader = nilo::PackReader::Open(p.string(), &why);
    ASSERT_TRUE(reader) << why;
    EXPECT_EQ(reader->Read(*reader->Find("a.txt")), Bytes("kept"));
  }

  // A pack with a committed index that is damaged is not one that was never committed: refused.
  const fs::path damaged = run_ / "damaged.pack";
  nilotest::MakePack(damaged, {{"a.txt", "keep me"}});
  std::vector<std::uint8_t> bytes = FileBytes(damaged);
  // Spoils both slots, so no index can be reached. The writer must tell this from a pack that was
  // never committed, because starting afresh would destroy committed files.
  for (const std::uint32_t offset : nilo::PackFormat::kSlotOffset) bytes[offset + 1] ^= 0x40;
  WriteBytes(damaged, bytes, bytes.size());
  std::string why;
  EXPECT_FALSE(nilo::PackWriter::OpenForAppend(damaged.string(), &why));
  EXPECT_NE(why.find("existing pack refused"), std::string::npos) << why;
  EXPECT_EQ(FileBytes(damaged), bytes) << "the damaged file is left for whoever can mend it";
}

// With the generation at UINT64_MAX, a plain increment would give 0. That is lower than the
// generation already in the file, so readers would go on preferring the old index over the new
// one.
TEST_F(PackTest, CommitThatWouldWrapTheGenerationIsRefused) {
  const fs::path path = run_ / "forged.pack";
  nilotest::MakePack(path, {{"a.txt", "committed"}});
  std::vector<std::uint8_t> bytes = FileBytes(path);
  const std::uint32_t at = nilo::PackFormat::kSlotOffset[0];
  std::optional<nilo::PackSlot> slot = nilo::DecodeSlot(bytes.data() + at);
  ASSERT_TRUE(slot);
  slot->generation = UINT64_MAX;
  // Encoding gives the forged slot a checksum that holds; otherwise the open below would refuse
  // the pack before Commit was reached.
  const std::vector<std::uint8_t> forged = nilo::EncodeSlot(*slot);
  std::copy(forged.begin(), forged.end(), bytes.begin() + at);
  WriteBytes(path, bytes, bytes.size());

  std::string why;
  {
    auto w = nilo::PackWriter::OpenForAppend(path.string(), &why);
    ASSERT_TRUE(w) << why;
    ASSERT_TRUE(w->AddFile("a.txt", Bytes("replacement"), PackMethod::Stored));
    // AddFile still succeeds; the refusal comes at Commit, so callers must check its result as
    // well.
    EXPECT_FALSE(w->Commit());
    EXPECT_NE(w->LastError().find("generation"), std::string::npos) << w->LastError();
  }
  const auto reader = nilo::PackReader::Open(path.string(), &why);
  ASSERT_TRUE(reader) << why;
  EXPECT_EQ(reader->Read(*reader->Find("a.txt")), Bytes("committed")) << "the last committed index still holds";
}

TEST(PackNames, NormalisedOrRefused) {
  // nullopt means refused. Backslashes become slashes and one leading "./" is dropped, but a "."
  // further in, an empty part, a trailing slash, a drive letter or any ".." in these rows refuses
  // the name rather than mending it.
  const std::vector<std::pair<std::string, std::optional<std::string>>> rows = {
      {"Lua/init.lua", "Lua/init.lua"},
      {"./Lua/init.lua", "Lua/init.lua"},
      {"Lua\\ui\\main.lua", "Lua/ui/main.lua"},
      {"", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"C:/game/x", std::nullopt},
      {"Lua/../../x", std::nullopt},
      {"Lua//x", std::nullopt},
      {"Lua/./x", std::nullopt},
      {"Lua/", std::nullopt},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(nilo::NormalizePackName(in), out) << in;
}

TEST(PackBlob, RefusesBadHeadersAndShortPayloads) {
  const auto good = nilo::EncodeBlob(Bytes("hello hello hello hello"), PackMethod::Zlib);
  ASSERT_TRUE(nilo::DecodeBlob(good));
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(nilo::DecodeBlob({good.data(), n})) << "cut at " << n;
  auto badMethod = good;
  // Byte 2 of the header holds the method, and 9 is none of the known ones.
  badMethod[2] = 9;
  EXPECT_FALSE(nilo::DecodeBlob(badMethod));
  auto badSize = good;
  // Byte 4 is the lowest byte of the original size. The text has 23 characters, so the header now
  // claims 24 and the payload unpacks to one byte too few.
  badSize[4] += 1;
  EXPECT_FALSE(nilo::DecodeBlob(badSize));
  // Headers claiming huge contents are refused without trying to hold them.
  const std::string text(4000, 'z');
  for (const PackMethod m : {PackMethod::Zlib, PackMethod::Zstd}) {
    auto huge = nilo::EncodeBlob(Bytes(text), m);
    // Makes sure the text was really compressed; a blob that fell back to Stored would not test
    // the decompressor's limits.
    ASSERT_EQ(nilo::ReadBlobInfo(huge)->method, m);
    for (const std::uint32_t size : {0x7FFF0000u, 0xFFFFFFFFu}) {
      // Writes the size lowest byte first into bytes 4 to 7: 0x7FFF0000 becomes 00 00 FF 7F.
      for (int i = 0; i < 4; ++i) huge[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
      std::string why;
      EXPECT_FALSE(nilo::DecodeBlob(huge, &why)) << static_cast<int>(m) << " " << size;
    }
  }
  // A zstd frame whose own header agrees with the forged size: still refused before it is held.
  std::vector<std::uint8_t> forged = {'N', 'Z', 2, 0, 0x00, 0x00, 0xFF, 0x7F, 0, 0, 0, 0,
                                      0x28, 0xB5, 0x2F, 0xFD, 0xE0, 0x00, 0x00, 0xFF, 0x7F, 0, 0, 0, 0};
  // The value is 0x100003, appended below as 03 00 10. The block holds one byte, the 'z', repeated
  // 131072 times, so the frame is well formed but yields far less than the size it claims.
  const std::uint32_t runBlock = 1 | (1 << 1) | (131072 << 3);  // last, run-length, 128 KiB
  for (int i = 0; i < 3; ++i) forged.push_back(static_cast<std::uint8_t>(runBlock >> (8 * i)));
  forged.push_back('z');
  std::string why;
  EXPECT_FALSE(nilo::DecodeBlob(forged, &why));
  // The exact text shows that the claimed size was judged, not that unpacking failed later.
  EXPECT_EQ(why, "original size not credible");
}

}  // namespace
