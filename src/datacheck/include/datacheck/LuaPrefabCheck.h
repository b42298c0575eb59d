// The UI-script check: reads the game's Lua sources as text (nothing of them runs) and tests
// the panel classes, their resource-path keys, their controls and the object templates they
// name against the UI templates of the bundles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/CLuaClass.h"
#include "datacheck/OrderedMap.h"

namespace client {

class LuaPrefabCheck : public Singleton<LuaPrefabCheck> {
 public:
  using CLuaClass = client::CLuaClass;

  std::string _LuaBasePath;
  std::string _ErrorString;
  std::vector<std::string> _IgnoreLuaFiles{"Lplus.lua", "Enum.lua", "PBHelper.lua", "Test.lua"};
  OrderedMap<std::string> _ResPathUIPrefabMap;
  OrderedSet _ResPathNoUIPrefabSet;
  OrderedSet _LuaPrefabSet;
  OrderedMap<OrderedMap<int32_t>> _ObjectCfgMap;
  OrderedMap<std::shared_ptr<CLuaClass>> _MapLuaClass;
  std::vector<std::string> _ParentPairClass{"CPageGilliam",       "CPanelUIDungeon", "CPageMiniMap",  "CPanelMinimap",
                                            "CPageNormalDungeon", "CPanelUIDungeon", "CPageRide",     "CPanelUIExterior",
                                            "CPageTowerDungeon",  "CPanelUIDungeon"};

  void Init();
  void CollectPrefabs();
  void CollectObjectCfgs();
  void CollectLuaClasses();
  void BuildLuaClass(const std::string& fileName, OrderedMap<std::shared_ptr<CLuaClass>>& classes);
  void LoadAsset(const std::string& path);
  std::string CheckUIClass(const std::string& className, CLuaClass& luaClass);
  void CheckUIParentClass(const std::string& className, CLuaClass& luaClass);
  void CheckReferenced(const std::string& fileName, OrderedMap<std::shared_ptr<CLuaClass>>& classes);
  CLuaClass* GetLuaClass(const std::string& name);
  CLuaClass* AddLuaClass(const std::string& name);
  // Ancestors only; a chain that loops ends at the first class met twice (logged once).
  bool IsParentContains(const CLuaClass& luaClass, std::string_view name) const;
  static int GetNumberOfChars(std::string_view text, char c);
  static std::optional<size_t> GetStartQuoteIndex(std::string_view text, size_t end);

  // The parsed lines of a Lua source: block comments dropped, each line cut before "--".
  static std::vector<std::string> ParsedLines(std::string_view source);
  void ParseResPath(std::string_view source);
  void ParseOtherLuaFile(std::string_view source);
  // Throws (which ends the run) when an id is not a decimal integer or a table of this name is
  // already known.
  void ParseObjectCfg(const std::string& name, std::string_view source);
  void BuildLuaClass0(const std::string& fileName, std::string_view source);
  void BuildLuaClass1(const std::string& fileName, std::string_view source);
  void CheckReferencedText(std::string_view source);

 private:
  bool IsIgnored(const std::filesystem::path& file) const;
  void ParseClassLines(const std::string& fileName, std::string_view source, int pass);
};

}  // namespace client
