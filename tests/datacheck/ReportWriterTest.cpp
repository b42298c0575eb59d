// The twelve report writer forms, one table: header rows, row order (insertion against sorted),
// rows dropped for empty keys, the quoting of cells that would break a row, and replacement.
#include <gtest/gtest.h>

#include <functional>

#include "DataCheckFixture.h"
#include "datacheck/GameDataCheckMan.h"
#include "world/SceneConfig.h"

namespace datachecktest {
namespace {

using client::GameDataCheckMan;
using SM = client::StaticMeshResourceCheck;
using SH = client::ShaderResourceCheck;

// One row of the table. The lambda builds its own data and calls one overload of the writer, so a
// new form needs only a new entry in Cases() and no new test body.
struct WriterCase {
  // Used twice: as the trace label when a form fails, and as the middle of the report's file name.
  // Two entries with the same text would write to the same file.
  const char* form;
  std::function<bool(GameDataCheckMan&, const std::string&)> write;
  // Compared with the whole file, so row order, the \r\n after the last row and empty cells all
  // count. The test puts the three mark bytes in front itself.
  std::string expected;  // without the byte-order mark
};

// The map of form 3 holds shared pointers, so the class is made with make_shared. Only the name
// and the flag are set, because they are the two values that end up in the row.
std::shared_ptr<client::CLuaClass> LuaClass(const std::string& name, bool referenced) {
  auto c = std::make_shared<client::CLuaClass>();
  c->strName = name;
  c->isReferenced = referenced;
  return c;
}

// Only the face numbers vary. Form 5 writes one total per key, so the fixed names "m" and "p"
// never show up in the expected text: Faces({10, 20}) becomes the single cell 30.
SM::CBlockMeshInfo Faces(std::initializer_list<int32_t> faces) {
  SM::CBlockMeshInfo info;
  for (const int32_t f : faces) info.meshList.push_back({"m", "p", f});
  return info;
}

std::vector<WriterCase> Cases() {
  std::vector<WriterCase> cases;
  cases.push_back({"1 string to int, insertion order, empty key dropped",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // "zeta" goes in before "alpha" and must also come out first. A container
                     // that sorted its keys would turn the two rows round and fail here.
                     client::OrderedMap<int32_t> map;
                     map.TryAdd("zeta", 3);
                     // The empty key stands between two good ones, which shows that the writer
                     // skips this row and carries on instead of stopping at it.
                     map.TryAdd("", 9);
                     map.TryAdd("alpha", -1);
                     return m.WriteCsvFile(f, map);
                   },
                   "zeta,3\r\nalpha,-1\r\n"});
  cases.push_back({"2 string to string, a comma and a quote quoted",
                   [](GameDataCheckMan& m, const std::string& f) {
                     client::OrderedMap<std::string> map;
                     // The comma forces quotes round the first cell, while the tabs in the second
                     // cell do not: Body\tArm\t is written bare, with its trailing tab kept.
                     map.TryAdd("Assets/A,B.prefab", "Body\tArm\t");
                     // A quote inside a cell is doubled and the whole cell is wrapped, so Say "hi"
                     // becomes "Say ""hi""".
                     map.TryAdd("Say \"hi\"", "x");
                     return m.WriteCsvFile(f, map);
                   },
                   "\"Assets/A,B.prefab\",Body\tArm\t\r\n\"Say \"\"hi\"\"\",x\r\n"});
  cases.push_back({"3 sorted classes, flag as 1 or 0",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // The keys tell CultureLess apart from a plain byte comparison. By bytes,
                     // "B/" would come before "a/". Here "a/" comes first, and "B/Panel_Aux"
                     // precedes "b/Panel_Shop" because the rest of the path decides before letter
                     // case does.
                     std::map<std::string, std::shared_ptr<client::CLuaClass>, client::CultureLess> list;
                     list.emplace("b/Panel_Shop.prefab", LuaClass("CPanelShop", false));
                     list.emplace("a/Panel_Bag.prefab", LuaClass("CPanelBag", true));
                     list.emplace("B/Panel_Aux.prefab", LuaClass("CPanelAux", true));
                     list.emplace("", LuaClass("CPanelNone", true));
                     return m.WriteCsvFile(f, list);
                   },
                   "a/Panel_Bag.prefab,CPanelBag,1\r\nB/Panel_Aux.prefab,CPanelAux,1\r\nb/Panel_Shop.prefab,CPanelShop,0\r\n"});
  cases.push_back({"4 meshes with header, unnamed dropped",
                   [](GameDataCheckMan& m, const std::string& f) {
                     return m.WriteCsvFile(f, std::vector<SM::CMeshEntry>{{"rock", "cliff", 120}, {"", "x", 1}});
                   },
                   "meshName,parent,meshFaces\r\nrock,cliff,120\r\n"});
  cases.push_back({"5 templates before blocks under one header",
                   [](GameDataCheckMan& m, const std::string& f) {
                     client::OrderedMap<SM::CBlockMeshInfo> prefabs, blocks;
                     // The block is filled in first on purpose. The expected text still has
                     // Scene_A above Block_1, so the order of the arguments to WriteCsvFile
                     // decides the order of the rows, not the order of creation.
                     blocks.TryAdd("Block_1", Faces({5}));
                     prefabs.TryAdd("Scene_A", Faces({10, 20}));
                     prefabs.TryAdd("", Faces({1}));
                     return m.WriteCsvFile(f, prefabs, blocks);
                   },
                   "meshName,meshFaces\r\nScene_A,30\r\nBlock_1,5\r\n"});
  cases.push_back({"6 detail textures, no format, unnamed dropped",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // The sixth value of each entry (12 and 5) has no column and must not appear.
                     // The second entry has a prefab and an object name but no texture name, and
                     // that alone is enough to drop it.
                     return m.WriteCsvFile(f, std::vector<client::CDetailTextureInfo>{{"P", "G", "T", 512, 256, 12},
                                                                                      {"P", "G", "", 1, 1, 5}});
                   },
                   "prefabName,gameobjName,textureName,width,height\r\nP,G,T,512,256\r\n"});
  cases.push_back({"7 simple textures",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // As in form 6, the last number of the entry stays out of the row and an
                     // empty texture name drops the entry.
                     return m.WriteCsvFile(f, std::vector<client::CSimpleTextureInfo>{{"T", 64, 32, 5}, {"", 1, 1, 5}});
                   },
                   "texName,width,height\r\nT,64,32\r\n"});
  cases.push_back({"8 keywords: (A, B), (), (C) and a keyword with a line break",
                   [](GameDataCheckMan& m, const std::string& f) {
                     std::map<std::string, SH::CShaderEntry, client::CultureLess> map;
                     // Each kept keyword is followed by a space and the lists are joined by \n,
                     // giving "A B " and "C ". The empty list adds no blank line, and the keyword
                     // with a line break and the empty keyword are left out. The cell is quoted
                     // because of the \n between the lists.
                     map["Nilo/Water"].keywordList = {{"A", "B"}, {}, {"C", "bad\nword", ""}};
                     // A shader without keyword lists keeps its row, and its cell is written as a
                     // pair of quotes instead of nothing at all.
                     map["Nilo/Sky"].keywordList = {};
                     return m.WriteCsvFile(f, map);
                   },
                   "Nilo/Sky,\"\"\r\nNilo/Water,\"A B \nC \"\r\n"});
  cases.push_back({"9 used shaders",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // An empty cell in the middle of a row does not drop the row. It leaves two
                     // commas side by side, so the later columns keep their places.
                     return m.WriteCsvFile(f, std::vector<SH::CUsedShaderEntry>{{"S", "M", "", "P"}});
                   },
                   "shaderName,matName,goName,prefabName\r\nS,M,,P\r\n"});
  cases.push_back({"10 texture uses, one row per use",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // The report takes a list of maps and writes them one after another under a
                     // single header, so the rows of list[0] precede those of list[1].
                     std::vector<client::OrderedMap<client::STextureInfo2Set>> list(2);
                     // TryAdd is called again with the same key and hands back the set already
                     // stored there, so the three Add calls fill one set. The second is an exact
                     // duplicate, which leaves two rows for tex_a.
                     list[0].TryAdd("tex_a").Add({"P1", "G1", "M1", "S1"});
                     list[0].TryAdd("tex_a").Add({"P1", "G1", "M1", "S1"});
                     list[0].TryAdd("tex_a").Add({"P2", "G2", "M2", "S2"});
                     list[1].TryAdd("tex_b").Add({"P3", "", "M3", "S3"});
                     return m.WriteCsvFile(f, list);
                   },
                   "texName,prefabName,gameobjName,materialName,shaderName\r\ntex_a,P1,G1,M1,S1\r\n"
                   "tex_a,P2,G2,M2,S2\r\ntex_b,P3,,M3,S3\r\n"});
  cases.push_back({"11 terrains, sizes in general format",
                   [](GameDataCheckMan& m, const std::string& f) {
                     std::map<std::string, std::vector<client::CDetailTerrainInfo>, client::CultureLess> map;
                     // Scene_B is added first but written last, because the outer map sorts by
                     // scene name. Within a scene the vector's order stands, so T1 stays ahead of
                     // T0.
                     map["Scene_B"] = {{"T2", {1000.0f, 512.5f}, 1024, 512}};
                     // Whole sizes lose their decimals (256.0f is written as 256), while 512.5f in
                     // the other scene keeps its fraction.
                     map["Scene_A"] = {{"T1", {256.0f, 256.0f}, 256, 128}, {"T0", {8.0f, 4.0f}, 2, 1}};
                     return m.WriteCsvFile(f, map);
                   },
                   "PrefabName,TerrainName,terrainX,terrainZ,basemapResolution,alphamapResolution\r\n"
                   "Scene_A,T1,256,256,256,128\r\nScene_A,T0,8,4,2,1\r\nScene_B,T2,1000,512.5,1024,512\r\n"});
  cases.push_back({"12 scene configuration listing, two groups and no block",
                   [](GameDataCheckMan& m, const std::string& f) {
                     // The map below stores only the address of this local, so it has to stay
                     // alive until WriteText returns.
                     client::SceneConfig config;
                     config.BundleName = "scenes";
                     config._SceneType = client::SceneType::ENSceneType_Both;
                     config._LightRegionName = "Field";
                     config._TexCount = 3;
                     // The listing prints the mode by name: 1 must come out as
                     // CombinedDirectional. The bundle name is left unset and still gets its line,
                     // with nothing after the colon.
                     config._LightmapConfig._LightmapMode = 1;
                     config._LightmapConfig._LightmapAssetName = "lm";
                     // Each group becomes one line of six numbers under the count line. The block
                     // position list stays empty, so it ends the listing with a count of 0 and no
                     // lines below it.
                     config._RegionIdGroup = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
                     std::map<std::string, const client::SceneConfig*, client::CultureLess> map{{"Field", &config}};
                     return m.WriteText(f, map);
                   },
                   "Field\r\n\t BundleName: scenes\r\n\t SceneType: ENSceneType_Both\r\n\t LightRegionName: Field\r\n"
                   "\t TexCount: 3\r\n\t LightmapsConfig._LightmapMode: CombinedDirectional\r\n"
                   "\t LightmapsConfig._LightmapBundleName: \r\n\t LightmapsConfig._LightmapAssetName: lm\r\n"
                   "\t LightmapsConfig._MeshLightmapInfos: 0\r\n\t LightmapsConfig._TerrainLightmapInfos: 0\r\n"
                   "\t _RegionIdGroup.Count: 2\r\n\t\t 1,2,3,4,5,6\r\n\t\t 7,8,9,10,11,12\r\n"
                   "\t _BlockPositionList.Count: 0\r\n"});
  return cases;
}

