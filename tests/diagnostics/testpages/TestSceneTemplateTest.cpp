// A test scene authored as an object template: every page is made by its name with the values the
// scene gave its fields.
#include <gtest/gtest.h>

#include <string>

#include "ContainerFixture.h"
#include "diagnostics/testpages/CrashReportTest.h"
#include "diagnostics/testpages/LoadCube.h"
#include "diagnostics/testpages/TableTest.h"
#include "diagnostics/testpages/TestCommon.h"
#include "diagnostics/testpages/TestLoadABs.h"
#include "diagnostics/testpages/TestPageTypes.h"
#include "diagnostics/testpages/TestSorrel.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTemplate.h"

namespace client {
namespace {

// One root with five page components and an inactive child. The "table" field refers to its target
// by component type and object name, and that object is the child, which stands later in the text
// than the reference.
constexpr const char* kScene = R"({
  "name": "TestScene",
  "components": [
    {"type": "Test.CrashReportTest", "fields": {"selGridIntCurrent": 23, "scrollPosition": [0, 15]}},
    {"type": "Test.TestCommon"},
    {"type": "TestLoadABs", "fields": {"costTime": 1.5}},
    {"type": "LoadCube", "fields": {"lua_exp": "authored = true"}},
    {"type": "TableTest", "fields": {"table": {"component": "GNewLayoutTable", "object": "Table"}}}
  ],
  "children": [{"name": "Table", "active": false, "components": [{"type": "GNewLayoutTable"}]}]
})";

TEST(TestSceneTemplateTest, ThePagesAreMadeByNameWithTheirAuthoredFields) {
  // Comes before the template is instantiated, because the type names in the text can only be
  // turned into components once they are registered.
  RegisterTestPageTypes();
  uitest::ContainerScene s;
  std::string error;
  const auto scene = engine::ObjectTemplate::Parse(kScene, error);
  ASSERT_TRUE(scene.has_value()) << error;
  // Drops what setting up the container scene logged, so the loop below judges only the lines
  // written by Instantiate. It looks for "Error" anywhere in a line, so a field that could not be
  // applied and was logged as an error would fail the test.
  s.h.ClearLog();
  engine::SceneObject& root = scene->Instantiate(s.h.Engine());
  for (const std::string& line : s.h.LogLines()) EXPECT_EQ(line.find("Error"), std::string::npos) << line;

  const auto* crash = root.GetComponent<client::Test::CrashReportTest>();
  ASSERT_NE(crash, nullptr);
  EXPECT_EQ(crash->selGridIntCurrent, 23);
  EXPECT_EQ(crash->scrollPosition, glm::vec2(0.0f, 15.0f));
  EXPECT_FALSE(crash->Enabled()) << "it waits for the scene to switch it on";
  // The template gives no value for this list, so the 31 labels come from the page itself.
  ASSERT_EQ(crash->selGridItems.size(), 31u);
  EXPECT_NE(root.GetComponent<client::Test::TestCommon>(), nullptr);
  ASSERT_NE(root.GetComponent<TestLoadABs>(), nullptr);
  EXPECT_FLOAT_EQ(root.GetComponent<TestLoadABs>()->costTime, 1.5f);
  ASSERT_NE(root.GetComponent<LoadCube>(), nullptr);
  EXPECT_EQ(root.GetComponent<LoadCube>()->lua_exp, "authored = true");
  const auto* driver = root.GetComponent<TableTest>();
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(driver->table.Get(), nullptr);
  // Compares addresses, which shows that the reference was resolved to the child of this very
  // instance and not just to some table. The null check before it must pass first, since the
  // pointer is followed here.
  EXPECT_EQ(&driver->table.Get()->GetSceneObject(), &root.GetTransform().GetChild(0)->GetSceneObject());
  // The login page is found by its name too.
  EXPECT_NE(engine::ComponentTypeRegistry::Instance().Find("Test.TestSorrel"), engine::kNoComponentType);
}

}  // namespace
}  // namespace client
