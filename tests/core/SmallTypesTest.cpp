/*
 * Checks a set of small independent types, from bounding boxes and call counters to a disposable
 * object and a tuple of optionals. The tests share no fixture; the counters are a singleton, so
 * their test clears them before counting. The boxes hold derived fields that explicit Complete
 * calls refresh, so the tests set the inputs first and complete them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/DataException.h"
#include "core/DataSupport.h"
#include "core/ReturnTuple.h"
#include "core/SampleDisposableClass.h"
#include "core/RandomGenerator.h"
#include "core/SCounters.h"
#include "core/VarnAABB.h"
#include "core/VarnOBB.h"

namespace client {
namespace {

// The box spans -1 to 1 on each axis, and touching a face or an edge counts as a hit. The line
// from (2.2, 0) to (0, 2.2) overlaps the box's range on x and on y alike, yet passes (1.1, 1.1)
// outside the corner, so comparing ranges alone would report a false hit.
TEST(VarnAABBTest, SegmentTest) {
  const VarnAABB box(glm::vec3(-1, -1, -1), glm::vec3(1, 1, 1));
  struct Case {
    const char* name;
    glm::vec3 start;
    glm::vec3 end;
    bool hits;
  };
  const Case cases[] = {
      {"wholly inside", {-0.5f, 0, 0}, {0.5f, 0.2f, 0.1f}, true},
      {"crossing", {-5, 0, 0}, {5, 0, 0}, true},
      {"ends just before a face", {-5, 0, 0}, {-1.01f, 0, 0}, false},
      {"ends on a face", {-5, 0, 0}, {-1.0f, 0, 0}, true},
      {"parallel just outside a face", {-5, 1.01f, 0}, {5, 1.01f, 0}, false},
      {"diagonal passing a corner", {2.2f, 0, 0}, {0, 2.2f, 0}, false},
      {"diagonal touching a corner", {2, 0, 0}, {0, 2, 0}, true},
      {"diagonal cutting an edge", {1.5f, 0, 0}, {0, 1.5f, 0}, true},
      {"zero length inside", {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, true},
      {"zero length outside", {3, 0, 0}, {3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.IntersectsWithLine(c.start, c.end), c.hits) << c.name;
  }
  EXPECT_FALSE(VarnAABB().IntersectsWithLine(glm::vec3(0), glm::vec3(1)));  // the empty box
}

TEST(VarnAABBTest, GrowsFromTheEmptyBoxAndTestsContainment) {
  VarnAABB box;
  EXPECT_FALSE(box.IsValid());
  box.AddVertex(glm::vec3(1, 2, 3));
  EXPECT_TRUE(box.IsValid());
  EXPECT_EQ(box.Mins, glm::vec3(1, 2, 3));
  EXPECT_EQ(box.Maxs, glm::vec3(1, 2, 3));
  box.AddVertex(glm::vec3(-1, 4, 3));
  // Mins and Maxs are now (-1, 2, 3) and (1, 4, 3); Center and Extents are derived here as half
  // their sum and half their difference, giving (0, 3, 3) and (1, 1, 0).
  box.CompleteCenterExts();
  EXPECT_EQ(box.Center, glm::vec3(0, 3, 3));
  EXPECT_EQ(box.Extents, glm::vec3(1, 1, 0));
  EXPECT_TRUE(box.IsPointIn(glm::vec3(1, 2, 3)));  // on a face
  EXPECT_FALSE(box.IsPointIn(glm::vec3(1.001f, 2, 3)));
  EXPECT_TRUE(box.IsAABBIn(box));
  const VarnAABB unit(glm::vec3(-1), glm::vec3(1));
  // The two radii differ for the same box, 0.999 against 1, so neither can stand in for the other.
  EXPECT_FLOAT_EQ(unit.GetRadius(), 0.999f);
  EXPECT_FLOAT_EQ(unit.GetRadiusH(), 1.0f);
  EXPECT_TRUE(unit.IsAABBIn(VarnAABB(glm::vec3(0), glm::vec3(1))));
  EXPECT_FALSE(unit.IsAABBIn(VarnAABB(glm::vec3(0), glm::vec3(1.5f))));
  const auto corners = unit.GetVertices();
  EXPECT_EQ(corners[0], glm::vec3(-1, 1, 1));
  EXPECT_EQ(corners[2], glm::vec3(1, 1, -1));
  EXPECT_EQ(corners[7], glm::vec3(-1, -1, -1));
  VarnAABB moved = unit;
  moved.Center = glm::vec3(5, 0, 0);
  // The reverse derivation: Mins becomes Center minus Extents, 5 - 1 = 4 on x. Setting Center
  // alone leaves the old bounds in place.
  moved.CompleteMinsMaxs();
  EXPECT_EQ(moved.Mins, glm::vec3(4, -1, -1));
  // Clear invalidates the bounds but leaves Center as it was, so Center says nothing about whether
  // a box is valid.
  moved.Clear();
  EXPECT_FALSE(moved.IsValid());
  EXPECT_EQ(moved.Center, glm::vec3(5, 0, 0));
}

TEST(VarnOBBTest, ScalesEachAxisByItsHalfSize) {
  VarnOBB box;
  box.XAxis = glm::vec3(0, 0, 1);
  box.Extents = glm::vec3(2, 3, 4);
  // Y and Z keep their default axes, so X and Z both point along z here: the axes are scaled one
  // by one, without being made orthogonal.
  box.CompleteExtAxis();
  EXPECT_EQ(box.ExtX, glm::vec3(0, 0, 2));
  EXPECT_EQ(box.ExtY, glm::vec3(0, 3, 0));
  EXPECT_EQ(box.ExtZ, glm::vec3(0, 0, 4));
  box.Clear();
  EXPECT_EQ(box.XAxis, glm::vec3(1, 0, 0));
  EXPECT_EQ(box.ExtX, glm::vec3(0));
}

TEST(SCountersTest, CountsPerKindAndDescribesAll) {
  SCounters::ClearInstance();
  SCounters& counters = SCounters::Instance();
  EXPECT_EQ(counters.GetCount(EnumCountType::CreateShape), 0);
  counters.Increase(EnumCountType::CreateShape);
  counters.Increase(EnumCountType::CreateShape);
  counters.Increase(EnumCountType::crowdRemoveAgent);
  EXPECT_EQ(counters.GetCount(EnumCountType::CreateShape), 2);
  const std::string text = counters.GetLuaDllCounterStr();
  // With position 0, rfind can match at the start alone, which makes this a prefix check.
  EXPECT_EQ(text.rfind("GetLuaDllCounterStr:  CreateShape:2  DestroyShape:0 ", 0), 0u) << text;
  EXPECT_NE(text.find(" crowdRemoveAgent:1 "), std::string::npos);
  EXPECT_EQ(text.find("luadllCountMax"), std::string::npos);
  // The counters reference may dangle after this, so the fresh count is read through a new
  // Instance call.
  SCounters::ClearInstance();
  EXPECT_EQ(SCounters::Instance().GetCount(EnumCountType::CreateShape), 0);
}

enum class Quality { Low, High };

// Checked at compile time: enums pass and const is ignored, while 64-bit integers, double and
// vectors are refused.
static_assert(DataSupport::IsPropertyInWhiteList<Quality>());
static_assert(DataSupport::IsPropertyInWhiteList<const std::string>());
static_assert(DataSupport::IsPropertyInWhiteList<std::uint32_t>());
static_assert(!DataSupport::IsPropertyInWhiteList<std::int64_t>());
static_assert(!DataSupport::IsPropertyInWhiteList<double>());
static_assert(!DataSupport::IsPropertyInWhiteList<glm::vec3>());

TEST(DataExceptionTest, CarriesItsMessage) {
  try {
    throw DataException("Actor0.data: record 7 is cut short");
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Actor0.data: record 7 is cut short");
  }
}

TEST(RandomGeneratorTest, SeedsDifferBetweenGenerators) {
  // Four random bytes: sixteen equal seeds in a row would be a broken source.
  const std::int32_t first = RandomGenerator::GenerateSeed();
  bool differs = false;
  for (int i = 0; i < 16 && !differs; ++i) {
    differs = RandomGenerator::GenerateSeed() != first;
  }
  EXPECT_TRUE(differs);
  RandomGenerator generator;
  for (int i = 0; i < 100; ++i) {
    const double d = generator.NextDouble();
    EXPECT_TRUE(d >= 0.0 && d < 1.0);
  }
}

TEST(SampleDisposableClassTest, OpenCloseAndDisposeReleaseWhatTheyOwn) {
  SampleDisposableClass sample(std::make_unique<std::stringstream>("kept"));
  EXPECT_FALSE(sample.HoldsNativeBlock());
  sample.Open();
  sample.Open();  // a second open keeps the one block
  EXPECT_TRUE(sample.HoldsNativeBlock());
  sample.Close();
  EXPECT_FALSE(sample.HoldsNativeBlock());
  EXPECT_TRUE(sample.HoldsStream());  // only Dispose releases the stream
  sample.Open();
  sample.Dispose();
  EXPECT_FALSE(sample.HoldsNativeBlock());
  EXPECT_FALSE(sample.HoldsStream());
  sample.Close();  // nothing left: no double free
}

TEST(ReturnTupleTest, StartsEmptyAndCarriesWhatTheCallFilledIn) {
  ReturnTuple<int> one;
  ReturnTuple<int, std::string> two;
  EXPECT_FALSE(one.value_0.has_value());
  EXPECT_FALSE(two.value_0.has_value() || two.value_1.has_value());
  const auto fill = [](ReturnTuple<int, std::string>& out) {
    out.value_0 = 3;
    out.value_1 = "three";
  };
  fill(two);
  // An empty optional compares unequal to a value, so this also proves that the field was filled.
  EXPECT_EQ(two.value_0, 3);
  EXPECT_EQ(two.value_1, "three");
}

}  // namespace
}  // namespace client
