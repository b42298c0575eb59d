/*
 * Gathers the GameUtil rows, from GameUtilStrings and from AddRows, into one process-wide list and
 * hands it to Lua. The list is made on first use and consumed by registering: Register fills the
 * library in one call, while Register2 moves the rows into a routine that fills it step by step.
 * After either, another registration is refused until PrepareRows makes the list again.
 */
#include "scripting/gameutil/GameUtilWrap.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilOrder.h"
#include "scripting/gameutil/GameUtilStrings.h"

namespace client {
namespace {

// An empty `regs` has two meanings, told apart by `made`: not made yet, or already consumed.
// `added` keeps spans, not copies, so the arrays given to AddRows must outlive every later
// MakeRows.
struct RowState {
  std::vector<std::span<const LuaMethod>> added;
  std::optional<std::vector<LuaMethod>> regs;
  bool made = false;  // the list was made once; a dropped list is not made again by itself
};

RowState& State() {
  static RowState state;
  return state;
}

// Every row, by its place in the module's order; the first row given for a name wins.
std::vector<LuaMethod> MakeRows() {
  std::vector<const LuaMethod*> slots(GameUtilOrder::kRowCount, nullptr);
  auto place = [&slots](const LuaMethod& row) {
    const int index = GameUtilOrder::IndexOf(row.name == nullptr ? "" : row.name);
    if (index < 0 || row.func == nullptr) {
      NiloDebuger::LogErrorFormat("GameUtilWrap: no GameUtil function is named {0}",
                                  row.name == nullptr ? "" : row.name);
      return;
    }
    if (slots[static_cast<std::size_t>(index)] != nullptr) {
      NiloDebuger::LogErrorFormat("GameUtilWrap: {0} is given twice, the first row is kept", row.name);
      return;
    }
    slots[static_cast<std::size_t>(index)] = &row;
  };
  // The built-in rows go first, so an added row of the same name loses to them.
  for (const LuaMethod& row : GameUtilStrings::Rows()) {
    place(row);
  }
  for (const std::span<const LuaMethod> rows : State().added) {
    for (const LuaMethod& row : rows) {
      place(row);
    }
  }
  std::vector<LuaMethod> regs;
  // Unbuilt places leave no gap: if only places 3 and 7 are filled, they become entries 0 and 1,
  // which is why Register2 looks each place up again.
  for (const LuaMethod* row : slots) {
    if (row != nullptr) {
      regs.push_back(*row);
    }
  }
  return regs;
}

void EnsureRows() {
  RowState& state = State();
  if (!state.made) {
    state.regs = MakeRows();
    state.made = true;
  }
}

const std::vector<LuaMethod> kNoRows;

}  // namespace

void GameUtilWrap::LogParamError(std::string_view name, const int count) {
  ModuleBinder::LogParamError(kGameUtilModule, name, count);
}

void GameUtilWrap::LogErrorWithTraceBack(const std::string_view text) {
  TraceBack();
  NiloDebuger::LogError(text);
}

void GameUtilWrap::TraceBack() {
  if (LuaScriptMgr::HasInstance()) {
    LuaScriptMgr::Instance().CallOnTraceBack();
  }
}

void GameUtilWrap::AddRows(std::span<const LuaMethod> rows) {
  RowState& state = State();
  // Spans are compared by address and length, not content, so handing in the same array twice is
  // ignored without logging its rows as duplicates.
  const bool known = std::any_of(state.added.begin(), state.added.end(), [&rows](std::span<const LuaMethod> given) {
    return given.data() == rows.data() && given.size() == rows.size();
  });
  if (!known) {
    state.added.push_back(rows);
  }
  // Only a live list is rebuilt. Before first use EnsureRows picks the new rows up; after a
  // registration they wait for PrepareRows.
  if (state.regs) {
    state.regs = MakeRows();
  }
}

const std::vector<LuaMethod>& GameUtilWrap::common_regs() {
  EnsureRows();
  // The reference reaches into the shared state, and a registration destroys the vector behind it,
  // so it must not be kept.
  return State().regs ? *State().regs : kNoRows;
}

bool GameUtilWrap::HasRows() {
  EnsureRows();
  return State().regs.has_value();
}

void GameUtilWrap::PrepareRows() {
  State().regs = MakeRows();
  // Without this the next EnsureRows would build the list a second time, or bring it back after a
  // registration.
  State().made = true;
}

bool GameUtilWrap::Register(lua_State* L) {
  EnsureRows();
  RowState& state = State();
  if (!state.regs) {
    NiloDebuger::LogError("GameUtilWrap: the GameUtil rows are already registered");
    return false;
  }
  LuaScriptMgr::RegisterLib(L, "GameUtil", *state.regs);
  state.regs.reset();
  return true;
}

BindRoutine GameUtilWrap::Register2(lua_State* L) {
  EnsureRows();
  RowState& state = State();
  if (!state.regs) {
    NiloDebuger::LogError("GameUtilWrap: the GameUtil rows are already registered");
    return BindRoutine();
  }
  // The routine owns the rows from here on: the list is gone as soon as the registration starts.
  struct Slices {
    std::vector<std::pair<int, LuaMethod>> rows;  // {place in the module's order, row}
    // `slot` walks every place and `next` only the built rows; both ascend, so one comparison per
    // place is enough.
    int slot = 0;
    std::size_t next = 0;
  };
  auto slices = std::make_shared<Slices>();
  for (const LuaMethod& row : *state.regs) {
    slices->rows.emplace_back(GameUtilOrder::IndexOf(row.name), row);
  }
  state.regs.reset();
  return BindRoutine([L, slices]() -> bool {
    // The module table is fetched again in every step, so nothing the frames in between do to
    // the stack can misplace a row.
    const int top = LuaDLL::lua_gettop(L);
    LuaScriptMgr::CreateTable(L, "GameUtil");
    while (slices->slot < GameUtilOrder::kRowCount) {
      const int index = slices->slot++;
      if (slices->next < slices->rows.size() && slices->rows[slices->next].first == index) {
        const LuaMethod& row = slices->rows[slices->next++].second;
        LuaDLL::lua_pushstring(L, row.name);
        LuaDLL::lua_pushcclosure(L, row.func, 0);
        LuaScriptMgr::NameBoundFunction(L, -1, "GameUtil", row.name);
        LuaDLL::lua_rawset(L, -3);
      }
      // With 438 places the four steps cover 1, 200, 200 and 37 of them. The test stands outside
      // the row branch so that an unbuilt place yields too.
      if (index % 200 == 0) {
        LuaDLL::lua_settop(L, top);
        return true;
      }
    }
    LuaDLL::lua_settop(L, 0);
    slices->rows.clear();
    return false;
  });
}

void GameUtilWrap::Install() {
  LuaScriptMgr::SetGameUtilRegistration([](lua_State* L) { return Register2(L); });
}

}  // namespace client
