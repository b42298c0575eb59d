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
  try {
    return &TemplateDataManagerCollection::Instance().GetTemplateDataManager(name);
  } catch (const DataException& error) {
    NiloDebuger::LogError(error.DataMessage);
  } catch (const std::exception& error) {
    NiloDebuger::LogError(error.what());
  }
  return nullptr;
}

constexpr LuaMethod kRows[] = {
    {"DetermineTemplatePath", &GameUtilTemplates::DetermineTemplatePath},
    {"AddSpecialTemplateDataPath", &GameUtilTemplates::AddSpecialTemplateDataPath},
    {"AddPreloadTemplateData", &GameUtilTemplates::AddPreloadTemplateData},
    {"PreloadGameData", &GameUtilTemplates::PreloadGameData},
    {"GetTemplateData", &GameUtilTemplates::GetTemplateData},
    {"GetAllTid", &GameUtilTemplates::GetAllTid},
};

}  // namespace

std::span<const LuaMethod> GameUtilTemplates::Rows() { return kRows; }

void GameUtilTemplates::SetResourceContext(std::function<std::string()> resPath,
                                           std::function<std::string()> languageCode) {
  Context() = {std::move(resPath), std::move(languageCode)};
}

int GameUtilTemplates::DetermineTemplatePath(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 0) {
    GameUtilWrap::LogParamError("DetermineTemplatePath", count);
    return GameUtilWrap::CheckReturnNum(L, count, 0);
  }
  const ResourceContext& context = Context();
  Template::Path::SetForLanguage(context.resPath ? context.resPath() : std::string(),
                                 context.languageCode ? context.languageCode() : std::string());
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

int GameUtilTemplates::AddSpecialTemplateDataPath(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 2 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::String, LuaTypes::Table)) {
    GameUtilWrap::LogParamError("AddSpecialTemplateDataPath", count);
    return GameUtilWrap::CheckReturnNum(L, count, 0);
  }
  std::string name = LuaScriptMgr::GetString(L, 1);
  std::vector<std::string> files = LuaScriptMgr::GetArrayString(L, 2);
  TemplateDataManagerCollection::Instance().AddSpecialTemplateDataPath(name, std::move(files));
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

int GameUtilTemplates::AddPreloadTemplateData(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 1 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::String)) {
    GameUtilWrap::LogParamError("AddPreloadTemplateData", count);
    return GameUtilWrap::CheckReturnNum(L, count, 0);
  }
  const std::string name = LuaScriptMgr::GetString(L, 1);
  TemplateDataManagerCollection::Instance().AddPreloadTemplateDataPath(name);
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

void GameUtilTemplates::SetPreloadStarter(std::function<void()> starter) {
  PreloadStarter() = std::move(starter);
}

int GameUtilTemplates::PreloadGameData(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (const std::function<void()>& starter = PreloadStarter()) {
    starter();
  } else {
    TemplatePreloadRoutine::Shared().Start();
  }
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

int GameUtilTemplates::GetTemplateData(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 2 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::String, LuaTypes::Number)) {
    GameUtilWrap::LogParamError("GetTemplateData", count);
    LuaDLL::lua_pushnil(L);
    return GameUtilWrap::CheckReturnNum(L, count, 1);
  }
  const std::string name = LuaScriptMgr::GetString(L, 1);
  const double number = LuaScriptMgr::GetNumber(L, 2);
  const std::optional<std::int32_t> tid = TidOf(number);
  const BaseDataManager* const store = StoreOf(name);
  const std::string* const bytes =
      store == nullptr || !tid || (name == "Actor" && *tid <= 0) ? nullptr
                                                                 : store->GetTemplateData(*tid);
  if (bytes == nullptr) {
    LuaDLL::lua_pushnil(L);
  } else {
    LuaDLL::lua_pushlstring(L, bytes->data(), bytes->size());
  }
  return GameUtilWrap::CheckReturnNum(L, count, 1);
}

int GameUtilTemplates::GetAllTid(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 1 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::String)) {
    GameUtilWrap::LogParamError("GetAllTid", count);
    LuaDLL::lua_pushnil(L);
    return GameUtilWrap::CheckReturnNum(L, count, 1);
  }
  const std::string name = LuaScriptMgr::GetString(L, 1);
  const BaseDataManager* const store = StoreOf(name);
  if (store == nullptr || store->GetTemplateDataMap().Empty()) {
    LuaDLL::lua_pushnil(L);
    return GameUtilWrap::CheckReturnNum(L, count, 1);
  }
  const std::vector<std::int32_t>& tids = store->GetTemplateDataMap().Keys();
  LuaDLL::lua_createtable(L, static_cast<int>(tids.size()), 0);
  for (std::size_t i = 0; i < tids.size(); ++i) {
    LuaDLL::lua_pushinteger(L, tids[i]);
    LuaDLL::lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return GameUtilWrap::CheckReturnNum(L, count, 1);
}

}  // namespace client
