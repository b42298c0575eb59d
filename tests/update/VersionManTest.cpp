/*
 * Checks how version numbers are parsed and compared, and how the list of update packs is loaded
 * and walked. A list names the latest and the base version and a project, followed by one pack per
 * line with its source, target, digest and size. Lookup picks a pack for a starting version, and
 * the size and count sums follow such packs from target to target. V and Load turn literals into
 * versions and loaded lists for the tests that follow.
 */
#include "update/VersionMan.h"

#include "update/TransferLimits.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using client::TORVEN_VER;
using client::VER_PAIR;
using client::VersionMan;

// EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT; a mistyped
// literal is reported and the test goes on with whatever was parsed.
TORVEN_VER V(const std::string& text) {
  TORVEN_VER v;
  EXPECT_TRUE(v.Parse(text)) << text;
  return v;
}

TEST(TorvenVerTest, ParsesFourOrFivePartsAndKeepsEarlierPartsOnAFailure) {
  struct Case {
    const char* text;
    bool ok;
    const char* after;  // from 9.9.9.9.9
  };
  // The number of parts is checked before anything is stored, so "1.2.3" leaves all the nines.
  // After that the parts are stored one by one: "1.2.x.4" has set 1 and 2 when it stops at x,
  // giving 1.2.9.9.9. A four-part text sets the fifth part to 0. 2147483648 is one more than a
  // signed 32-bit number holds.
  const Case cases[] = {
      {"1.2.3.4", true, "1.2.3.4.0"},
      {"1.2.3.4.5", true, "1.2.3.4.5"},
      {" 1.+2. 3 .-4", true, "1.2.3.-4.0"},
      {"1.2.3", false, "9.9.9.9.9"},
      {"1.2.3.4.5.6", false, "9.9.9.9.9"},
      {"1.2.x.4", false, "1.2.9.9.9"},
      {"1..2.3", false, "1.9.9.9.9"},
      {"1.2.3.2147483648", false, "1.2.3.9.9"},
      {"", false, "9.9.9.9.9"},
  };
  for (const Case& c : cases) {
    TORVEN_VER v(9, 9, 9, 9, 9);
    EXPECT_EQ(v.Parse(c.text), c.ok) << c.text;
    EXPECT_EQ(v.ToString(), c.after) << c.text;
  }
  TORVEN_VER app(9, 9, 9, 9, 9);
  // An app version has exactly three parts; success sets the remaining two to 0.
  EXPECT_TRUE(app.ParseAppVersion("1.2.3"));
  EXPECT_EQ(app.ToString(), "1.2.3.0.0");
  EXPECT_FALSE(app.ParseAppVersion("1.2.3.4"));
  EXPECT_FALSE(app.ParseAppVersion("1.x.3"));
  EXPECT_EQ(app.ToShortString(), "1.2.3.0");
}

TEST(TorvenVerTest, ComparesPartByPartAsSignedNumbers) {
  EXPECT_TRUE(V("1.2.3.4.0") < V("1.2.3.4.1"));
  EXPECT_TRUE(V("2.0.0.0.0") > V("1.99.99.99.99"));
  // Parts compare as numbers: as text, "10" would sort before "9".
  EXPECT_TRUE(V("1.10.0.0") > V("1.9.0.0"));
  EXPECT_TRUE(V("1.0.0.0") == V("1.0.0.0.0"));
  EXPECT_FALSE(V("1.0.0.0") < V("1.0.0.0.0"));
  EXPECT_FALSE(V("1.0.0.0") > V("1.0.0.0.0"));
  EXPECT_TRUE(V("-1.0.0.0") < V("0.0.0.0"));
  EXPECT_FALSE(V("-1.0.0.0.0").IsValid());
  EXPECT_TRUE(TORVEN_VER().IsValid());
  // 1230405 is 1*1000000 + 2*100000 + 3*10000 + 4*100 + 5.
  EXPECT_EQ(V("1.2.3.4.5").GetHashCode(), 1230405);
  // 3000 * 1000000 is 3000000000, above the signed 32-bit limit of 2147483647, so the expected
  // value is computed unsigned and then converted to -1294967296.
  EXPECT_EQ(V("3000.0.0.0.0").GetHashCode(), static_cast<std::int32_t>(3000u * 1000000u)) << "wraps";
}

