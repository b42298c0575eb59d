#include "templates/GameUtilTemplates.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "core/DataException.h"
#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "templates/Path.h"
#include "templates/TemplateDataManagerCollection.h"
#include "templates/TemplatePreloadRoutine.h"

namespace client {
namespace {

struct ResourceContext {
  std::function<std::string()> resPath;
  std::function<std::string()> languageCode;
};

ResourceContext& Context() {
  static ResourceContext context;
  return context;
}

std::function<void()>& PreloadStarter() {
  static std::function<void()> starter;
  return starter;
}

// The tid a Lua number names: truncated toward zero; no tid for NaN, infinities and numbers
// outside the int32 range, which have no int32 value.
std::optional<std::int32_t> TidOf(double number) {
  if (!std::isfinite(number)) {
    return std::nullopt;
  }
  const double truncated = std::trunc(number);
  if (truncated < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      truncated > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(truncated);
}

// The store of a kind, or null after logging why it could not be loaded: a load failure (a
// duplicate tid, template folders not set) must not unwind through the Lua state.
const BaseDataManager* StoreOf(const std::string& name) {
  TemplateDataManagerCollection& collection = TemplateDataManagerCollection::Instance();
  if (collection.FailureOf(name) != nullptr) {
    return nullptr;  // logged when it failed
  }
  try {
    return &collection.GetTemplateDataManager(name);
  } catch (const DataException& error) {
    NiloDebuger::LogError(error.DataMessage);
  } catch (const std::exception& error) {
    NiloDebuger::LogError(error.what());
  }
  return nullptr;
}

void DetermineTemplatePath(lua_State*, const ModuleCall&) {
  const ResourceContext& context = Context();
  Template::Path::SetForLanguage(context.resPath ? context.resPath() : std::string(),
                                 context.languageCode ? context.languageCode() : std::string());
}

void AddSpecialTemplateDataPath(lua_State* L, const ModuleCall& call) {
  // The list is read first: a bad list raises before the name's text exists.
  std::vector<std::string> files = LuaScriptMgr::GetArrayString(L, 2);
  std::string name = call.String(1);
  TemplateDataManagerCollection::Instance().AddSpecialTemplateDataPath(name, std::move(files));
}

void AddPreloadTemplateData(lua_State*, const ModuleCall& call) {
  TemplateDataManagerCollection::Instance().AddPreloadTemplateDataPath(call.String(1));
}

// The preload walks one kind per frame, so it needs the frame loop of the start-up component;
// without it a started walk would stop after its first kind, having dropped every store.
void PreloadGameData(lua_State*, const ModuleCall&) {
  if (const std::function<void()>& starter = PreloadStarter()) {
    starter();
  } else {
    NiloDebuger::LogError("GameUtil.PreloadGameData: no start-up component runs the preload; nothing is loaded");
  }
}

void GetTemplateData(lua_State* L, const ModuleCall& call) {
  const std::optional<std::int32_t> tid = TidOf(call.Number(2));  // may raise: before any text
  const std::string name = call.String(1);
  const BaseDataManager* const store = StoreOf(name);
  const std::string_view* const bytes =
      store == nullptr || !tid || (name == "Actor" && *tid <= 0) ? nullptr : store->GetTemplateData(*tid);
  if (bytes == nullptr) {
    LuaDLL::lua_pushnil(L);
  } else {
    LuaDLL::lua_pushlstring(L, bytes->data(), bytes->size());
  }
}

void GetAllTid(lua_State* L, const ModuleCall& call) {
  const BaseDataManager* const store = StoreOf(call.String(1));
  if (store == nullptr || store->GetTemplateDataMap().Empty()) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  const std::vector<std::int32_t>& tids = store->GetTemplateDataMap().Keys();
  LuaDLL::lua_createtable(L, static_cast<int>(tids.size()), 0);
  for (std::size_t i = 0; i < tids.size(); ++i) {
    LuaDLL::lua_pushinteger(L, tids[i]);
    LuaDLL::lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
}

constexpr ModuleFunction kDetermineTemplatePath{"DetermineTemplatePath", {""}, "", 0, &DetermineTemplatePath};
constexpr ModuleFunction kAddSpecialTemplateDataPath{"AddSpecialTemplateDataPath", {"st"}, "", 0,
                                                     &AddSpecialTemplateDataPath};
constexpr ModuleFunction kAddPreloadTemplateData{"AddPreloadTemplateData", {"s"}, "", 0, &AddPreloadTemplateData};
// The scripts call it with whatever they have at hand: arguments are ignored.
constexpr ModuleFunction kPreloadGameData{"PreloadGameData", {"*"}, "", 0, &PreloadGameData};
constexpr ModuleFunction kGetTemplateData{"GetTemplateData", {"sn"}, "n", 1, &GetTemplateData};
constexpr ModuleFunction kGetAllTid{"GetAllTid", {"s"}, "n", 1, &GetAllTid};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kDetermineTemplatePath>(),
    ModuleBinder::Row<kGameUtilModule, kAddSpecialTemplateDataPath>(),
    ModuleBinder::Row<kGameUtilModule, kAddPreloadTemplateData>(),
    ModuleBinder::Row<kGameUtilModule, kPreloadGameData>(),
    ModuleBinder::Row<kGameUtilModule, kGetTemplateData>(),
    ModuleBinder::Row<kGameUtilModule, kGetAllTid>(),
};

}  // namespace

std::span<const LuaMethod> GameUtilTemplates::Rows() { return kRows; }

void GameUtilTemplates::SetResourceContext(std::function<std::string()> resPath,
                                           std::function<std::string()> languageCode) {
  Context() = {std::move(resPath), std::move(languageCode)};
}

void GameUtilTemplates::SetPreloadStarter(std::function<void()> starter) {
  PreloadStarter() = std::move(starter);
}

}  // namespace client
