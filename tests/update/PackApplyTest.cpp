// Installing downloaded packs end to end: members routed into the update pack or out as separate
// files, faults that must leave the install as it was, and kills at every point of an install.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "nilo/Nilo.h"
#include "nilo/PackFormat.h"
#include "nilo/PackSet.h"
#include "nilo/PackWriter.h"
#include "nilo/UpdatePack.h"
#include "support/FrameHarness.h"
#include "update/CrashPoint.h"
#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"

namespace {

namespace fs = std::filesystem;
using client::CrashPoint;
using client::Patcher;
using client::TORVEN_VER;
using client::UpdateRetCode;

using Members = std::vector<std::pair<std::string, std::string>>;  // name -> plain content

// Uses EXPECT because an ASSERT cannot return from a function that yields a value; a bad text is
// reported and the version is returned all the same.
TORVEN_VER V(const char* text) {
  TORVEN_VER v;
  EXPECT_TRUE(v.Parse(text)) << text;
  return v;
}

// A missing file reads as an empty string, so comparisons on a file that was never written fail
// normally instead of throwing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stored form of a member. Digests in a pack's list and in the install journal are taken over
// these encoded bytes, not over the plain content.
std::string Blob(const std::string& content) {
  const auto blob = nilo::EncodeBlob({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                                     nilo::PackMethod::Zstd);
  return {reinterpret_cast<const char*>(blob.data()), blob.size()};
}

std::string Md5(const std::string& bytes) {
  return client::FileOperate::CalcMemMd5(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Gives each test a private tree with the resource, document, update and temp roots. A test builds
// its packs, calls Open as a game start would, installs, and calls Close; calling Open again shows
// what the next start finds on disk.
class PackApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "pack-apply-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is copied into run_ only after the
    // call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    run_ = templ;
    for (const char* d : {"res", "doc", "upd", "tmp/packs"}) fs::create_directories(run_ / d);
  }
  void TearDown() override {
    // The engine and the log are shut down before their directories are removed.
    Close();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(run_, ec);
  }

  // The base resources: one pack holding each name with its content.
  void MakeBasePack(const Members& entries) {
    // Has to run before Open, which loads the packs found in the resource directory.
    std::string why;
    auto writer = nilo::PackWriter::Create((run_ / "res" / "base.pack").string(), &why);
    ASSERT_TRUE(writer) << why;
    for (const auto& [name, content] : entries)
      ASSERT_TRUE(writer->AddFile(name, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                                  nilo::PackMethod::Zstd));
    ASSERT_TRUE(writer->Commit());
  }

  // A pack from -> to: the file list first, then each member as a blob. `raw` members are
  // stored as given (not made blobs); `listMd5` overrides a member's listed digest.
  std::string MakePack(const std::string& file, const char* from, const char* to, const Members& members,
                       const std::map<std::string, std::string>& raw = {},
                       const std::map<std::string, std::string>& listMd5 = {}) {
    // One source folder per pack name keeps the members of several packs in one test apart.
    const fs::path src = run_ / ("src-" + file);
    // The header line names both versions, for example "# 1.0.0.0.0 1.0.1.0.0 0 0"; each further
    // line is a digest, a space and the member's name.
    std::string list = std::string("# ") + from + " " + to + " 0 0\n";
    // bsdtar stores files in argument order, so starting with inc puts the list ahead of the
    // members.
    std::string names = " inc";
    auto add = [&](const std::string& name, const std::string& stored) {
      fs::create_directories((src / name).parent_path());
      // The temporary stream closes at the end of the statement, so the bytes are on disk before
      // bsdtar reads them.
      std::ofstream(src / name, std::ios::binary) << stored;
      const auto over = listMd5.find(name);
      list += (over != listMd5.end() ? over->second : Md5(stored)) + " " + name + "\n";
      names += " '" + name + "'";
    };
    for (const auto& [name, content] : members) add(name, Blob(content));
    // Raw members follow the good ones in the archive, so a bad one is met after valid members
    // have been read.
    for (const auto& [name, stored] : raw) add(name, stored);
    // Without any member, add has not created the folder yet.
    fs::create_directories(src);
    // Written last, because the list is complete only once every member has added its digest.
    std::ofstream(src / "inc", std::ios::binary) << list;
    const std::string archive = (run_ / "tmp" / "packs" / file).string();
    // Names are put between single quotes unescaped, so they must not contain one. bsdtar has to
    // be on the path.
    const std::string cmd = "cd '" + src.string() + "' && bsdtar --format 7zip -cf '" + archive + "'" + names;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return archive;
  }

  // What a start does before the update: roots, packs, the engine with its record, recovery.
  void Open(const char* base = "1.0.0.0.0") {
    // A failed ASSERT in this helper leaves Open only; the calling test carries on.
    ASSERT_TRUE(nilo::NILO_Init((run_ / "res").string(), (run_ / "doc").string(), (run_ / "upd").string(),
                                (run_ / "tmp").string()));
    nilo::NILO_InitPackages((run_ / "res").string());
    Patcher::ClearInstance();
    Patcher& p = Patcher::Instance();
    p.SetUpdateDir((run_ / "upd").string() + "/");
    ASSERT_TRUE(p.Log().CreateLog((run_ / "doc" / "Logs" / "update.log").string()));
    p.DeleteLeftoverCleanCopy();
    ASSERT_TRUE(p.SetFirstVersion(std::string(base), false));
    // Needs the roots, the packs and the version record set up above, since recovery compares a
    // journal with the pack entries in force.
    p.RecoverInterruptedInstall();
    TORVEN_VER base2;
    // Read again after recovery, which may have finished an install and moved the record from
    // 1.0.0.0.0 to 1.0.1.0.0.
    ASSERT_TRUE(p.GetLocalVersion(p.m_CurrentVersion, base2));
  }
  void Close() {
    // Tests close by themselves and TearDown closes once more, so the instance may already be
    // gone. The log is ended while its owner still exists.
    if (Patcher::HasInstance()) {
      Patcher::Instance().Log().DestroyLog();
      Patcher::ClearInstance();
    }
    client::PackFunc::PackFinalize(true);
    nilo::NILO_Release();
  }

  // Runs the install coroutine to its end by stepping a frame harness by hand. The default latest
  // version lies above the 1.0.1.0.0 that the packs lead to.
  UpdateRetCode Install(const std::string& pack, const char* latest = "1.0.2.0.0") {
    support::FrameHarness h;
    Patcher& p = Patcher::Instance();
    EXPECT_TRUE(client::PackFunc::PackInitialize(false));
    // The value -1 marks a routine that has not reported yet. The loop steps until it changes or
    // five million steps have passed, and in the second case -1 is returned.
    auto code = static_cast<UpdateRetCode>(-1);
    h.Engine().GetRoutines().Start(nullptr, p.UpdateFileFromPack(pack, p.m_CurrentVersion, V(latest), &code));
    for (int i = 0; i < 5000000 && code == static_cast<UpdateRetCode>(-1); ++i) h.Step();
    // The harness log is added as failures only when the routine never reported; an ordinary error
    // code is left to the caller to judge.
    for (const auto& line : h.LogLines())
      if (code == static_cast<UpdateRetCode>(-1)) ADD_FAILURE() << line;
    client::PackFunc::PackFinalize(true);
    return code;
  }

  // Two lines, the current version and then the base: "1.0.1.0.0\n1.0.0.0.0\n" after one update,
  // and the base version twice before it.
  std::string Record() const { return ReadAll(run_ / "upd" / "patcher" / "config" / "game_ver.sw"); }
  // The content in force for a name: the update directory's file before the packs' entry, and
  // the resource directory's file last.
  std::string InForce(const std::string& name) const {
    if (fs::exists(run_ / "upd" / name)) return ReadAll(run_ / "upd" / name);
    if (fs::exists(run_ / "res" / name)) return ReadAll(run_ / "res" / name);
    const auto hit = nilo::PackSet::Instance().Find(name);
    if (!hit) return "<none>";
    const auto bytes = hit->pack->Read(*hit->entry);
    // A name that no pack holds and an entry that cannot be read give different markers, so a
    // failed comparison tells which it was.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
  }
  std::string Log() const { return ReadAll(run_ / "doc" / "Logs" / "update.log"); }

  fs::path run_;
};

TEST_F(PackApplyTest, MembersGoIntoThePackOrOutAsSeparateFiles) {
  // p.bundle is in the base pack and a.bundle is not. That decides their routes: the first is
  // updated inside the pack, the second goes out as a separate file.
  MakeBasePack({{"Lua/a.lua", "old a"}, {"Data/same.data", "same"}, {"AssetBundles/Android/scene/p.bundle", "old p"}});
  const std::string pack = MakePack("1.0.0.0.0-1.0.1.0.0.jup", "1.0.0.0.0", "1.0.1.0.0",
                                    {{"Lua/a.lua", "new a"},
                                     {"Data/same.data", "same"},
                                     {"AssetBundles/Android/scene/a.bundle", "new bundle"},
                                     {"AssetBundles/Android/scene/p.bundle", "new p"}});
  Open();
  ASSERT_EQ(Install(pack), UpdateRetCode::success) << Log();
  EXPECT_EQ(Record(), "1.0.1.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(Patcher::Instance().m_CurrentVersion.ToString(), "1.0.1.0.0");
  // The checks below run after a fresh start, so they see what was written to disk and not what
  // the installing process held in memory.
  Close();
  Open();
  EXPECT_EQ(InForce("Lua/a.lua"), "new a");
  EXPECT_EQ(ReadAll(run_ / "upd" / "AssetBundles" / "a.bundle"), "new bundle") << "bundles lose their sub-folders";
  EXPECT_FALSE(fs::exists(run_ / "upd" / "AssetBundles" / "p.bundle")) << "a packed bundle keeps its full name";
  EXPECT_EQ(InForce("AssetBundles/Android/scene/p.bundle"), "new p");
  // Comparing the pack pointers tells where each entry lives: the unchanged one stays in the base
  // pack, the changed one comes from another.
  const auto same = nilo::PackSet::Instance().Find("Data/same.data");
  const auto changed = nilo::PackSet::Instance().Find("Lua/a.lua");
  ASSERT_TRUE(same && changed);
  EXPECT_NE(same->pack, changed->pack) << "an entry already in force with the listed digest is not written again";
  // A finished install leaves neither its staging folder, its journal nor its copy of the file
  // list.
  EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "stage"));
  EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "config" / "install.sw"));
  EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "temp" / "inc.sw"));
}

