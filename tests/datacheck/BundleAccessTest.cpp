// The check tool's bundle access over bundles written in a scratch tree.
#include <gtest/gtest.h>

#include "DataCheckFixture.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/GameDataCheck.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"

namespace datachecktest {
namespace {

using client::AssetBundleCheck;

// Writes maps, bundles and manifests into a ScratchTree and reads them back through the one shared
// AssetBundleCheck. The calls build on each other: Init reads the map of bundle names and asset
// paths, LoadPlatformAndManifest fetches the dependencies, LoadAssetBundle opens files, and only
// then can LoadAsset find anything. Failures do not stop this chain but gather as text in
// _ErrorString. The last test needs no bundles and scans parsed object templates instead.
engine::BundleSource Text(const std::string& name, const std::string& text) {
  return {name, engine::AssetKind::Text, text};
}

// The map mixes both line endings, a third field, a line without a comma and an empty one. "Ui"
// joins "ui", so two bundle names remain, in the order they first appear.
TEST(BundleAccess, MapNamesAreLowerCasedAndPathsKeepTheirFirstBundle) {
  ScratchTree tree;
  tree.Write(tree.BundleFolder() / "PATHIDBACKUP.dat",
             "ui,Assets/A.txt\r\nUi,Assets/B.txt,extra\nno comma here\n\nother,Assets/A.txt\n");
  tree.Bundle("ui", {Text("assets/a.txt", "a"), Text("assets/b.txt", "b")});
  tree.Bundle("other", {Text("assets/a.txt", "other a")});
  tree.Manifest({{"ui", {}}, {"other", {}}});
  AssetBundleCheck& check = AssetBundleCheck::Instance();
  check.Init();
  check.LoadPlatformAndManifest();
  for (const std::string& name : check._AssetBundleNames) check.LoadAssetBundle(name, false);

  EXPECT_EQ(check._AssetBundleNames, std::vector<std::string>({"ui", "other"}));
  EXPECT_EQ(check.GetAllAssetNamesOfBundle("ui"), std::vector<std::string>({"Assets/A.txt", "Assets/B.txt"}));
  // The path given twice is still listed for its second bundle, although loading it goes to the
  // first and yields "a", not "other a".
  EXPECT_EQ(check.GetAllAssetNamesOfBundle("other"), std::vector<std::string>({"Assets/A.txt"}));
  EXPECT_TRUE(check.IsValidPath("Assets/A.txt"));
  const auto a = std::dynamic_pointer_cast<engine::TextAsset>(check.LoadAsset("Assets/A.txt"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Text(), "a");
  // Paths are matched with their case as the map writes them, even though the bundle stores the
  // asset under a lower-case name.
  EXPECT_EQ(check.LoadAsset("assets/a.txt"), nullptr);
  EXPECT_FALSE(check.IsValidPath("Assets/a.txt"));
  EXPECT_TRUE(check.GetAllAssetNamesOfBundle("nothing").empty());
  EXPECT_EQ(check._ErrorString, "");
}

// "gone" is known only as a dependency and "lost" has a map line but no file. "common" is asked
// for twice, through ui and by its own name, and ui is loaded once more after the loop.
TEST(BundleAccess, ABundleAndItsDependenciesOpenOnceAndFailuresAreCollected) {
  ScratchTree tree;
  tree.Write(tree.BundleFolder() / "PATHIDBACKUP.dat", "ui,Assets/Ui.txt\ncommon,Assets/C.txt\nlost,Assets/L.txt\n");
  tree.Bundle("ui", {Text("assets/ui.txt", "u")});
  tree.Bundle("common", {Text("assets/c.txt", "c")});
  tree.Manifest({{"ui", {"common", "gone"}}, {"common", {}}, {"lost", {}}});
  AssetBundleCheck& check = AssetBundleCheck::Instance();
  check.Init();
  check.LoadPlatformAndManifest();
  for (const std::string& name : check._AssetBundleNames) check.LoadAssetBundle(name, false);
  check.LoadAssetBundle("ui", false);

  EXPECT_EQ(check.OpenCount("ui"), 1);
  EXPECT_EQ(check.OpenCount("common"), 1);
  // A bundle that failed to open is counted too, and it is not tried a second time.
  EXPECT_EQ(check.OpenCount("gone"), 1);
  // The order follows the loading: ui pulls in "gone" first, and "lost" comes last in the map.
  EXPECT_EQ(check._ErrorString, "failed to load AssetBundle gone\nfailed to load AssetBundle lost\n");
  EXPECT_EQ(check.LoadAsset("Assets/L.txt"), nullptr);
  check._ErrorString.clear();
  check.LogAssetBundleDependencies();
  // The listing comes from the manifest, so "gone" appears although it never opened.
  EXPECT_EQ(check._ErrorString,
            "\nDependencies of AssetBundle: ui\n\tcommon\n\tgone\n"
            "\nDependencies of AssetBundle: common\n"
            "\nDependencies of AssetBundle: lost\n");
}

// No "Windows" bundle is written, which gives one message for the file and one for the manifest.
// The ui bundle still loads, just without known dependencies.
TEST(BundleAccess, AMissingManifestIsReportedAndNothingDependsOnIt) {
  ScratchTree tree;
  tree.Write(tree.BundleFolder() / "PATHIDBACKUP.dat", "ui,Assets/Ui.txt\n");
  tree.Bundle("ui", {Text("assets/ui.txt", "u")});
  AssetBundleCheck& check = AssetBundleCheck::Instance();
  check.Init();
  check._ErrorString.clear();
  check.LoadPlatformAndManifest();
  check.LoadAssetBundle("ui", false);
  EXPECT_EQ(check._ErrorString, "failed to load AssetBundle Windows\nLoad AssetBundleManifest failed from Windows!\n");
  EXPECT_NE(check.LoadAsset("Assets/Ui.txt"), nullptr);
}

// With only its path map present, the update folder does not replace the base map, yet a bundle
// file of the same name there is preferred to the base one.
TEST(BundleAccess, TheUpdateFolderNeedsBothMapFiles) {
  ScratchTree tree;
  const fs::path update = tree.BundleFolder() / "Update";
  tree.Write(tree.BundleFolder() / "PATHIDBACKUP.dat", "base,Assets/X.txt\n");
  tree.Write(update / "PATHIDBACKUP.dat", "updated,Assets/X.txt\n");
  tree.Bundle("base", {Text("assets/x.txt", "from base")});
  tree.Bundle("base", {Text("assets/x.txt", "from update")}, update);
  tree.Manifest({{"base", {}}});
  AssetBundleCheck& check = AssetBundleCheck::Instance();
  check.Init();
  EXPECT_EQ(check._AssetBundleNames, std::vector<std::string>({"base"}));
  check.LoadPlatformAndManifest();
  check.LoadAssetBundle("base", false);
  const auto x = std::dynamic_pointer_cast<engine::TextAsset>(check.LoadAsset("Assets/X.txt"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Text(), "from update");

  // The second file may be empty; its presence is enough. The next Init then takes the update map,
  // and its names replace the earlier list.
  tree.Write(update / "Basic_bundle_name_file.dat", "");
  check.Init();
  EXPECT_EQ(check._AssetBundleNames, std::vector<std::string>({"updated"}));
}

// The unknown script sits only on the inactive Arm, so finding it proves that inactive objects are
// visited. Three animators give two names, since both arms share one.
TEST(BundleAccess, HierarchyScansLookAtInactiveObjectsAndNameEachAnimatorObjectOnce) {
  client::GameDataCheck::RegisterType();
  std::string error;
  const auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Root", "components": [{"type": "Animator"}],
    "children": [{"name": "Arm", "active": false, "components": [{"type": "Animator"}, {"type": "NoSuchScript"}]},
                 {"name": "Arm", "components": [{"type": "Animator"}]}]})", error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_TRUE(AssetBundleCheck::CheckComponentMissing(parsed->Root()));
  // The old entry must be gone afterwards: the scan empties the list before filling it, which the
  // later scan of an object without animators shows again.
  std::vector<std::string> names{"stale"};
  AssetBundleCheck::CheckAnimatorUsed(parsed->Root(), names);
  EXPECT_EQ(names, std::vector<std::string>({"Root", "Arm"}));

  const auto clean = engine::ObjectTemplate::Parse(R"({"name": "Ok", "children": [{"name": "C"}]})", error);
  ASSERT_TRUE(clean);
  EXPECT_FALSE(AssetBundleCheck::CheckComponentMissing(clean->Root()));
  AssetBundleCheck::CheckAnimatorUsed(clean->Root(), names);
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace datachecktest
