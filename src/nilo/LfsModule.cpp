/*
 * Gives Lua scripts a small set of file-system functions that reach only below the current roots.
 * The functions that take a path pass it through Resolve first, which writes the checked full path
 * into a stack buffer that then goes to the POSIX call. Failures come back to Lua as nil and a
 * message, already on the stack, so the caller just returns 2. Dir differs: it raises its failures
 * as Lua errors.
 */
#include "PathRules.h"
#include "nilo/LuaModules.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nilo {

namespace {

constexpr std::size_t kPathMax = 4096;

// The checked full path of argument i, or pushes nil and a message and answers false. The path
// goes into a plain buffer: a Lua error must not skip a destructor under PUC Lua's longjmp.
bool Resolve(lua_State* L, int i, char (&out)[kPathMax]) {
  const char* given = luaL_checkstring(L, i);
  const auto roots = detail::CurrentRoots();
  const char* refusal = nullptr;
  if (!roots) {
    refusal = "lfs: no roots set (NILO_Init has not run)";
  } else {
    std::string path = given;
    // A relative path is joined to the document root: "a/b.lua" under "/doc" becomes
    // "/doc/a/b.lua". An empty path and a drive path such as "c:/x" stay as given, so the checks
    // below see them unjoined.
    if (!path.empty() && path[0] != '/' && !(path.size() >= 2 && path[1] == ':')) path = roots->document + "/" + path;
    if (path.size() >= 2 && path[1] == ':') {
      refusal = "lfs: drive paths are refused";
    } else if (const auto full = detail::NormalizeFullPath(path); !full) {
      refusal = "lfs: paths with '..' are refused";
    } else if (!detail::IsBelowCurrentRoots(*full)) {
      refusal = "lfs: path outside the game's folders";
    } else if (full->size() >= kPathMax) {
      // The limit counts the terminator: 4095 characters and the closing zero just fill the 4096
      // bytes.
      refusal = "lfs: path too long";
    } else {
      std::memcpy(out, full->c_str(), full->size() + 1);
    }
  }
  if (!refusal) return true;
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", refusal, given);
  return false;
}

// Reads errno first, because the Lua calls may allocate and change it. Answers 2 so that a caller
// can return the result directly.
int PushErrno(lua_State* L, const char* path) {
  const int e = errno;
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", path, std::strerror(e));
  return 2;
}

const char* ModeName(mode_t m) {
  if (S_ISREG(m)) return "file";
  if (S_ISDIR(m)) return "directory";
  return "other";
}

int Attributes(lua_State* L) {
  const char* only = luaL_optstring(L, 2, nullptr);
  char path[kPathMax];
  if (!Resolve(L, 1, path)) return 2;
  struct stat st {};
  if (::stat(path, &st) != 0) return PushErrno(L, path);
  lua_newtable(L);
  lua_pushstring(L, ModeName(st.st_mode));
  lua_setfield(L, -2, "mode");
  lua_pushnumber(L, static_cast<lua_Number>(st.st_size));
  lua_setfield(L, -2, "size");
  lua_pushnumber(L, static_cast<lua_Number>(st.st_mtime));
  lua_setfield(L, -2, "modification");
  lua_pushnumber(L, static_cast<lua_Number>(st.st_atime));
  lua_setfield(L, -2, "access");
  lua_pushnumber(L, static_cast<lua_Number>(st.st_ctime));
  lua_setfield(L, -2, "change");
  // With a field name given, that field's value lands above the table and is the one result
  // returned; "size" answers the number alone, an unknown name answers nil.
  if (only) lua_getfield(L, -1, only);
  return 1;
}

// The iterator behind Dir: upvalue 1 is the table of names, upvalue 2 the index last answered.
// Past the last name the table gives nil, which ends a generic for loop.
int DirNext(lua_State* L) {
  const int i = static_cast<int>(lua_tonumber(L, lua_upvalueindex(2))) + 1;
  lua_pushnumber(L, i);
  lua_replace(L, lua_upvalueindex(2));
  lua_rawgeti(L, lua_upvalueindex(1), i);
  return 1;
}

int Dir(lua_State* L) {
  char path[kPathMax];
  if (!Resolve(L, 1, path)) return luaL_error(L, "%s", lua_tostring(L, -1));
  lua_newtable(L);
  DIR* d = ::opendir(path);
  if (!d) return luaL_error(L, "cannot open %s: %s", path, std::strerror(errno));
  int n = 0;
  // All names are read before returning, so the directory is closed again even if the script
  // leaves its loop early. The order is readdir's, unsorted.
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    lua_pushstring(L, e->d_name);
    lua_rawseti(L, -2, ++n);
  }
  ::closedir(d);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, DirNext, 2);
  return 1;
}

int Mkdir(lua_State* L) {
  char path[kPathMax];
  if (!Resolve(L, 1, path)) return 2;
  // Makes one level only: a missing parent or an existing entry is an error. The umask can take
  // bits off 0755.
  if (::mkdir(path, 0755) != 0) return PushErrno(L, path);
  lua_pushboolean(L, 1);
  return 1;
}

int Rmdir(lua_State* L) {
  char path[kPathMax];
  if (!Resolve(L, 1, path)) return 2;
  if (::rmdir(path) != 0) return PushErrno(L, path);
  lua_pushboolean(L, 1);
  return 1;
}

int Touch(lua_State* L) {
  char path[kPathMax];
  if (!Resolve(L, 1, path)) return 2;
  int rc = 0;
  if (lua_isnoneornil(L, 2)) {
    // A null times pointer sets both times to now.
    rc = ::utimes(path, nullptr);
  } else {
    const lua_Number atime = luaL_checknumber(L, 2);
    // Without a third argument the modification time follows the access time: (path, 100) sets
    // both to 100.
    const lua_Number mtime = luaL_optnumber(L, 3, atime);
    const timeval times[2] = {{static_cast<time_t>(atime), 0}, {static_cast<time_t>(mtime), 0}};
    rc = ::utimes(path, times);
  }
  if (rc != 0) return PushErrno(L, path);
  lua_pushboolean(L, 1);
  return 1;
}

// Answers the document root that Resolve joins relative paths to, not the process's working
// directory.
int Currentdir(lua_State* L) {
  const auto roots = detail::CurrentRoots();
  if (!roots) {
    lua_pushnil(L);
    lua_pushstring(L, "lfs: no roots set (NILO_Init has not run)");
    return 2;
  }
  lua_pushlstring(L, roots->document.data(), roots->document.size());
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"attributes", Attributes}, {"dir", Dir},     {"mkdir", Mkdir},           {"rmdir", Rmdir},
    {"touch", Touch},           {"currentdir", Currentdir}, {nullptr, nullptr},
};

}  // namespace

int luaopen_lfs(lua_State* L) {
  // Leaves the library table on the stack, which becomes the single result.
  luaL_register(L, "lfs", kFunctions);
  return 1;
}

}  // namespace nilo
