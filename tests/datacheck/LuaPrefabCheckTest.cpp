// The UI-script scanner on source texts: comments, the resource-path table, the object-id
// tables, class declarations and controls, and the reference scan.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "DataCheckFixture.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/LuaPrefabCheck.h"
#include "support/FrameHarness.h"

namespace datachecktest {
namespace {

using client::LuaPrefabCheck;

// The checker is one shared instance whose maps and sets grow with each parse and are read
// directly by these tests. Clearing it first keeps one test's classes and tables out of the next.
// Don't use a reference from an earlier call after calling this again.
LuaPrefabCheck& Fresh() {
  LuaPrefabCheck::ClearInstance();
  return LuaPrefabCheck::Instance();
}

// Copies the set in its own iteration order, so the comparisons below test that order as well as
// the content.
std::vector<std::string> Items(const client::OrderedSet& set) { return {set.begin(), set.end()}; }

TEST(LuaPrefabScanner, BlockCommentsAndLineComments) {
  // A line comment takes the carriage return with it. Lines wholly inside a block vanish without
  // leaving empty entries, while the line that closes the block is kept from its start, the
  // closing brackets included. A block opened in mid-line drops the rest of that line, and if it
  // also closes there the next line is read as usual.
  const std::vector<std::string> lines = LuaPrefabCheck::ParsedLines(
      "a = 1 -- note\r\n--[[ start\nhidden = \"X.prefab\"\nend ]] shown -- cut\nx --[[ one line ]] y\nlast");
  EXPECT_EQ(lines, std::vector<std::string>({"a = 1 ", "end ]] shown ", "x ", "last"}));
}

TEST(LuaPrefabScanner, TheResourcePathTable) {
  LuaPrefabCheck& check = Fresh();
  // Each line exercises one rule. Either quote is accepted; the second Panel_Bag loses to the
  // first; UI_Frame does not become a UI entry because its line starts with another name, yet its
  // path goes to the other set. Hero ends up in neither collection, Broken has no quotes to read a
  // path from, and Panel_Old sits in a block comment.
  check.ParseResPath(
      "\tUI_Login = 'Login/UI_Login.prefab',\n"
      "\tPanel_Bag = \"Panel_Bag.prefab\",\n"
      "\tPanel_Bag = \"Other.prefab\",\n"
      "\tHero = \"Assets/Outputs/Characters/Hero.prefab\",\n"
      "\tModels = { UI_Frame = \"Assets/Outputs/Frame.prefab\" },\n"
      "\tLoose = \"Assets/Outputs/Loose.prefab\" .. \"x\" .. \"y\",\n"
      "\tBroken = Assets/Outputs/Broken.prefab\n"
      "--[[\n\tPanel_Old = \"Panel_Old.prefab\",\n]]\n");
  ASSERT_EQ(check._ResPathUIPrefabMap.size(), 2u);
  // The value is stored as written in the script, without the interface folder that CheckUIClass
  // puts before it.
  EXPECT_EQ(*check._ResPathUIPrefabMap.Find("UI_Login"), "Login/UI_Login.prefab");
  EXPECT_EQ(*check._ResPathUIPrefabMap.Find("Panel_Bag"), "Panel_Bag.prefab");
  EXPECT_EQ(Items(check._ResPathNoUIPrefabSet),
            std::vector<std::string>({"Assets/Outputs/Frame.prefab", "Assets/Outputs/Loose.prefab"}));
}

TEST(LuaPrefabScanner, OtherFilesGiveTheirQuotedTemplatePaths) {
  LuaPrefabCheck& check = Fresh();
  // A line yields one path at most, so Assets/C.prefab on the second line is not collected. The
  // last line has no quote before its ".prefab" and yields nothing.
  check.ParseOtherLuaFile("load(\"Assets/A.prefab\")\nload('Assets/B.prefab', \"Assets/C.prefab\")\nx = y.prefab\n");
  EXPECT_EQ(Items(check._LuaPrefabSet), std::vector<std::string>({"Assets/A.prefab", "Assets/B.prefab"}));
}

TEST(LuaPrefabScanner, ObjectIdTables) {
  LuaPrefabCheck& check = Fresh();
  // The first id of a name stays: Btn_Close keeps 1, and neither the differing 3 nor the repeated
  // 1 is an error. A line with two assignments and a line with a quoted key are passed over, which
  // leaves Btn_Close and Lab.
  check.ParseObjectCfg("Panel_Bag",
                       "local t = {\n\tBtn_Close = 1,\n\tLab = 2,\n\tBtn_Close = 3,\n\tBtn_Close = 1,\n"
                       "\tTwo = 4, Three = 5,\n\t\"q\" = '6',\n}\n");
  const client::OrderedMap<int32_t>* ids = check._ObjectCfgMap.Find("Panel_Bag");
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->size(), 2u);
  EXPECT_EQ(*ids->Find("Btn_Close"), 1);
  EXPECT_EQ(*ids->Find("Lab"), 2);
}

// An id that is no decimal integer, and a second table of a name already read, end the run: the
// check could only report the panels' controls against a table it does not have.
TEST(LuaPrefabScanner, ObjectIdTablesThatCannotBeTrustedEndTheRun) {
  struct Case {
    const char* what;
    const char* second;  // a table read after "\tBtn_Close = 1,\n" under the name Panel_Bag, or null
    const char* source;  // read under the name Panel_Mail
    const char* error;
  };
  // 4294967296 is 2 to the 32nd, well above the int32 maximum of 2147483647. In the last case the
  // Panel_Mail source is valid by itself, so the error can come only from the repeated Panel_Bag
  // table.
  const Case cases[] = {
      {"a word for an id", nullptr, "\tBtn_Close = 1,\n\tBad = x1,\n", "Panel_Mail: the id of Bad is not an integer: x1"},
      {"an id past 32 bits", nullptr, "\tBig = 4294967296,\n", "the id of Big is not an integer"},
      {"a fraction", nullptr, "\tHalf = 1.5,\n", "the id of Half is not an integer"},
      {"a second table of one name", "\tOther = 9,\n", "\tBtn = 1,\n", "ObjectCfg Panel_Bag is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LuaPrefabCheck& check = Fresh();
    check.ParseObjectCfg("Panel_Bag", "\tBtn_Close = 1,\n");
    std::string error;
    try {
      // When this call throws, the Panel_Mail table is never read.
      if (c.second != nullptr) check.ParseObjectCfg("Panel_Bag", c.second);
      check.ParseObjectCfg("Panel_Mail", c.source);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The repeated table has to be refused before any of its entries are merged, or Other would be
    // found here.
    EXPECT_EQ(check._ObjectCfgMap.Find("Panel_Bag")->Find("Other"), nullptr) << "the first table stays as it was";
  }
}

TEST(LuaPrefabScanner, ClassesControlsAndTemplateKeys) {
  LuaPrefabCheck& check = Fresh();
  // A control name counts when it is a complete literal. The mismatched quotes around Lab_Title
  // are accepted, but a literal joined to something with "..", a variable and an empty string are
  // ignored. A call through self._Parent goes to the separate set of controls expected on the host
  // panel.
  const std::string bag =
      "local CPanelBag = Lplus.Extend(CPanelBase, \"CPanelBag\")\n"
      "self._PrefabPath = PATH.Panel_Bag\n"
      "local a = self:GetUIObject(\"Btn_Close\")\n"
      "local b = self:GetUIObject('Lab_Title\")\n"
      "local c = self:GetUIObject(\"Slot_\" .. i)\n"
      "local d = self:GetUIObject(\"Slot_\"..\"x\")\n"
      "local e = self:GetUIObject(name)\n"
      "local f = self:GetUIObject(\"\")\n"
      "local g = self._Parent:GetUIObject(\"Host\")\n";
  check.BuildLuaClass0("GUI/CPanelBag.lua", bag);
  // Declarations are read in two passes: BuildLuaClass0 takes Lplus.Class and BuildLuaClass1 takes
  // Lplus.Extend. Extending CPanelBase creates an entry for it at once, before its own file is
  // read below.
  check.BuildLuaClass1("GUI/CPanelBag.lua", bag);
  check.BuildLuaClass0("GUI/CPanelBase.lua", "local CPanelBase = Lplus.Class('CPanelBase')\n");
  check.BuildLuaClass1("GUI/CPanelBase.lua", "");

  client::CLuaClass* panel = check.GetLuaClass("CPanelBag");
  ASSERT_NE(panel, nullptr);
  // This is the key after "PATH.", to be looked up in the resource-path table, not a file path.
  EXPECT_EQ(panel->prefabPath, "Panel_Bag");
  EXPECT_EQ(panel->fileName, "GUI/CPanelBag.lua");
  EXPECT_EQ(Items(panel->uiOjbectSet), std::vector<std::string>({"Btn_Close", "Lab_Title"}));
  EXPECT_EQ(Items(panel->uiParentOjbectSet), std::vector<std::string>({"Host"}));
  EXPECT_TRUE(check.IsParentContains(*panel, "CPanelBase"));
  // The search covers the ancestors and leaves out the class it starts from.
  EXPECT_FALSE(check.IsParentContains(*panel, "CPanelBag"));
  // The base was met by name before its own file: it keeps an empty file name.
  EXPECT_EQ(check.GetLuaClass("CPanelBase")->fileName, "");
}

TEST(LuaPrefabScanner, ALoopingParentChainEnds) {
  LuaPrefabCheck& check = Fresh();
  // A and B extend each other. The first query names a class outside the loop, so the walk has to
  // notice that it has come round; without that it would hang instead of failing. The second query
  // is answered at the first parent.
  check.BuildLuaClass1("a.lua", "Lplus.Extend(B, \"A\")\nLplus.Extend(A, \"B\")\n");
  const client::CLuaClass* a = check.GetLuaClass("A");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(check.IsParentContains(*a, "CPanelBase"));
  EXPECT_TRUE(check.IsParentContains(*a, "B"));
}

TEST(LuaPrefabScanner, ReferenceScan) {
  LuaPrefabCheck& check = Fresh();
  check.BuildLuaClass0("GUI/CPanelBase.lua", "local CPanelBase = Lplus.Class(\"CPanelBase\")\n");
  const std::string shop = "Lplus.Extend(CPanelBase, \"CPanelShop\")\nself._PrefabPath = PATH.Panel_Shop\n";
  check.BuildLuaClass1("GUI/CPanelShop.lua", shop);
  check.BuildLuaClass1("GUI/CPanelAux.lua", "Lplus.Extend(CPanelBase, \"CPanelAux\")\nself._PrefabPath = PATH.Panel_Aux\n");
  // CPanelLate is extended before its own declaration: no file, so always counted as referenced.
  check.BuildLuaClass1("GUI/CPanelChild.lua", "Lplus.Extend(CPanelLate, \"CPanelChild\")\n");
  check.BuildLuaClass0("GUI/CPanelLate.lua", "Lplus.Class(\"CPanelLate\")\nself._PrefabPath = PATH.Panel_Late\n");

  // None of these three lines is a reference: the first is the class's own declaration, the second
  // has no quotes, and the third quotes a longer name that merely starts with CPanelAux.
  check.CheckReferencedText("local x = Lplus.Class(\"CPanelShop\")\nopen(CPanelShop)\nopen(\"CPanelAuxx\")\n");
  EXPECT_FALSE(check.GetLuaClass("CPanelShop")->isReferenced);
  EXPECT_FALSE(check.GetLuaClass("CPanelAux")->isReferenced);
  EXPECT_TRUE(check.GetLuaClass("CPanelLate")->isReferenced);
  // The name must stand between two quotes of the same kind, so the mismatched pair around
  // CPanelAux does not count, unlike in GetUIObject.
  check.CheckReferencedText("game:OpenPanel('CPanelShop')\nopen(\"CPanelAux')\n");
  EXPECT_TRUE(check.GetLuaClass("CPanelShop")->isReferenced);
  EXPECT_FALSE(check.GetLuaClass("CPanelAux")->isReferenced);
  // A quoted name inside a longer string of the other quote does count. The flags stay set from
  // one text to the next, so scripts can be fed in one after another.
  check.CheckReferencedText("log(\"opening 'CPanelAux' now\", 'x')\n");
  EXPECT_TRUE(check.GetLuaClass("CPanelAux")->isReferenced);
}

TEST(LuaPrefabPanels, TemplatesAreTestedForLayoutRootLinkHolderAndControls) {
  ScratchTree tree;
  support::FrameHarness harness;
  harness.Engine().GetApplication().SetDataPath(tree.DataPath());
  client::GameDataCheck::RegisterType();
  // The component is here for the engine access and routines it lends; it is disabled so that it
  // starts no run.
  harness.CreateObject("Checker").AddComponent<client::GameDataCheck>().SetEnabled(false);
  tree.Write(tree.BundleFolder() / "PATHIDBACKUP.dat",
             "ui,Assets/Outputs/Interfaces/Panel_A.prefab\nui,Assets/Outputs/Interfaces/Panel_B.prefab\n");
  // Panel_A has a layout root and a holder with two links, of which Gone has no UIObject. Panel_B
  // is a bare object that lacks both the RectTransform and the holder.
  tree.Bundle("ui", {Template("assets/outputs/interfaces/panel_a.prefab",
                              R"({"name": "A", "transform": {"type": "RectTransform"},
                                  "components": [{"type": "GUILinkHolder", "fields": {"Links": [
                                    {"Name": "Btn", "UIObject": {"component": "RectTransform", "object": "Btn"}, "ID": 1},
                                    {"Name": "Gone", "ID": 2}]}}],
                                  "children": [{"name": "Btn", "transform": {"type": "RectTransform"}}]})"),
                     Template("assets/outputs/interfaces/panel_b.prefab", R"({"name": "B"})")});
  tree.Manifest({{"ui", {}}});
  client::AssetBundleCheck& bundles = client::AssetBundleCheck::Instance();
  bundles.Init();
  bundles.LoadPlatformAndManifest();
  bundles.LoadAssetBundle("ui", false);

  LuaPrefabCheck& check = Fresh();
  check.ParseResPath("\tPanel_A = \"Panel_A.prefab\",\n\tPanel_B = \"Panel_B.prefab\",\n");
  check.ParseObjectCfg("Panel_A", "\tBtn = 1,\n\tGone = 2,\n");
  check.ParseObjectCfg("Panel_B", "\tBtn = 1,\n");
  check.BuildLuaClass0("base.lua", "Lplus.Class(\"CPanelBase\")\n");
  const std::string a = "Lplus.Extend(CPanelBase, \"CPanelA\")\nself._PrefabPath = PATH.Panel_A\n"
                        "self:GetUIObject(\"Btn\")\nself:GetUIObject(\"Gone\")\n";
  check.BuildLuaClass1("CPanelA.lua", a);
  check.BuildLuaClass1("CPanelB.lua", "Lplus.Extend(CPanelBase, \"CPanelB\")\nself._PrefabPath = PATH.Panel_B\nself:GetUIObject(\"Btn\")\n");
  // A second class on the same template. It asks for no control, so it must add nothing to the
  // report, not even a class line.
  check.BuildLuaClass1("CPanelA2.lua", "Lplus.Extend(CPanelBase, \"CPanelA2\")\nself._PrefabPath = PATH.Panel_A\n");
  check.BuildLuaClass0("CPageMiniMap.lua", "Lplus.Class(\"CPageMiniMap\")\nself._Parent:GetUIObject(\"Btn\")\n");

  EXPECT_EQ(check.CheckUIClass("CPanelA", *check.GetLuaClass("CPanelA")), "Assets/Outputs/Interfaces/Panel_A.prefab");
  // The template path is returned even when the template has findings.
  EXPECT_EQ(check.CheckUIClass("CPanelB", *check.GetLuaClass("CPanelB")), "Assets/Outputs/Interfaces/Panel_B.prefab");
  EXPECT_EQ(check.CheckUIClass("CPanelA2", *check.GetLuaClass("CPanelA2")), "Assets/Outputs/Interfaces/Panel_A.prefab");
  // The host panel class was never declared: the page is not tested.
  check.CheckUIParentClass("CPageMiniMap", *check.GetLuaClass("CPageMiniMap"));
  // Runs a frame before the lookups at the end, which expect no object with the name of a template
  // root to be left in the scene.
  harness.Step();
  // Btn passes and Gone fails under id 2. CPanelB gets one line for the root and one for the
  // holder; with no holder, its request for Btn is not reported separately.
  EXPECT_EQ(check._ErrorString,
            "class: CPanelA\n"
            "\tLinkHolder GetUIObject失败! class: CPanelA, uiObj: Gone, id: 2\n"
            "class: CPanelB\n"
            "\tprefab asset 没有RectTransform! class: CPanelB, PATH: Panel_B, prefab: Assets/Outputs/Interfaces/Panel_B.prefab\n"
            "\tprefab没有GUILinkHolder! class: CPanelB, prefab: Assets/Outputs/Interfaces/Panel_B.prefab\n");
  EXPECT_EQ(harness.Find("A"), nullptr);
  EXPECT_EQ(harness.Find("B"), nullptr);
}

TEST(LuaPrefabScanner, GetStartQuoteIndex) {
  // The search runs backwards from the given index. It finds nothing at index 0, where no
  // character precedes, or at 4, which is already past the end of this text.
  EXPECT_FALSE(LuaPrefabCheck::GetStartQuoteIndex("\"abc", 0));
  EXPECT_FALSE(LuaPrefabCheck::GetStartQuoteIndex("\"abc", 4));
  // The nearest quote wins, whichever kind it is: from index 3 the double quote at 2 is met before
  // the single one at 0.
  EXPECT_EQ(LuaPrefabCheck::GetStartQuoteIndex("'a\"bc", 3), 2u);
  EXPECT_FALSE(LuaPrefabCheck::GetStartQuoteIndex("abc", 2));
}

}  // namespace
}  // namespace datachecktest