TEST_F(PackApplyTest, ABrokenPackChangesNothingInForce) {
  MakeBasePack({{"Lua/a.lua", "old a"}});
  struct Case {
    const char* name;
    std::string pack;
    UpdateRetCode code;
    const char* logLine;
  };
  // Lua/a.lua exists in the base and Lua/b.lua does not, so a partly applied pack would show
  // either as changed text or as a new name.
  const Members good{{"Lua/a.lua", "new a"}, {"Lua/b.lua", "new b"}};
  std::vector<Case> cases{
      {"a member of three bytes", MakePack("short.jup", "1.0.0.0.0", "1.0.1.0.0", good, {{"Lua/c.lua", "abc"}}),
       UpdateRetCode::pack_file_broken, "Compressed file has no header"},
      {"a listed digest that matches nothing",
       MakePack("md5.jup", "1.0.0.0.0", "1.0.1.0.0", good, {}, {{"Lua/b.lua", std::string(32, '0')}}),
       UpdateRetCode::pack_file_broken, "File md5 mismatch: 2 Lua/b.lua"},
      {"a list starting above the install", MakePack("above.jup", "1.0.0.5.0", "1.0.1.0.0", good),
       UpdateRetCode::pack_file_broken, "Pack has no list file: above.jup"},
      {"a list ending below the install", MakePack("below.jup", "0.9.0.0.0", "0.9.5.0.0", good),
       UpdateRetCode::pack_file_broken, "Pack has no list file: below.jup"},
  };
  std::ofstream(run_ / "tmp" / "packs" / "empty.jup");
  cases.push_back({"an empty pack file", (run_ / "tmp" / "packs" / "empty.jup").string(), UpdateRetCode::pack_file_broken,
                   "Fail to open pack: empty.jup"});
  std::string corrupt = ReadAll(cases[0].pack);
  // A 7zip archive keeps its directory of members at the end, so the first half alone has lost it.
  corrupt.resize(corrupt.size() / 2);
  std::ofstream(run_ / "tmp" / "packs" / "corrupt.jup", std::ios::binary) << corrupt;
  cases.push_back({"a cut archive", (run_ / "tmp" / "packs" / "corrupt.jup").string(), UpdateRetCode::pack_file_broken, ""});

  // All cases share one install. Each must leave it untouched, or the next would start from a
  // different state.
  for (const Case& c : cases) {
    Open();
    EXPECT_EQ(Install(c.pack), c.code) << c.name;
    EXPECT_EQ(Record(), "1.0.0.0.0\n1.0.0.0.0\n") << c.name;
    EXPECT_NE(Log().find(c.logLine), std::string::npos) << c.name << "\n" << Log();
    Close();
    // Opening again also runs recovery, which must not turn the failed install into a finished
    // one.
    Open();
    EXPECT_EQ(InForce("Lua/a.lua"), "old a") << c.name;
    EXPECT_EQ(InForce("Lua/b.lua"), "<none>") << c.name;
    EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "stage")) << c.name;
    EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "temp" / "inc.sw")) << c.name;
    Close();
  }
}