TEST(ReportWriters, EveryFormWritesItsRowsWithAByteOrderMark) {
  ScratchTree tree;
  // The manager is a singleton that other tests in the same program use too, so it is dropped
  // before and after to keep their state out.
  GameDataCheckMan::ClearInstance();
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  for (const WriterCase& c : Cases()) {
    SCOPED_TRACE(c.form);
    const std::string file = std::string("form ") + c.form + ".csv";
    // An assertion, not an expectation: after a failed write there would be no report worth
    // comparing.
    ASSERT_TRUE(c.write(man, file));
    EXPECT_EQ(ReadFile(tree.Reports() / file), "\xEF\xBB\xBF" + c.expected);
  }
  GameDataCheckMan::ClearInstance();
}

// The second map shares no key with the first, so a writer that appended or merged would leave the
// rows of "a" and "b" visible.
TEST(ReportWriters, ASecondWriteReplacesTheFile) {
  ScratchTree tree;
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  client::OrderedMap<std::string> first, second;
  first.TryAdd("a", "1");
  first.TryAdd("b", "2");
  second.TryAdd("c", "3");
  ASSERT_TRUE(man.WriteCsvFile("t.csv", first));
  ASSERT_TRUE(man.WriteCsvFile("t.csv", second));
  // The literal is split before "c" because a hex escape takes in every hex digit that follows.
  // Unsplit, \xBFc would be read as one escape that does not fit in a char.
  EXPECT_EQ(ReadFile(tree.Reports() / "t.csv"), "\xEF\xBB\xBF" "c,3\r\n");
  // Writing an empty map still replaces the file. This form has no header, so only the byte-order
  // mark remains.
  ASSERT_TRUE(man.WriteCsvFile("t.csv", client::OrderedMap<std::string>()));
  EXPECT_EQ(ReadFile(tree.Reports() / "t.csv"), "\xEF\xBB\xBF");
  GameDataCheckMan::ClearInstance();
}

TEST(ReportWriters, AFolderThatCannotBeMadeEndsTheStepWithAnError) {
  ScratchTree tree;
  // A plain file now occupies the path of the report folder, so the folder cannot be created
  // there.
  tree.Write(tree.Reports(), "a file where the folder should be");
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  // The map is empty, so the error cannot come from a row. The type of the exception is left open.
  EXPECT_ANY_THROW(man.WriteCsvFile("t.csv", client::OrderedMap<std::string>()));
  GameDataCheckMan::ClearInstance();
}

}  // namespace
}  // namespace datachecktest
