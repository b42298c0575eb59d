/*
 * Checks whole-file reads and FileImage against a file layer that serves both packs and plain
 * files. The fixture builds a resource tree in a temporary directory and starts the layer on it.
 * Tests that need a pack write it first and then call NILO_InitPackages, after which full paths
 * under the resource root reach packed and loose files alike. A missing file comes back as an
 * empty optional, which stays distinct from a file of zero bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "core/FileImage.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "nilo/Nilo.h"
#include "nilo/PackWriter.h"

namespace client {
namespace {

namespace fs = std::filesystem;

class UtilReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's tree.
    root_ = fs::temp_directory_path() / ("core_read_" + std::to_string(::getpid()));
    res_ = root_ / "res";
    for (const char* dir : {"res/Configs", "doc", "upd", "tmp"}) {
      fs::create_directories(root_ / dir);
    }
    ASSERT_TRUE(nilo::NILO_Init(res_.string(), (root_ / "doc").string(), (root_ / "upd").string(),
                                (root_ / "tmp").string()));
  }
  void TearDown() override {
    // The layer is released before the tree it was started on is deleted.
    nilo::NILO_Release();
    fs::remove_all(root_);
  }
  // Writes base.pack with a single entry, named relative to the resource root. It has to run
  // before NILO_InitPackages so that the pack is there to be found. A failed ASSERT leaves this
  // helper but not the calling test.
  void Pack(const std::string& name, const std::string& content) const {
    std::string why;
    auto writer = nilo::PackWriter::Create((res_ / "base.pack").string(), &why);
    ASSERT_TRUE(writer) << why;
    ASSERT_TRUE(writer->AddFile(name, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                                nilo::PackMethod::Zstd));
    ASSERT_TRUE(writer->Commit());
  }
  // Turns a missing result into a visible marker, so that it cannot compare equal to an empty
  // file.
  static std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<null>";
  }
  fs::path root_;
  fs::path res_;
};

TEST_F(UtilReadFileTest, WholeContentFromAPackOrAPlainFileOrNothing) {
  Pack("Configs/Sound.xml", "<sound from=\"pack\"/>");
  std::ofstream(res_ / "Configs" / "Plain.xml", std::ios::binary) << "<root>\x01\x02</root>";
  std::ofstream(res_ / "Configs" / "empty.txt", std::ios::binary);
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  EXPECT_EQ(Text(Util::ReadFile((res_ / "Configs" / "Sound.xml").string())), "<sound from=\"pack\"/>");
  EXPECT_EQ(Text(Util::ReadFile((res_ / "Configs" / "Plain.xml").string())), "<root>\x01\x02</root>");
  const auto empty = Util::ReadFile((res_ / "Configs" / "empty.txt").string());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  // The file exists, but a path that goes through .. is answered as not found.
  EXPECT_FALSE(Util::ReadFile((res_ / ".." / "res" / "Configs" / "Plain.xml").string()).has_value());
}

// A missing file is an ordinary answer (the scripts probe for optional files): no log line.
TEST_F(UtilReadFileTest, AnUnknownPathAnswersNothingAndLogsNothing) {
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  test::LogCapture log;
  EXPECT_FALSE(Util::ReadFile((res_ / "Lua" / "missing.lua").string()).has_value());
  EXPECT_FALSE(Util::ReadFile((res_ / "no" / "such" / "folder.txt").string()).has_value());
  EXPECT_TRUE(log.Lines().empty());
  NiloDebuger::SetGameLogLevel(LogLevel::None);
}

TEST_F(UtilReadFileTest, AFileImageReadsThroughThePackedLayerAndAClosedOneAnswersNeutrally) {
  Pack("Lua/init.lua", "packed init");
  std::ofstream(res_ / "Configs" / "Plain.xml", std::ios::binary) << "0123456789";
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  // No Lua directory is made on disk, so the bytes for this path can come from the pack alone.
  const std::string packed = (res_ / "Lua" / "init.lua").string();
  const std::string plain = (res_ / "Configs" / "Plain.xml").string();
  const std::string missing = (res_ / "Lua" / "missing.lua").string();

  const auto bytes = FileImage::ReadAllBytes(packed);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "packed init");
  EXPECT_FALSE(FileImage::ReadAllBytes(missing).has_value());
  EXPECT_TRUE(FileImage::IsExist(packed));
  EXPECT_FALSE(FileImage::IsExist(missing));

  FileImage file;
  ASSERT_TRUE(file.Open(plain, true));
  EXPECT_TRUE(file.IsOpened());
  EXPECT_EQ(file.GetFileLength(), 10);
  ASSERT_TRUE(file.Seek(6));
  EXPECT_EQ(file.GetPos(), 6);
  char tail[4] = {};
  ASSERT_TRUE(file.Read(tail, 4));
  EXPECT_EQ(std::string(tail, 4), "6789");
  // Seek(6) and the read of 4 used up the 10 bytes, so asking for even one more fails.
  EXPECT_FALSE(file.Read(tail, 1)) << "nothing is left";
  file.Close();
  // Closed (or never opened): neutral answers, and the layer is not asked.
  for (FileImage* closed : {&file, static_cast<FileImage*>(nullptr)}) {
    FileImage never;
    FileImage& f = closed != nullptr ? *closed : never;
    EXPECT_FALSE(f.IsOpened());
    EXPECT_EQ(f.GetFileLength(), 0);
    EXPECT_EQ(f.GetPos(), -1);
    EXPECT_FALSE(f.Seek(0));
    EXPECT_FALSE(f.Read(tail, 1));
  }
  EXPECT_FALSE(file.Open(missing, false));
  EXPECT_FALSE(file.IsOpened());
  const FileImage::FileBytesInfo info("Lua/init.lua", 11);
  EXPECT_EQ(info.FileName, "Lua/init.lua");
  EXPECT_EQ(info.Length, 11);
}

}  // namespace
}  // namespace client