// Keeps a refused list (ok is false) apart from a size that threw, and hands back the manager so
// that a test can see what was read before the failure.
struct LoadResult {
  bool ok = false;
  bool threw = false;
  VersionMan man;
};

LoadResult Load(const std::string& text) {
  LoadResult r;
  std::istringstream in(text);
  try {
    r.ok = r.man.LoadVersions(&in);
  } catch (const client::VersionSizeError&) {
    r.threw = true;
  }
  // After a throw r.ok is still false, so this also checks that an interrupted load does not count
  // as loaded.
  EXPECT_EQ(r.man.IsLoaded(), r.ok) << text;
  return r;
}

TEST(VersionManTest, LoadsTheListAndRefusesMalformedLines) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::size_t packs;
  };
  const std::string head = "Version: 1.0.2.0.0/1.0.0.0.0\nProject: sample\n";
  // packs is compared for failed loads too: packs read before the bad line stay in the list, so
  // "line holding one blank" fails with 1 pack. Extra text after the base version, after a second
  // dash or after the size is ignored. An empty line is skipped, but a line with a single blank is
  // malformed.
  const Case cases[] = {
      {"header only", head, true, 0},
      {"CR and CR LF ends, blank lines skipped",
       "Version:\t1.0.2.0.0/1.0.0.0.0/extra\r\nProject: sample\r1.0.0.0.0-1.0.1.0.0 ab 10\r\n\r\n"
       "1.0.1.0.0-1.0.2.0.0 cd 20 more\n\n",
       true, 2},
      {"four-part versions", "Version: 1.0.2.0/1.0.0.0\nProject: p\n1.0.0.0-1.0.2.0-x ab 5", true, 1},
      {"empty text", "", false, 0},
      {"double blank after Version:", "Version:  1.0.2.0.0/1.0.0.0.0\nProject: sample\n", false, 0},
      {"one version", "Version: 1.0.2.0.0\nProject: sample\n", false, 0},
      {"bad base version", "Version: 1.0.2.0.0/1.x\nProject: sample\n", false, 0},
      {"keyword case", "version: 1.0.2.0.0/1.0.0.0.0\nProject: sample\n", false, 0},
      {"headers swapped", "Project: sample\nVersion: 1.0.2.0.0/1.0.0.0.0\n", false, 0},
      {"no project line", "Version: 1.0.2.0.0/1.0.0.0.0\n", false, 0},
      {"line holding one blank", head + "1.0.0.0.0-1.0.1.0.0 ab 10\n \n", false, 1},
      {"comment line", head + "# packs\n1.0.0.0.0-1.0.1.0.0 ab 10\n", false, 0},
      {"two fields", head + "1.0.0.0.0-1.0.1.0.0 ab\n", false, 0},
      {"no target", head + "1.0.0.0.0 ab 10\n", false, 0},
      {"bad target", head + "1.0.0.0.0-1.0.z.0.0 ab 10\n", false, 0},
  };
  for (const Case& c : cases) {
    const LoadResult r = Load(c.text);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_FALSE(r.threw) << c.name;
    EXPECT_EQ(r.man.VersionPairs().size(), c.packs) << c.name;
  }
  // The size needs more than 32 bits, so it shows that sizes are kept in 64.
  const LoadResult r = Load(head + "1.0.0.0.0-1.0.1.0.0 0A1B2C3D4E5F60718293A4B5C6D7E8F9 123456789012\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.man.VerLastest().ToString(), "1.0.2.0.0");
  EXPECT_EQ(r.man.VerSeperate().ToString(), "1.0.0.0.0");
  EXPECT_EQ(r.man.ProjectName(), "sample");
  ASSERT_EQ(r.man.VersionPairs().size(), 1u);
  EXPECT_EQ(r.man.VersionPairs()[0].md5, "0a1b2c3d4e5f60718293a4b5c6d7e8f9") << "digests are kept in lower case";
  EXPECT_EQ(r.man.VersionPairs()[0].size, 123456789012);
}

