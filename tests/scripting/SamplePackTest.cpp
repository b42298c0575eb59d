#include <algorithm>
#include <filesystem>
#include <vector>

#include "BridgeFixture.h"
#include "nilo/FileImage.h"
#include "nilo/Nilo.h"

namespace client::test {
namespace {

// Reads "<resource>/Lua/<name>" through the packed-file layer, as the start-up's loader does.
std::optional<std::string> ReadThroughPacks(const std::filesystem::path& resource, std::string_view name) {
  const std::string path = (resource / "Lua" / std::string(name)).string();
  const nilo::FileImageHandle handle = nilo::FileImage_Open(path, false);
  if (handle == 0) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(nilo::FileImage_GetFileLength(handle)), '\0');
  const bool read = bytes.empty() || nilo::FileImage_Read(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  nilo::FileImage_Close(handle);
  return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

// The sample game's base pack, as the build makes it: the value-type modules, the boot script and
// the modules it requires come out of the pack (its folder holds no plain Lua files).
TEST_F(BridgeTest, SampleScriptsLoadThroughTheBasePack) {
  const std::filesystem::path resource = CLIENT_SAMPLE_PACK_DIR;
  ASSERT_FALSE(std::filesystem::exists(resource / "Lua"));
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "bridge-pack-test";
  std::filesystem::create_directories(scratch);
  ASSERT_TRUE(nilo::NILO_Init(resource.string(), scratch.string(), scratch.string(), scratch.string()));
  nilo::NILO_InitPackages(resource.string());
  std::vector<std::string> served;
  LuaStatic::Load = [&](std::string_view name) {
    served.emplace_back(name);
    return ReadThroughPacks(resource, name);
  };
  mgr->Start();
  EXPECT_EQ(Number("Vector3.New(1, 2, 3):Magnitude() ^ 2"), 14);
  Run("require [[init]]");
  EXPECT_EQ(served.front(), "EngineClass/Math.lua");
  // init.lua is read before the modules it requires.
  const auto init = std::find(served.begin(), served.end(), "init.lua");
  ASSERT_NE(init, served.end());
  EXPECT_NE(std::find(init, served.end(), "util/strings.lua"), served.end());
  EXPECT_NE(ErrorOf("require [[not.packed]]").find("loader failed to read file with path: not/packed.lua"),
            std::string::npos);
  mgr->Destroy();
  nilo::NILO_Release();
}

}  // namespace
}  // namespace client::test