TEST_F(PackApplyTest, AJournalIsFinishedOnlyWhenItsPackEntriesAreInForce) {
  MakeBasePack({{"Lua/a.lua", "old a"}});
  const fs::path upd = run_ / "upd";
  // Plants by hand what an interrupted install leaves behind: a staged bundle and a journal. The
  // journal holds the two lines of the new record, then P lines for pack entries and S lines for
  // staged files, with fields separated by tabs.
  auto stage = [&](const std::string& journal) {
    fs::create_directories(upd / "patcher" / "stage" / "AssetBundles");
    fs::create_directories(upd / "patcher" / "config");
    std::ofstream(upd / "patcher" / "stage" / "AssetBundles" / "x.bundle") << "staged";
    std::ofstream(upd / "patcher" / "config" / "install.sw") << journal;
  };
  // Matches the digest of the entry in the base pack, so a journal naming it counts as committed
  // although no install ran.
  const std::string inForce = Md5(Blob("old a"));
  struct Case {
    const char* name;
    std::string journal;
    // True when recovery should move the staged file into place and adopt the journal's record;
    // false when it should drop both and stay on the base version.
    bool finished;
  };
  const Case cases[] = {
      {"entries in force", "1.0.1.0.0\n1.0.0.0.0\nP\t" + inForce + "\tLua/a.lua\nS\tff\tAssetBundles/x.bundle\n", true},
      {"an entry not committed", "1.0.1.0.0\n1.0.0.0.0\nP\t" + std::string(32, 'e') + "\tLua/a.lua\n", false},
      {"a cut journal", "1.0.1.0.0\n", false},
      {"a name leading out", "1.0.1.0.0\n1.0.0.0.0\nS\tff\t../../x.bundle\n", false},
  };
  for (const Case& c : cases) {
    // Planted before Open, because recovery runs inside it.
    stage(c.journal);
    Open();
    EXPECT_EQ(Record(), c.finished ? "1.0.1.0.0\n1.0.0.0.0\n" : "1.0.0.0.0\n1.0.0.0.0\n") << c.name;
    EXPECT_EQ(fs::exists(upd / "AssetBundles" / "x.bundle"), c.finished) << c.name;
    EXPECT_FALSE(fs::exists(upd / "patcher" / "stage")) << c.name;
    EXPECT_FALSE(fs::exists(upd / "patcher" / "config" / "install.sw")) << c.name;
    Close();
    // Clears the record and any installed bundle, so that a finished case does not help the next
    // one pass.
    fs::remove_all(upd);
  }
  // A stage without a journal was never meant to be in force.
  fs::create_directories(upd / "patcher" / "stage" / "Lua");
  std::ofstream(upd / "patcher" / "stage" / "Lua" / "a.lua") << "half";
  Open();
  EXPECT_FALSE(fs::exists(upd / "patcher" / "stage"));
}

