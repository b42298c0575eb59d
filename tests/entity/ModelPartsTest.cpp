// The authored model parts: hang points by type, body parts put back as authored, and the host's
// skill-collision facade with its counters.
#include <string>

#include <gtest/gtest.h>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/SCounters.h"
#include "engine/ComponentTypeRegistry.h"
#include "entity/BodyPartCollector.h"
#include "entity/CSkillCollision.h"
#include "entity/EntityTypes.h"
#include "entity/HangPointHolder.h"
#include "nilo/SkillShape.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using Type = HangPointHolder::HangPointType;

// Fills the whole holder before the first lookup. If a type answered a neighbour's field, the
// lookup would then return a real object with the wrong name, which the name comparison catches; a
// half-filled holder would show only null.
TEST(HangPointHolderTest, EveryTypeAnswersItsOwnFieldAndOtherNumbersNothing) {
  EntityTypes::Register();
  support::FrameHarness harness;
  engine::SceneObject& model = harness.CreateObject("hero");
  HangPointHolder& holder = model.AddComponent<HangPointHolder>();
  struct Case {
    Type type;
    // A pointer to member lets one row both write the field directly and ask for it by type, so a
    // wrong type-to-field mapping cannot hide on both sides.
    engine::Handle<engine::SceneObject> HangPointHolder::*field;
    const char* name;
  };
  const Case cases[] = {
      {Type::Hurt, &HangPointHolder::HangPoint_Hurt, "HangPoint_Hurt"},
      {Type::WeaponLeft, &HangPointHolder::HangPoint_WeaponLeft, "HangPoint_WeaponLeft"},
      {Type::WeaponRight, &HangPointHolder::HangPoint_WeaponRight, "HangPoint_WeaponRight"},
      {Type::WeaponBack1, &HangPointHolder::HangPoint_WeaponBack1, "HangPoint_WeaponBack1"},
      {Type::WeaponBack2, &HangPointHolder::HangPoint_WeaponBack2, "HangPoint_WeaponBack2"},
      {Type::WaistTrans, &HangPointHolder::HangPoint_WaistTrans, "HangPoint_WaistTrans"},
      {Type::Wing, &HangPointHolder::HangPoint_Wings, "HangPoint_Wings"},
      {Type::Carry, &HangPointHolder::HangPoint_Carry, "HangPoint_Carry"},
      {Type::Ride_alipriest_f, &HangPointHolder::HangPoint_Ride_alipriest_f, "HangPoint_Ride_alipriest_f"},
      {Type::Ride_casassassin_m, &HangPointHolder::HangPoint_Ride_casassassin_m, "HangPoint_Ride_casassassin_m"},
      {Type::Ride_humwarrior_m, &HangPointHolder::HangPoint_Ride_humwarrior_m, "HangPoint_Ride_humwarrior_m"},
      {Type::Ride_sprarcher_f, &HangPointHolder::HangPoint_Ride_sprarcher_f, "HangPoint_Ride_sprarcher_f"},
      {Type::DCamPos, &HangPointHolder::HangPoint_DCamPos, "HangPoint_DCamPos"},
      {Type::DCamPosLookAt, &HangPointHolder::HangPoint_DCamPosLookAt, "HangPoint_DCamPosLookAt"},
      {Type::DCamPos1, &HangPointHolder::HangPoint_DCamPos1, "HangPoint_DCamPos1"},
      {Type::DCamPosLookAt1, &HangPointHolder::HangPoint_DCamPosLookAt1, "HangPoint_DCamPosLookAt1"},
      {Type::Headwear, &HangPointHolder::HangPoint_Headwear, "HangPoint_Headwear"},
      {Type::LineOfSightDirection, &HangPointHolder::HangPoint_LineOfSightDirection,
       "HangPoint_LineOfSightDirection"},
      {Type::Talent, &HangPointHolder::HangPoint_Talent, "HangPoint_Talent"},
  };
  for (const Case& c : cases) {
    // The child carries the field's own name, so the object that comes back tells which field
    // answered.
    holder.*c.field = &harness.CreateObject(c.name, &model.GetTransform());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Asserted rather than expected because the next line dereferences the result.
    ASSERT_NE(holder.GetHangPoint(c.type), nullptr);
    EXPECT_EQ(holder.GetHangPoint(c.type)->Name(), c.name);
  }
  // Cleared here so that the empty-log check below covers just the four lookups of numbers without
  // a type.
  harness.ClearLog();
  for (const int other : {0, 13, 21, -1}) {
    EXPECT_EQ(holder.GetHangPoint(other), nullptr) << other;
  }
  EXPECT_TRUE(harness.LogLines().empty());
  // The field is emptied after it has already answered once: the lookup has to follow the field's
  // present value, not an earlier result.
  holder.HangPoint_Talent = nullptr;
  EXPECT_EQ(holder.GetHangPoint(Type::Talent), nullptr);
  // The fields are the templates' names, in order.
  const auto fields = engine::ComponentTypeRegistry::Instance().Fields(
      engine::ComponentTypeRegistry::Instance().IdOf<HangPointHolder>());
  // 19 is also the number of rows in the table above. A newly registered field changes this count
  // and needs a row there as well; only the first and last names are compared here.
  ASSERT_EQ(fields.size(), 19u);
  EXPECT_EQ(fields.front()->name, "HangPoint_Hurt");
  EXPECT_EQ(fields.back()->name, "HangPoint_Talent");
}