TEST(VersionManTest, ASizeThatIsNotANumberThrows) {
  const std::string head = "Version: 1.0.2.0.0/1.0.0.0.0\nProject: sample\n";
  // The empty size still leaves a blank after "ab", which makes a third, empty field and throws;
  // the "two fields" case above has no such blank and is merely refused. The row of nines does not
  // fit 64 bits.
  for (const char* size : {"12k", "", "99999999999999999999", "+-1"}) {
    const LoadResult r = Load(head + "1.0.0.0.0-1.0.1.0.0 ab " + size + "\n");
    EXPECT_TRUE(r.threw) << size;
    EXPECT_FALSE(r.man.IsLoaded()) << size;
  }
  EXPECT_FALSE(VersionMan().LoadVersions(nullptr));
}

TEST(VersionManTest, ASizeBelowZeroOrAboveTheLargestPackFailsTheLoadWithItsReason) {
  const std::string head = "Version: 1.0.2.0.0/1.0.0.0.0\nProject: sample\n";
  const std::string ceiling = std::to_string(client::TransferLimits::kMaxPackBytes);
  struct Case {
    std::string size;
    bool ok;
  };
  // Each of these fits a signed 64-bit number, so none throws; the range check decides. Both ends,
  // 0 and the ceiling, are allowed.
  const Case cases[] = {
      {"0", true},
      {ceiling, true},
      {"-1", false},
      {"-9223372036854775808", false},
      {std::to_string(client::TransferLimits::kMaxPackBytes + 1), false},
      {"4611686018427387904", false},
      {"9223372036854775807", false},
  };
  for (const Case& c : cases) {
    // The refused size stands second, so a first pack was read before it.
    const LoadResult r = Load(head + "1.0.0.0.0-1.0.1.0.0 ab 10\n1.0.1.0.0-1.0.2.0.0 cd " + c.size + "\n");
    EXPECT_EQ(r.ok, c.ok) << c.size;
    EXPECT_FALSE(r.threw) << c.size;
    if (c.ok) {
      EXPECT_EQ(r.man.LoadError(), "") << c.size;
      continue;
    }
    EXPECT_EQ(r.man.LoadError(), "pack size out of range (0 to " + ceiling + ") on line 4: \"" + c.size + "\"");
  }
}

TEST(VersionManTest, TheLargestListedPacksSumExactly) {
  // Two packs of 2^62 each once overflowed the sum and made the download look negative.
  const std::string top = std::to_string(client::TransferLimits::kMaxPackBytes);
  // The list stops before the second size, so each stream below can add its own.
  const std::string list = "Version: 1.0.0.2/1.0.0.0\nProject: p\n1.0.0.0-1.0.0.1 a " + top + "\n1.0.0.1-1.0.0.2 b ";
  VersionMan man;
  std::istringstream refused(list + "4611686018427387904\n");
  EXPECT_FALSE(man.LoadVersions(&refused));
  EXPECT_NE(man.LoadError(), "");
  std::istringstream largest(list + top + "\n");
  ASSERT_TRUE(man.LoadVersions(&largest));
  EXPECT_EQ(man.LoadError(), "") << "a load starts without the reason of the one before";
  // 2^62 twice is 2^63, one past the largest signed 64-bit number; twice the allowed maximum must
  // come out unwrapped.
  EXPECT_EQ(man.CalcSize(V("1.0.0.0"), V("1.0.0.2")), 2 * client::TransferLimits::kMaxPackBytes);
}