// ---- Kills ----

std::string gCrashAt;
// Counts from 1. The counter is raised before it is compared, so 0 matches no hit.
int gCrashOccurrence = 0;
int gCrashSeen = 0;

// The counter moves only for the chosen point, since && stops at a different name. SIGKILL cannot
// be caught, so no destructor or buffered write runs after it, as in a real kill.
void CrashHere(const char* where, std::int64_t /*bytes*/ = 0) {
  if (gCrashAt == where && ++gCrashSeen == gCrashOccurrence) ::raise(SIGKILL);
}
// Adapts the hook, which passes no arguments, to the named points.
void CrashInSeparateWrite() { CrashHere("sepfile-write"); }

constexpr int kPacked = 250;
constexpr int kSeparate = 50;

std::string PackedName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Lua/m%03d.lua", i);
  return name;
}
std::string SeparateName(int i) {
  char name[48];
  std::snprintf(name, sizeof name, "AssetBundles/Android/b%02d.bundle", i);
  return name;
}
// The shortened name a bundle has once installed. Planting the old files and checking the new ones
// both use it, so they meet at the same path.
std::string SeparateFile(int i) { return client::PackFunc::MakeShortAssetBundlesFileName(SeparateName(i)); }

// For each crash point, a forked child installs or cleans until it kills itself; the parent then
// starts on the same directories and checks that the record and the content agree.
TEST_F(PackApplyTest, AKillAnywhereInAnInstallLeavesTheOldOrTheNewGame) {
  Members base, update;
  for (int i = 0; i < kPacked; ++i) {
    // The index is part of the content, so a member that received another one's bytes is noticed.
    base.emplace_back(PackedName(i), "old " + std::to_string(i));
    update.emplace_back(PackedName(i), "new " + std::to_string(i));
  }
  for (int i = 0; i < kSeparate; ++i) update.emplace_back(SeparateName(i), "new bundle " + std::to_string(i));
  MakeBasePack(base);
  const std::string pack = MakePack("1.0.0.0.0-1.0.1.0.0.jup", "1.0.0.0.0", "1.0.1.0.0", update);
  // Resets to the old game: an empty update directory and the old bundles among the resources. The
  // base pack and the update archive stay as they are.
  auto plant = [&] {
    fs::remove_all(run_ / "upd");
    fs::create_directories(run_ / "upd");
    fs::create_directories(run_ / "res" / "AssetBundles");
    for (int i = 0; i < kSeparate; ++i) std::ofstream(run_ / "res" / SeparateFile(i)) << "old bundle " << i;
  };
  // Which content is in force for every member: "old", "new", or "mixed".
  auto state = [&]() -> std::string {
    // Counts the members with new content. Of the 300, none gives "old" and all give "new"; 250
    // packed members with 49 bundles would give "mixed 299".
    int fresh = 0;
    for (int i = 0; i < kPacked; ++i) {
      const std::string now = InForce(PackedName(i));
      if (now == "new " + std::to_string(i)) ++fresh;
      else if (now != "old " + std::to_string(i)) return "unreadable " + PackedName(i) + ": " + now;
    }
    for (int i = 0; i < kSeparate; ++i) {
      const std::string now = InForce(SeparateFile(i));
      if (now == "new bundle " + std::to_string(i)) ++fresh;
      else if (now != "old bundle " + std::to_string(i)) return "unreadable " + SeparateFile(i) + ": " + now;
    }
    return fresh == 0 ? "old" : fresh == kPacked + kSeparate ? "new" : "mixed " + std::to_string(fresh);
  };

  struct Point {
    const char* where;
    int occurrence;
  };
  std::vector<Point> points;
  // Ten points, at hits 25, 50 and so on up to 250, the number of packed members.
  for (int n = 25; n <= kPacked; n += 25) points.push_back({"member-add", n});
  for (const Point p : {Point{"sepfile-write", 1}, Point{"sepfile-write", 37}, Point{"after-flush", 1},
                        Point{"after-save", 1}, Point{"staged-move", 1}, Point{"staged-move", 30},
                        Point{"record-write", 1}, Point{"before-journal-delete", 1}, Point{"clean-aside", 1}})
    points.push_back(p);

  for (const Point& point : points) {
    const std::string label = std::string(point.where) + " #" + std::to_string(point.occurrence);
    plant();
    const bool clean = std::string(point.where) == "clean-aside";
    if (clean) {
      // Kill the clean-to-base of a finished install.
      Open();
      // This point lies in the cleaning, so the parent first completes an install for the child to
      // clean.
      ASSERT_EQ(Install(pack), UpdateRetCode::success);
      Close();
    }
    // The parent has nothing open here, either after the Close above or after the one ending the
    // previous round, so the child does not inherit a running engine.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      gCrashAt = point.where;
      gCrashOccurrence = point.occurrence;
      // The hooks are set in the child's memory alone; the parent's own installs run without crash
      // points.
      CrashPoint::ForTest = CrashHere;
      nilo::SeparateFileWriteHookForTest = CrashInSeparateWrite;
      Open();
      if (clean) {
        Patcher::Instance().CleanAllUpdatesReturnToBase(std::string("1.0.0.0.0"));
      } else {
        Install(pack);
      }
      // _Exit skips destructors and exit handlers, so the child cannot run the test teardown and
      // delete the tree the parent still needs. Status 3 is not a signal and fails the check
      // below.
      std::_Exit(3);  // the crash point was never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label << " status " << status;

    // The next start: the record and the content in force agree.
    Open();
    const std::string record = Record();
    const std::string content = state();
    // Either game is accepted, since the point decides how far the work got; what must hold is
    // that the record names the content in force.
    if (record == "1.0.0.0.0\n1.0.0.0.0\n") {
      EXPECT_EQ(content, "old") << label;
    } else {
      EXPECT_EQ(record, "1.0.1.0.0\n1.0.0.0.0\n") << label;
      EXPECT_EQ(content, "new") << label;
    }
    EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "stage")) << label;
    EXPECT_FALSE(fs::exists(run_ / "upd" / "patcher" / "config" / "install.sw")) << label;
    // And the update runs to its end from there.
    if (Patcher::Instance().m_CurrentVersion == V("1.0.0.0.0")) {
      // Uses the same archive on whatever the kill and the recovery left. When recovery already
      // reached the new version, there is nothing to install.
      EXPECT_EQ(Install(pack), UpdateRetCode::success) << label << "\n" << Log() << ReadAll(run_ / "tmp" / "nilo.log");
      Close();
      Open();
    }
    EXPECT_EQ(Record(), "1.0.1.0.0\n1.0.0.0.0\n") << label;
    // Whichever way the round went, it must end with all 300 members new.
    EXPECT_EQ(state(), "new") << label;
    Close();
  }
}

}  // namespace