// One enabled part, one disabled part and a third left unset, so that putting parts back can be
// seen in both directions and the empty case has an id of its own.
class BodyPartCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unknown-id test searches the log for messages, so the level is opened before anything
    // can write one.
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    EntityTypes::Register();
    // The collector is made inactive, filled as a template fills it, then woken with the model.
    model = &harness.CreateObject("hero");
    model->SetActive(false);
    cloak = &harness.CreateObject("cloak", &model->GetTransform()).AddComponent<HangPointHolder>();
    mask = &harness.CreateObject("mask", &model->GetTransform()).AddComponent<HangPointHolder>();
    // Disabled before the model is activated, so false is this part's authored state and not a
    // later change.
    mask->SetEnabled(false);
    collector = &model->AddComponent<BodyPartCollector>();
    collector->_ExPart1 = cloak;
    collector->_ExPart2 = mask;
    // Activation comes last: the part fields and the mask's disabled flag must already be in place
    // when the collector wakes.
    model->SetActive(true);
  }
  support::FrameHarness harness;
  engine::SceneObject* model = nullptr;
  engine::Component* cloak = nullptr;
  engine::Component* mask = nullptr;
  BodyPartCollector* collector = nullptr;
};

TEST_F(BodyPartCollectorTest, RevertPutsThePartsBackAsTheyWereMade) {
  // RevertInfo counts from 0, so 0 is the cloak and 1 the mask. GetRenderById treats 0 as an
  // unknown id, so the two numberings must not be mixed.
  EXPECT_TRUE(collector->RevertInfo(0));
  EXPECT_FALSE(collector->RevertInfo(1));
  EXPECT_FALSE(collector->RevertInfo(2)) << "an empty part records false";
  // Both flags are turned against their authored state. A recycle that simply enabled the parts
  // would restore the cloak but fail on the mask.
  cloak->SetEnabled(false);
  mask->SetEnabled(true);
  collector->OnRecycle();
  EXPECT_TRUE(cloak->Enabled());
  EXPECT_FALSE(mask->Enabled());
  EXPECT_EQ(collector->GetRenderById(BodyPartEnum::ExPart1), cloak);
}

TEST_F(BodyPartCollectorTest, UnknownIdsLogTheirNumberAndEmptyPartsAnswerNothingQuietly) {
  harness.ClearLog();
  // A known id whose part is unset gives null without a message. It is asked first, while the log
  // is still empty, because the unknown ids below do write to it.
  EXPECT_EQ(collector->GetRenderById(BodyPartEnum::ExPart3), nullptr);
  EXPECT_TRUE(harness.LogLines().empty());
  EXPECT_EQ(collector->GetRenderById(static_cast<BodyPartEnum>(0)), nullptr);
  EXPECT_EQ(collector->GetRenderById(static_cast<BodyPartEnum>(7)), nullptr);
  EXPECT_TRUE(harness.LogContains("error occur in GetRenderById id = 0"));
  EXPECT_TRUE(harness.LogContains("error occur in GetRenderById id = 7"));
}

TEST(CSkillCollisionTest, ShapesAreCountedAndReleasedOnce) {
  SCounters& counters = SCounters::Instance();
  // The counters and the live count are reached through shared instances, so other tests may have
  // moved them already. Only differences from these starting values are compared.
  const auto created = counters.GetCount(EnumCountType::CreateShape);
  const auto destroyed = counters.GetCount(EnumCountType::DestroyShape);
  const std::size_t live = nilo::SC_LiveShapeCount();
  auto shape = CSkillCollision::Instance().CreateShape(Enum_SkillCollisionShapeType::CYCLE, 2.0f, 0.0f, 0.0f,
                                                       {0, 0, 0}, {0, 0, 1});
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Type(), Enum_SkillCollisionShapeType::CYCLE);
  // With the shape's size of 2 and the other circle's radius of 0.5 the reach is 2.5: a centre at
  // exactly 2.5 still touches, one at 3.0 does not.
  EXPECT_TRUE(shape->IsCollideWith({2.5f, 0, 0}, 0.5f));
  EXPECT_FALSE(shape->IsCollideWith({3.0f, 0, 0}, 0.5f));
  EXPECT_EQ(nilo::SC_LiveShapeCount(), live + 1);
  shape->Release();
  // The repeated call must change nothing: the live count returns to its start and the destroy
  // counter rises by one, not two.
  shape->Release();
  EXPECT_TRUE(shape->IsReleased());
  // Asked at the shape's own centre, where a live shape of this size would collide, so the false
  // can only come from the release.
  EXPECT_FALSE(shape->IsCollideWith({0, 0, 0}, 1.0f));
  EXPECT_EQ(nilo::SC_LiveShapeCount(), live);
  EXPECT_EQ(counters.GetCount(EnumCountType::DestroyShape), destroyed + 1);

  // A fan without an opening is refused by the native service: no shape, the attempt counted.
  auto refused = CSkillCollision::Instance().CreateShape(Enum_SkillCollisionShapeType::FAN, 2.0f, 0.0f, 0.0f,
                                                         {0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(refused, nullptr);
  // Two attempts in this test, the circle and the refused fan, give created + 2. The destroy
  // counter stays at + 1 because the refusal left no shape to release.
  EXPECT_EQ(counters.GetCount(EnumCountType::CreateShape), created + 2);
  EXPECT_EQ(counters.GetCount(EnumCountType::DestroyShape), destroyed + 1);
}

}  // namespace
}  // namespace client