TEST(VersionManTest, FindsTheHighestTargetFromAVersion) {
  const LoadResult r = Load(
      "Version: 1.0.0.5/1.0.0.1\nProject: p\n"
      "1.0.0.1-1.0.0.2 a1 1\n1.0.0.1-1.0.0.4 a2 2\n1.0.0.1-1.0.0.4 a3 3\n1.0.0.1-1.0.0.3 a4 4\n"
      "1.0.0.0-1.0.0.5 b1 5\n1.0.0.4-1.0.0.1 c1 6\n");
  ASSERT_TRUE(r.ok);
  VER_PAIR p;
  ASSERT_TRUE(r.man.FindVersionPair(V("1.0.0.1"), p));
  EXPECT_EQ(p.md5, "a2") << "the first of equal targets";
  EXPECT_FALSE(r.man.FindVersionPair(V("1.0.0.0"), p)) << "below the base";
  EXPECT_EQ(p, VER_PAIR()) << "a miss answers a zeroed pair";
  EXPECT_FALSE(r.man.FindVersionPair(V("1.0.0.5"), p)) << "at the latest";
  EXPECT_FALSE(r.man.FindVersionPair(V("1.0.0.6"), p)) << "past the latest";
  EXPECT_FALSE(r.man.FindVersionPair(V("1.0.0.2"), p)) << "no pack starts there";
  EXPECT_FALSE(r.man.FindVersionPair(V("1.0.0.4"), p)) << "a target not above the base";
}

TEST(VersionManTest, SumsAndCountsTheChain) {
  const LoadResult chain = Load(
      "Version: 1.0.0.3/1.0.0.0\nProject: p\n1.0.0.0-1.0.0.1 a 100\n1.0.0.1-1.0.0.2 b 50\n1.0.0.2-1.0.0.3 c 7\n");
  ASSERT_TRUE(chain.ok);
  EXPECT_EQ(chain.man.CalcSize(V("1.0.0.0"), V("1.0.0.2")), 150);
  EXPECT_EQ(chain.man.CalcPackCount(V("1.0.0.0"), V("1.0.0.2")), 2);
  EXPECT_EQ(chain.man.CalcSize(V("1.0.0.0"), V("1.0.0.9")), 157) << "ends at the latest";
  EXPECT_EQ(chain.man.CalcSize(V("1.0.0.2"), V("1.0.0.2")), 0);
  EXPECT_EQ(chain.man.CalcSize(V("1.0.0.2"), V("1.0.0.1")), 0);
  // A start below the base gives -1 for the size, apart from the 0 that means nothing to download;
  // the count has no such mark and gives 0.
  EXPECT_EQ(chain.man.CalcSize(V("0.9.0.0"), V("1.0.0.2")), -1);
  EXPECT_EQ(chain.man.CalcPackCount(V("0.9.0.0"), V("1.0.0.2")), 0);

  const LoadResult overshoot =
      Load("Version: 1.0.0.5/1.0.0.0\nProject: p\n1.0.0.0-1.0.0.1 a 10\n1.0.0.0-1.0.0.5 b 20\n");
  ASSERT_TRUE(overshoot.ok);
  EXPECT_EQ(overshoot.man.CalcSize(V("1.0.0.0"), V("1.0.0.1")), 0) << "the chosen pack overshoots";
  EXPECT_EQ(overshoot.man.CalcPackCount(V("1.0.0.0"), V("1.0.0.1")), 0);

  // A hand-made list can lead back to where it started: the walk ends, taking no more packs than
  // the list holds (here each pack of the loop once).
  struct Loop {
    const char* list;
    const char* from;
    std::int32_t packs;
    std::int64_t bytes;
  };
  const Loop loops[] = {
      {"Version: 1.0.0.9/1.0.0.0\nProject: p\n1.0.0.1-1.0.0.3 a 1\n1.0.0.3-1.0.0.2 b 2\n1.0.0.2-1.0.0.1 c 4\n", "1.0.0.1", 3, 7},
      {"Version: 1.0.0.9/1.0.0.0\nProject: p\n1.0.0.1-1.0.0.1 a 740\n", "1.0.0.1", 1, 740},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.list);
    const LoadResult r = Load(loop.list);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.man.CalcPackCount(V(loop.from), V("1.0.0.8")), loop.packs);
    EXPECT_EQ(r.man.CalcSize(V(loop.from), V("1.0.0.8")), loop.bytes);
  }
}

}  // namespace
