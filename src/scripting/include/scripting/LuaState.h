// The one native Lua state of the client with what it was opened with: the standard libraries,
// the host's replacements of loadfile, dofile and pcall, the print functions, the module loader
// placed first, the message handler in the registry and the object translator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scripting/LuaValue.h"

struct lua_State;

namespace client {

class ObjectTranslator;

class LuaState {
 public:
  // The most memory the scripts may hold unless the game's tuning says otherwise: an allocation
  // past it fails as Lua's own "not enough memory" error, which the caller logs as it logs any
  // script error, so a runaway script ends in its error instead of taking the process with it.
  static constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* L() const { return L_; }
  ObjectTranslator& Translator() const { return *translator_; }
  int ErrorFuncRef() const { return errorFuncRef_; }
  // Never 0; differs for every state the process opens.
  std::uint64_t Generation() const { return generation_; }

  // Compile errors and Lua errors throw LuaScriptException; nullopt when the chunk returns none.
  std::optional<LuaValues> DoString(std::string_view chunk, std::string_view chunkName = "chunk",
                                    const LuaTable* env = nullptr);
  // The bytes come from LuaStatic::Load of the exact name; a missing file logs
  // "Loader lua file failed: <name>" and answers nullopt.
  std::optional<LuaValues> DoFile(std::string_view name, const LuaTable* env = nullptr);
  std::shared_ptr<LuaFunction> LoadString(std::string_view chunk, std::string_view chunkName,
                                          const LuaTable* env = nullptr);

  // The protected call under the registry message handler; on failure the handled message is
  // left on the stack and false is answered.
  bool PCall(int nArgs, int nResults);
  // The same call answering the error text (logged) instead of a flag; nullopt on success.
  std::optional<std::string> Call(int nArgs);
  bool PCallWithFunctionInfo(int nArgs, int nResults);
  std::string GetFunctionInfo();

  // The budget may be lowered below what the state holds: it then refuses every growth until
  // the collector has freed enough.
  void SetMemoryBudget(std::size_t bytes);
  std::size_t MemoryBudget() const;
  // Bytes the state holds now, as its allocator counts them.
  std::size_t MemoryInUse() const;

  // Frees one registry reference while the state is open.
  void dispose(int reference);
  void Close();

  // Globals by dotted path.
  LuaValue Get(std::string_view path);
  void Set(std::string_view path, const LuaValue& value);
  std::optional<double> GetNumber(std::string_view path);
  std::optional<std::string> GetString(std::string_view path);
  std::shared_ptr<LuaTable> GetTable(std::string_view path);
  std::shared_ptr<LuaFunction> GetFunction(std::string_view path);
  std::shared_ptr<LuaTable> NewTable(std::string_view path);
  // The entries of the table at the top of the stack, converted, in lua_next order.
  std::vector<std::pair<LuaValue, LuaValue>> GetTableDict(int tableIndex);

 private:
  // Counts every block the state's own allocator hands out and refuses growth past the budget.
  struct BudgetAllocator;

  // Outlives L_: the state calls it until it is closed.
  std::unique_ptr<BudgetAllocator> allocator_;
  lua_State* L_ = nullptr;
  std::unique_ptr<ObjectTranslator> translator_;
  int errorFuncRef_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace client
